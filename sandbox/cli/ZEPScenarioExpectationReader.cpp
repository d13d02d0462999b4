// What a scenario expects of its run.

#include "ZEPScenarioReading.h"

#include "ZEPResultCodes.h"

#include <algorithm>

namespace ZEPCli {

void ScenarioReading::ReadExpectations(Node const& node) {
  Fields(node, "\"expect\"",
         {"attributes", "instanceValues", "disciplines", "events", "traces", "extensionCalls", "balanced"});
  if (node->empty()) Fail(_source.ValueAt(node), "the scenario's \"expect\" is empty, and so checks nothing");
  ScenarioExpectations& expect = _scenario.expect;
  if (auto attributes = Optional(node, "attributes")) {
    ForEachObject(*attributes, "\"attributes\"", [&](Node const& perObject, ObjectSpec const& object) {
      LateTypeSpec const& type = *FindLateType(object.lateType);
      std::string const what = "the expected attributes of " + Quoted(object.name);
      Expect(perObject, perObject->is_object(), what, "an object");
      NotEmpty(perObject, what, "attribute");
      for (auto const& member : perObject->items()) {
        Node value{&member.value()};
        DeclaredAttribute(value, member.key(), type);
        expect.attributes[object.name][member.key()] = Expected{*value, _source.ValueAt(value)};
      }
    });
  }
  if (auto values = Optional(node, "instanceValues")) {
    ForEachObject(*values, "\"instanceValues\"", [&](Node const& perObject, ObjectSpec const& object) {
      std::string const what = "the expected instance values of " + Quoted(object.name);
      Expect(perObject, perObject->is_object(), what, "an object");
      if (!object.faces.knowledgeInstance) {
        Fail(_source.KeyAt(perObject), "the object " + Quoted(object.name) +
                                           " has no knowledge instance (its \"faces\" turn it off), so " + what +
                                           " check nothing");
      }
      NotEmpty(perObject, what, "attribute");
      LateTypeSpec const& type = *FindLateType(object.lateType);
      for (auto const& member : perObject->items()) {
        Node value{&member.value()};
        // The library records on the knowledge instance under the names of
        // the attributes it writes: declared ones, one a step names (an
        // empty list is recorded under it without a write), or a property
        // (a discipline found is recorded without a write).
        if (!Declares(type, member.key()) && !StepRecordsUnder(object, member.key())) {
          Fail(_source.KeyAt(value), "the instance value " + Quoted(member.key()) +
                                         " is expected under a name that neither the late type " + Quoted(type.name) +
                                         " declares nor a step on " + Quoted(object.name) +
                                         " names: nothing is recorded under it, so it checks nothing (declare the "
                                         "attribute if a module of yours records it)");
        }
        Expect(value, value->is_string() || value->is_null(), "the expected instance value " + Quoted(member.key()),
               "a text or null");
        expect.instanceValues[object.name][member.key()] = Expected{*value, _source.ValueAt(value)};
      }
    });
  }
  if (auto disciplines = Optional(node, "disciplines")) {
    ForEachObject(*disciplines, "\"disciplines\"", [&](Node const& value, ObjectSpec const& object) {
      Text(value, "the expected discipline of " + Quoted(object.name));
      expect.disciplines[object.name] = Expected{*value, _source.ValueAt(value)};
    });
  }
  if (auto events = Optional(node, "events")) expect.events = ReadExpectedEvents(*events, "the expected \"events\"");
  if (auto traces = Optional(node, "traces")) {
    for (Node const& trace : Items(*traces, "the expected \"traces\"")) {
      Fields(trace, "an expected trace line", {"heading", "text"});
      Text(Required(trace, "heading", "an expected trace line"), "a trace line's \"heading\"");
      Text(Required(trace, "text", "an expected trace line"), "a trace line's \"text\"");
    }
    expect.traces = Expected{*traces->value, _source.ValueAt(*traces)};
  }
  if (auto calls = Optional(node, "extensionCalls")) {
    expect.extensionCalls = ReadExpectedExtensionCalls(*calls, "the expected \"extensionCalls\"");
  }
  if (auto balanced = Optional(node, "balanced")) {
    Flag(*balanced, "the expected \"balanced\"");
    expect.balanced = Expected{*balanced->value, _source.ValueAt(*balanced)};
  }
}

Expected ScenarioReading::ReadExpectedEvents(Node const& node, std::string const& what) const {
  for (Node const& event : Items(node, what)) {
    Fields(event, "an expected event", {"category", "object", "type", "action"});
    if (event->empty()) {
      Fail(_source.ValueAt(event),
           "an expected event that names none of category, object, type and action checks nothing of its event");
    }
  }
  return Expected{*node, _source.ValueAt(node)};
}

Expected ScenarioReading::ReadExpectedExtensionCalls(Node const& node, std::string const& what) const {
  for (Node const& call : Items(node, what)) Text(call, "an expected extension call");
  return Expected{*node, _source.ValueAt(node)};
}

ExpectedHostCall ScenarioReading::ReadExpectedHostCall(Node const& item) const {
  ExpectedHostCall call;
  call.at = _source.ValueAt(item);
  call.written = Name(item, "an expected host call");
  call.call = call.written;
  call.anyCalls = call.call == "...";
  // The last " -> " ends the call when a result code follows it; the
  // detail before it may hold the same characters.
  std::size_t arrow = call.call.rfind(" -> ");
  if (!call.anyCalls && arrow != std::string::npos) {
    std::string code = call.call.substr(arrow + 4);
    call.result = ParseResultCode(code);
    if (!call.result) {
      Fail(call.at, "the expected host call " + Quoted(call.call) + " ends in " + Quoted(code) +
                        ", which is no result code (a name such as E_FAIL, or \"0x80004005\")");
    }
    call.call.erase(arrow);
  }
  for (char const* counting : {"ZEPBaseUnknown::AddRef", "ZEPBaseUnknown::Release"}) {
    if (call.call.rfind(counting, 0) == 0) {
      Fail(call.at, "the expected host call " + Quoted(call.call) +
                        " is never matched: a step's journal leaves out AddRef and Release");
    }
  }
  return call;
}

ExpectedJournal ScenarioReading::ReadExcludedJournal(Node const& node, std::string const& what) const {
  ExpectedJournal excluded{{}, _source.ValueAt(node)};
  for (Node const& item : Items(node, what)) {
    ExpectedHostCall call = ReadExpectedHostCall(item);
    if (call.anyCalls) {
      Fail(call.at, what +
                        " holds \"...\", which stands for no call and so excludes nothing (name the host "
                        "call the step must not make)");
    }
    excluded.calls.push_back(std::move(call));
  }
  if (excluded.calls.empty()) {
    Fail(excluded.at, what + " is empty, and so checks nothing (name a host call the step must not make)");
  }
  return excluded;
}

ExpectedJournal ScenarioReading::ReadExpectedJournal(Node const& node, std::string const& what) const {
  ExpectedJournal journal{{}, _source.ValueAt(node)};
  for (Node const& item : Items(node, what)) journal.calls.push_back(ReadExpectedHostCall(item));
  bool const anyJournal = std::all_of(journal.calls.begin(), journal.calls.end(),
                                      [](ExpectedHostCall const& call) { return call.anyCalls; });
  if (!journal.calls.empty() && anyJournal) {
    Fail(journal.at, what +
                         " holds nothing but \"...\", which every journal matches, and so checks nothing (name a "
                         "host call, or write [] for a step that makes none)");
  }
  return journal;
}

bool ScenarioReading::StepRecordsUnder(ObjectSpec const& object, std::string const& name) const {
  bool const property = name == "V_nature" || name == "V_usage" || name == "V_discipline";
  return std::any_of(_scenario.steps.begin(), _scenario.steps.end(), [&](StepSpec const& step) {
    if (step.object != object.name) return false;
    if (property && step.call->family == Family::Properties) return true;
    auto attribute = step.arguments.find("attribute");
    if (attribute == step.arguments.end()) return false;
    auto const* text = std::get_if<std::string>(&attribute->second);
    return text != nullptr && *text == name;
  });
}

void ScenarioReading::NotEmpty(Node const& node, std::string const& what, std::string const& named) const {
  if (node->empty()) Fail(_source.ValueAt(node), what + " name no " + named + ", and so check nothing");
}

void ScenarioReading::ForEachObject(Node const& node, std::string const& what,
                                    std::function<void(Node const&, ObjectSpec const&)> const& read) const {
  Expect(node, node->is_object(), what, "an object");
  NotEmpty(node, "the expected " + what, "object");
  for (auto const& member : node->items()) {
    Node perObject{&member.value()};
    ObjectSpec const* object = FindObject(member.key());
    if (object == nullptr) Fail(_source.KeyAt(perObject), "unknown object " + Quoted(member.key()));
    read(perObject, *object);
  }
}

}  // namespace ZEPCli
