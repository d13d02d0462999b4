#ifndef ZEPExtensionCatalog_h
#define ZEPExtensionCatalog_h

// The extensions a scenario object can get: the adaptor library's four
// classes, made by the library's own constructors as the host's loader
// makes them, and the classes that extension modules registered
// (ZEPSandboxExtension.h), with the faces of the library class each derives
// from. Also the record of what the derived extensions saw, per step.

#include "ZEPCallCatalog.h"
#include "ZEPExtensionModules.h"
#include "ZEPLabelNames.h"
#include "ZEPLoadedModule.h"
#include "ZEPModuleExceptions.h"
#include "ZEPSandbox.h"
#include "ZEPScenario.h"

#include <optional>
#include <string>
#include <vector>

namespace ZEPCli {

// One call a derived extension recorded, during step `step`.
struct ExtensionRecord {
  std::size_t step;
  std::string extension;  // the extension's name in the report ("part/RecordingModelAttributes")
  std::string call;       // "SetIntegerSva(V_count, 3)"
};

class ExtensionRecords {
 public:
  explicit ExtensionRecords(LabelNames const& labels) : _labels(labels) {}

  // Takes what the extensions recorded since the last call
  // (ZEPSandbox::ExtensionCalls) as made during the step set before, then
  // sets `step` (0: outside the steps).
  void SetStep(std::size_t step);
  std::vector<ExtensionRecord> const& All() const { return _records; }

 private:
  LabelNames const& _labels;
  std::size_t _step = 0;
  std::size_t _taken = 0;  // the sandbox's records already in _records
  std::vector<ExtensionRecord> _records;
};

struct ExtensionMaker {
  ZEPSandbox::ExtensionSpec recipe;
  Family family;
  ExtensionOrigin origin;  // its class and module; `extension` left to the caller
};

// Whether `name` is one of the adaptor library's four classes.
bool IsLibraryClass(std::string const& name);
// The four, for messages: "ZEPEPsiModelAttributesPsiAdaptor2, ...".
std::string LibraryClassNames();

class ExtensionCatalog {
 public:
  // The library, and every module whose classes are registered, must stay
  // loaded while any extension made here lives.
  ExtensionCatalog(LoadedModule const& library, ExtensionModules const& modules);

  // How to make the extension; nullopt with `error` for a class that is
  // neither the library's nor registered on one of the library's classes.
  std::optional<ExtensionMaker> Maker(ExtensionUse const& use, std::string& error) const;
  // "the adaptor library <path>", whose code the service's calls run.
  std::string LibraryModule() const;

 private:
  LoadedModule const& _library;
  ExtensionModules const& _modules;
};

}  // namespace ZEPCli

#endif
