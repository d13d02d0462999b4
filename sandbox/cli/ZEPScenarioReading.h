#ifndef ZEPScenarioReading_h
#define ZEPScenarioReading_h

// The reading of one scenario document (internal to ReadScenario). Its parts
// live in files by topic: ZEPScenarioShapes.cpp (shapes of JSON values),
// ZEPScenarioReader.cpp (types, data model, objects),
// ZEPScenarioValueReader.cpp (knowledge values),
// ZEPScenarioStepReader.cpp (faults and steps),
// ZEPScenarioExpectationReader.cpp (expectations). The first fault found is
// thrown as Rejected and ends the reading.

#include "ZEPScenario.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ZEPCli {

struct Rejected {
  ScenarioError error;
};

// "an integer", "a string", ... for messages.
std::string JsonTypeName(nlohmann::json const& value);
// In double quotes, escaped as in JSON, so that a name holding a line break
// still makes a one-line complaint.
std::string Quoted(std::string const& text);

class ScenarioReading {
 public:
  explicit ScenarioReading(ScenarioSource const& source) : _source(source) {}

  Scenario Read();

 private:
  // Shapes: each fails with a message that names `what` and the place.
  [[noreturn]] void Fail(SourcePosition at, std::string message) const;
  void Expect(Node const& node, bool holds, std::string const& what, std::string const& expected) const;
  // An object whose members are all among `known`.
  void Fields(Node const& node, std::string const& what, std::vector<std::string> const& known) const;
  static std::optional<Node> Optional(Node const& node, std::string const& key);
  Node Required(Node const& node, std::string const& key, std::string const& what) const;
  std::vector<Node> Items(Node const& node, std::string const& what) const;
  std::string Text(Node const& node, std::string const& what) const;
  std::string Name(Node const& node, std::string const& what) const;  // a text that is not empty
  bool Flag(Node const& node, std::string const& what) const;
  long long Integer(Node const& node, std::string const& what, long long low, long long high) const;
  double Number(Node const& node, std::string const& what) const;
  // A 32-bit result code; WideCode also takes one of up to sixteen digits.
  HRESULT Code(Node const& node, std::string const& what) const;
  long WideCode(Node const& node, std::string const& what) const;

  // Types, services, host choices, data model and objects.
  void ReadKnowledgeTypes(Node const& node);
  void ReadDisciplineTypes(Node const& node);
  void ReadProductTypes(Node const& node);
  void ReadServices(Node const& node);
  void ReadHostChoices(Node const& node);
  void ReadLateTypes(Node const& node);
  ZEPSandbox::AttributeDeclaration ReadAttributeDeclaration(Node const& node, LateTypeSpec const& type);
  LateTypeSpec const* FindLateType(std::string const& name) const;
  ObjectSpec const* FindObject(std::string const& name) const;
  void ReadObjects(Node const& node);
  ExtensionUse ReadExtensionUse(Node const& node, ObjectSpec const& object);
  bool HasExtension(ObjectSpec const& object, std::string const& name) const;
  void ReadFaces(Node const& node, ZEPSandbox::ComponentOptions& faces) const;
  void ReadBrokenPromises(Node const& node, ZEPSandbox::ComponentOptions& faces) const;
  bool Declares(LateTypeSpec const& type, std::string const& name) const;
  ZEPSandbox::AttributeDeclaration const& DeclaredAttribute(Node const& node, std::string const& name,
                                                            LateTypeSpec const& type) const;
  InitialAttribute ReadInitialAttribute(Node const& node, std::string const& name, LateTypeSpec const& type) const;
  ZEPSandbox::AttributeScalar Scalar(Node const& node, ZEPSandbox::AttributeKind kind, std::string const& what) const;

  // Knowledge values. What the lists made from a scenario's values may hold
  // in all: each value in them once, a text once more for each of its bytes,
  // and a named value again each time a list holds it (the host makes each
  // list's text of its items' texts).
  static constexpr std::uint64_t kMaxExpanse = std::uint64_t{1} << 24;
  void ReadValues(Node const& node);
  ValueSpec ReadValue(Node const& node, std::string const& name, bool nullAllowed) const;
  void OrderValues();
  // A value written in a step: the lists it nests and holds, as those of the
  // named values are.
  void MeasureValue(ValueSpec const& value);
  struct ValuesWalk;
  // Opens the walk of a named value, held by the name `by` (or by no value)
  // inside `level` lists.
  void OpenNamed(ValuesWalk& walk, std::size_t named, ValueSpec const* by, std::uint16_t level);
  std::string const& Owner(ValuesWalk const& walk) const;
  void Walk(ValuesWalk& walk);

  // Faults and steps.
  std::vector<FaultSpec> ReadFaults(Node const& node) const;
  ObjectSpec const& KnownObject(Node const& node, std::string const& what) const;
  void ReadSteps(Node const& node);
  StepSpec ReadStep(Node const& node, std::size_t number) const;
  ArgumentValue ReadArgument(Node const& node, ArgumentSpec const& argument, std::string const& what,
                             std::string const& valueName) const;
  StepExpectation ReadStepExpectation(Node const& node, CallSpec const& call, std::string const& what) const;

  // Expectations. The events and extension calls are read alike for the
  // scenario and for one step; `what` names the list in messages.
  void ReadExpectations(Node const& node);
  Expected ReadExpectedEvents(Node const& node, std::string const& what) const;
  Expected ReadExpectedExtensionCalls(Node const& node, std::string const& what) const;
  ExpectedJournal ReadExpectedJournal(Node const& node, std::string const& what) const;
  ExpectedJournal ReadExcludedJournal(Node const& node, std::string const& what) const;
  ExpectedHostCall ReadExpectedHostCall(Node const& item) const;
  // Whether a step on `object` may have the library record a knowledge
  // instance value under `name` (steps are read before the expectations):
  // it names the attribute, or it sets the properties and `name` is one.
  bool StepRecordsUnder(ObjectSpec const& object, std::string const& name) const;
  // Refuses an empty object: expectations `what` that name no `named`.
  void NotEmpty(Node const& node, std::string const& what, std::string const& named) const;
  void ForEachObject(Node const& node, std::string const& what,
                     std::function<void(Node const&, ObjectSpec const&)> const& read) const;

  ScenarioSource const& _source;
  Scenario _scenario;
  // Places in _scenario by name: of a named value (as "values" lists them
  // in the document), a late type, an object;
  // of an attribute in its late type and of an extension's name in its
  // object, under Owned(owner, name).
  std::unordered_map<std::string, std::size_t> _valueIndex;
  std::unordered_map<std::string, std::size_t> _lateTypeIndex;
  std::unordered_map<std::string, std::size_t> _objectIndex;
  std::unordered_map<std::string, std::size_t> _attributeIndex;
  std::unordered_map<std::string, std::size_t> _extensionIndex;
  // By a named value's place in _valueIndex: how far its walk has gone, and
  // once done, the lists nested in it (through the values it names) and what
  // it holds.
  enum class Walked : unsigned char { Unseen, Open, Done };
  struct Extent {
    int depth = 0;
    std::uint64_t holds = 0;
  };
  std::vector<Walked> _walked;
  std::vector<Extent> _extents;
  std::uint64_t _expanse = 0;  // what all the lists to make hold, so far
};

}  // namespace ZEPCli

#endif
