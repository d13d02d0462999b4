// A scenario's faults and steps, each step's fields checked against its call.

#include "ZEPScenarioReading.h"

#include "ZEPResultCodes.h"
#include "ZEPSandbox.h"

#include <climits>

namespace ZEPCli {

// Turns the "faults" and "steps" of a scenario into records, and stops at the first thing wrong by
// way of Fail. ReadSteps hands each item to ReadStep, which looks up the call first, because the
// call's argument list decides which fields are allowed and how ReadArgument reads each one.
// Faults and expectations inside a step go to ReadFaults and ReadStepExpectation. Names of objects
// and values are resolved during the reading, so both must have been read before the steps.
std::vector<FaultSpec> ScenarioReading::ReadFaults(Node const& node) const {
  std::vector<FaultSpec> faults;
  for (Node const& item : Items(node, "\"faults\"")) {
    Fields(item, "a fault", {"operation", "argument", "nth", "code", "takesEffect", "optional"});
    FaultSpec fault;
    fault.at = _source.ValueAt(item);
    fault.fault.operation = Name(Required(item, "operation", "a fault"), "a fault's \"operation\"");
    if (!ZEPSandbox::CanFault(fault.fault.operation)) {
      Fail(fault.at, "a fault's \"operation\" " + Quoted(fault.fault.operation) +
                         " is not a host operation that answers a result code; the operations that can be faulted"
                         " are listed in docs/sandbox.md");
    }
    // Read with Text, not Name, so an empty argument is accepted.
    if (auto argument = Optional(item, "argument")) fault.fault.argument = Text(*argument, "a fault's \"argument\"");
    // The range check keeps the cast to int lossless; 0 is allowed, and a missing "nth" leaves the
    // field's default.
    if (auto nth = Optional(item, "nth"))
      fault.fault.nth = static_cast<int>(Integer(*nth, "a fault's \"nth\"", 0, INT_MAX));
    Node const code = Required(item, "code", "a fault");
    fault.fault.code = WideCode(code, "a fault's \"code\"");
    // How wide a code may be depends on the operation, so the code is read as a long and checked
    // here, once the operation is known.
    if (!ZEPSandbox::AcceptsFaultCode(fault.fault.operation, fault.fault.code)) {
      Fail(_source.ValueAt(code), "a fault's \"code\" " + ResultHex(fault.fault.code) +
                                      " is wider than the 32-bit result code that " + Quoted(fault.fault.operation) +
                                      " answers; only "
                                      "\"ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue\" "
                                      "answers a long");
    }
    if (auto effect = Optional(item, "takesEffect"))
      fault.fault.takesEffect = Flag(*effect, "a fault's \"takesEffect\"");
    if (auto optional = Optional(item, "optional")) fault.optional = Flag(*optional, "a fault's \"optional\"");
    faults.push_back(fault);
  }
  return faults;
}

// Gives a reference to the declared object, not a copy. The callers here use it only while reading
// one step and keep just the name.
ObjectSpec const& ScenarioReading::KnownObject(Node const& node, std::string const& what) const {
  std::string name = Name(node, what);
  ObjectSpec const* object = FindObject(name);
  if (object == nullptr)
    Fail(_source.ValueAt(node), "unknown object " + Quoted(name) + " (declare it under \"objects\")");
  return *object;
}

void ScenarioReading::ReadSteps(Node const& node) {
  std::vector<Node> items = Items(node, "\"steps\"");
  for (std::size_t index = 0; index < items.size(); ++index) {
    // Steps are numbered from 1 in messages and value names, while `index` starts at 0.
    _scenario.steps.push_back(ReadStep(items[index], index + 1));
    for (auto const& [field, argument] : _scenario.steps.back().arguments) {
      // Lists written in a step count towards the same running total as the named values. If "a"
      // is an integer, a list holding only "a" adds 2, one for the list and one for the item; the
      // bare name "a" adds nothing, as only lists are counted.
      if (auto const* value = std::get_if<ValueSpec>(&argument)) MeasureValue(*value);
    }
  }
}

StepSpec ScenarioReading::ReadStep(Node const& node, std::size_t number) const {
  std::string what = "step " + std::to_string(number);
  Expect(node, node->is_object(), what, "an object");
  StepSpec step;
  step.at = _source.ValueAt(node);
  Node callNode = Required(node, "call", what);
  std::string callName = Name(callNode, what + "'s \"call\"");
  step.call = FindCall(callName);
  if (step.call == nullptr) Fail(_source.ValueAt(callNode), "unknown call " + Quoted(callName));
  what += " (" + callName + ")";

  std::vector<std::string> fields = {"call", "faults", "expect", "note"};
  bool onObject = CallsAnObject(step.call->family);
  if (onObject) {
    fields.push_back("object");
    fields.push_back("extension");
  }
  for (ArgumentSpec const& argument : step.call->arguments) fields.push_back(argument.field);
  Fields(node, what, fields);

  if (auto note = Optional(node, "note")) step.note = Text(*note, what + "'s \"note\"");
  if (onObject) {
    ObjectSpec const& object = KnownObject(Required(node, "object", what), what + "'s \"object\"");
    step.object = object.name;
    if (auto extension = Optional(node, "extension")) {
      step.extension = Name(*extension, what + "'s \"extension\"");
      if (!HasExtension(object, step.extension)) {
        Fail(_source.ValueAt(*extension),
             "the object " + Quoted(object.name) + " has no extension named " + Quoted(step.extension));
      }
    }
  }
  for (ArgumentSpec const& argument : step.call->arguments) {
    if (!node->contains(argument.field)) {
      if (argument.required) Fail(step.at, what + " needs the field " + Quoted(argument.field));
      continue;
    }
    Node value = node.Member(argument.field);
    step.arguments[argument.field] = ReadArgument(value, argument, what + "'s " + Quoted(argument.field),
                                                  "step" + std::to_string(number) + "." + argument.field);
  }
  if (auto faults = Optional(node, "faults")) step.faults = ReadFaults(*faults);
  if (auto expect = Optional(node, "expect")) step.expect = ReadStepExpectation(*expect, *step.call, what);
  return step;
}

// The argument's kind decides which alternative of the result is filled. Integer, Short and
// Seconds all give a long long and differ only in the range allowed.
ArgumentValue ScenarioReading::ReadArgument(Node const& node, ArgumentSpec const& argument, std::string const& what,
                                            std::string const& valueName) const {
  switch (argument.kind) {
    case ArgumentKind::Text:
      return Text(node, what);
    case ArgumentKind::Integer:
      return Integer(node, what, INT_MIN, INT_MAX);
    case ArgumentKind::Short:
      // The range is checked here although the result stays a long long: 40000 is refused, as a
      // short ends at 32767.
      return Integer(node, what, SHRT_MIN, SHRT_MAX);
    case ArgumentKind::Seconds:
      return Integer(node, what + " (seconds since 1970)", LLONG_MIN, LLONG_MAX);
    case ArgumentKind::Real:
      return Number(node, what);
    case ArgumentKind::Boolean:
      return Flag(node, what);
    case ArgumentKind::Texts: {
      std::vector<std::string> texts;
      for (Node const& item : Items(node, what)) texts.push_back(Text(item, what + "'s items"));
      return texts;
    }
    case ArgumentKind::Integers:
    case ArgumentKind::Bytes: {
      bool bytes = argument.kind == ArgumentKind::Bytes;
      std::vector<long long> numbers;
      for (Node const& item : Items(node, what)) {
        // The two kinds share this loop and differ in range: 256 is refused among bytes but
        // accepted among integers.
        numbers.push_back(Integer(item, what + "'s items", bytes ? 0 : INT_MIN, bytes ? 255 : INT_MAX));
      }
      return numbers;
    }
    case ArgumentKind::Booleans: {
      std::vector<bool> flags;
      for (Node const& item : Items(node, what)) flags.push_back(Flag(item, what + "'s items"));
      return flags;
    }
    case ArgumentKind::Reals: {
      std::vector<double> reals;
      for (Node const& item : Items(node, what)) reals.push_back(Number(item, what + "'s items"));
      return reals;
    }
    case ArgumentKind::Value:
      // Null is allowed here, unlike for a value declared under "values", and becomes a value of
      // kind Null.
      return ReadValue(node, valueName, true);
    case ArgumentKind::ObjectOrNull:
      // Tested before KnownObject, which would refuse null as not being a string. The empty
      // reference cannot be mistaken for a named one, since object names must not be empty.
      if (node->is_null()) return ObjectReference{};
      return ObjectReference{KnownObject(node, what).name};
  }
  return std::string();
}

StepExpectation ScenarioReading::ReadStepExpectation(Node const& node, CallSpec const& call,
                                                     std::string const& what) const {
  Fields(node, what + "'s \"expect\"", {"result", "out", "events", "extensionCalls", "journal", "journalExcludes"});
  if (node->empty()) Fail(_source.ValueAt(node), what + "'s \"expect\" is empty, and so checks nothing");
  StepExpectation expect;
  if (auto result = Optional(node, "result")) {
    expect.result = Code(*result, what + "'s expected \"result\"");
    expect.resultAt = _source.ValueAt(*result);
  }
  if (auto out = Optional(node, "out")) {
    // Without an out-value the step's "out" is null, which `null` would
    // always match.
    if (!call.answersOut) {
      Fail(_source.ValueAt(*out), what + " hands back no out-value, so an expected \"out\" checks nothing");
    }
    expect.out = *out->value;
    expect.outAt = _source.ValueAt(*out);
  }
  if (auto events = Optional(node, "events")) {
    expect.events = ReadExpectedEvents(*events, what + "'s expected \"events\"");
  }
  if (auto calls = Optional(node, "extensionCalls")) {
    expect.extensionCalls = ReadExpectedExtensionCalls(*calls, what + "'s expected \"extensionCalls\"");
  }
  if (auto journal = Optional(node, "journal")) {
    expect.journal = ReadExpectedJournal(*journal, what + "'s expected \"journal\"");
  }
  if (auto excluded = Optional(node, "journalExcludes")) {
    expect.journalExcludes = ReadExcludedJournal(*excluded, what + "'s \"journalExcludes\"");
  }
  return expect;
}

}  // namespace ZEPCli
