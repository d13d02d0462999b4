#ifndef ZEPScenario_h
#define ZEPScenario_h

// A scenario as zep-sandbox runs it: the data model, the objects, the
// knowledge values, the faults, the steps and the expectations, each with
// where it stands in the file. Read from JSON by ReadScenario; the format is
// described in docs/sandbox.md.

#include "ZEPCallCatalog.h"
#include "ZEPSandbox.h"
#include "ZEPScenarioSource.h"

#include <nlohmann/json.hpp>

#include <map>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ZEPCli {

// A knowledge value to make, or one to refer to by name.
struct ValueSpec {
  enum class Kind { Null, Reference, Integer, Real, String, Boolean, Date, OfType, WithoutParm, Untyped, List };

  Kind kind = Kind::Null;
  // Reference: the value referred to. Otherwise the name the value is shown
  // under: its own for a named value, "step3.value" or "dates[2]" for one
  // written inline.
  std::string name;
  int integer = 0;
  double real = 0.0;
  bool boolean = false;
  std::string text;
  std::string type;  // Real, String: the type when not the basic one; OfType: the type
  std::vector<ValueSpec> items;
  std::optional<int> count;  // List: the count stated instead of the items' number
  SourcePosition at;
};

// A knowledge type, discipline type or product type to declare: its name
// and, for a knowledge type its parent, for a discipline type the attribute
// value text that finds it.
struct TypeDeclaration {
  std::string name;
  std::string other;
  SourcePosition at;
};

struct LateTypeSpec {
  std::string name;
  std::string modeler;
  std::vector<ZEPSandbox::AttributeDeclaration> attributes;
  SourcePosition at;
};

struct ExtensionUse {
  std::string className;
  std::string name;  // what IsA() answers on it; the class name unless given
  HRESULT refusal = E_INVALIDARG;
  SourcePosition at;
};

struct InitialAttribute {
  std::string name;
  std::vector<ZEPSandbox::AttributeScalar> values;
  SourcePosition at;
};

struct ObjectSpec {
  std::string name;
  std::string lateType;
  std::vector<ExtensionUse> extensions;
  ZEPSandbox::ComponentOptions faces;  // its faces and broken promises
  std::vector<InitialAttribute> attributes;
  SourcePosition at;
};

// A fault must fire during the run, or the run fails at it, unless optional.
struct FaultSpec {
  ZEPSandbox::Fault fault;
  bool optional = false;
  SourcePosition at;
};

// A step's argument, by the kind its call gives it.
struct ObjectReference {
  std::optional<std::string> object;  // nullopt: null
};
using ArgumentValue =
    std::variant<std::string, long long, double, bool, std::vector<std::string>, std::vector<long long>,
                 std::vector<double>, std::vector<bool>, ValueSpec, ObjectReference>;

// An expected value and where the expectation was written.
struct Expected {
  nlohmann::json value;
  SourcePosition at;
};

// One entry of a step's expected journal: a host call as
// "Operation(argument)" ("Operation" when it carries no argument), which may
// go on with " = detail" and end with " -> code"; or "...", any number of
// host calls, none included.
struct ExpectedHostCall {
  std::string written;
  bool anyCalls = false;
  std::string call;            // the text before " -> code"
  std::optional<long> result;  // the code after it
  SourcePosition at;
};

struct ExpectedJournal {
  std::vector<ExpectedHostCall> calls;
  SourcePosition at;
};

struct StepExpectation {
  std::optional<HRESULT> result;
  SourcePosition resultAt;
  std::optional<nlohmann::json> out;
  SourcePosition outAt;
  // What the step alone logged, recorded and called, in order.
  std::optional<Expected> events;
  std::optional<Expected> extensionCalls;
  std::optional<ExpectedJournal> journal;
  // Host calls the step must not make, in the journal's entry syntax and
  // never "...": each matches the entries the same entry of "journal" would.
  std::optional<ExpectedJournal> journalExcludes;
};

struct StepSpec {
  CallSpec const* call = nullptr;
  std::string object;     // empty for calls on no object
  std::string extension;  // empty: the object's first extension of the call's family
  std::map<std::string, ArgumentValue> arguments;
  std::vector<FaultSpec> faults;
  StepExpectation expect;
  std::optional<std::string> note;
  SourcePosition at;
};

struct ScenarioExpectations {
  // object -> attribute -> value(s), in the JSON form of the report
  std::map<std::string, std::map<std::string, Expected>> attributes;
  // object -> name -> text, or null for "records nothing under that name"
  std::map<std::string, std::map<std::string, Expected>> instanceValues;
  std::map<std::string, Expected> disciplines;
  std::optional<Expected> events;
  std::optional<Expected> traces;
  std::optional<Expected> extensionCalls;
  std::optional<Expected> balanced;
};

struct Scenario {
  std::string path;
  std::string description;
  std::vector<TypeDeclaration> knowledgeTypes;
  std::vector<TypeDeclaration> disciplineTypes;
  std::vector<TypeDeclaration> productTypes;
  bool parmDictionary = true;
  bool typeDictionary = true;
  ZEPSandbox::HostChoices host;
  std::vector<LateTypeSpec> lateTypes;
  std::vector<ObjectSpec> objects;
  // Each after every value it names, so that making them in turn makes no
  // value before what it holds; by name where that leaves a choice.
  std::vector<std::pair<std::string, ValueSpec>> values;
  std::vector<FaultSpec> faults;
  std::vector<StepSpec> steps;
  ScenarioExpectations expect;
};

// Checks the document's shape and its names (objects, late types,
// attributes, values, calls); nullopt with `error` on the first fault.
std::optional<Scenario> ReadScenario(ScenarioSource const& source, ScenarioError& error);

}  // namespace ZEPCli

#endif
