#ifndef ZEPScenarioSetup_h
#define ZEPScenarioSetup_h

// Builds a scenario's starting state in the sandbox: knowledge, discipline
// and product types, the data model, the knowledge values, the objects with
// their extensions and initial attribute values, the services; and resolves
// which extension each step calls.

#include "ZEPExtensionCatalog.h"
#include "ZEPLabelNames.h"
#include "ZEPModuleExceptions.h"
#include "ZEPSandbox.h"
#include "ZEPScenario.h"

#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace ZEPCli {

struct PreparedObject {
  ObjectSpec const* recipe;
  LateTypeSpec const* lateType;
  ZEPBaseUnknown_var component;
};

// What the steps run on. Holds references on the objects and values until
// it goes, so it must go before the sandbox is reset.
struct PreparedScenario {
  std::vector<PreparedObject> objects;
  std::unordered_map<std::string, std::size_t> objectIndex;  // by name, its place in `objects`
  std::map<std::string, ZEPIValue_var> values;               // by the name the report shows
  std::vector<ZEPIValue_var> itemsInPlace;                   // list items written in place, held as `values` are
  std::vector<std::string> stepExtensions;                   // per step: the extension it calls, empty for none
  LabelNames labels;
  // Whose code each object's extension runs, by "object/extension".
  std::map<std::string, ExtensionOrigin> origins;
  std::string libraryModule;  // whose code the service's calls run
  // The objects that are not made, each since its extension's constructor
  // threw, by name; the steps that need them do not run.
  std::map<std::string, ModuleThrow> unmade;

  PreparedObject const* Object(std::string const& name) const;
  // The value a step argument or list item stands for; null for null.
  ZEPIValue* Value(ValueSpec const& recipe) const;
};

// Resets the sandbox and builds the state. False with `error` (at the place
// in the file) when the sandbox refuses a declaration or a value. An object
// whose extension's constructor throws is not made, and is in `unmade`.
bool SetUpScenario(Scenario const& scenario, ExtensionCatalog const& extensions, PreparedScenario& prepared,
                   ScenarioError& error);

}  // namespace ZEPCli

#endif
