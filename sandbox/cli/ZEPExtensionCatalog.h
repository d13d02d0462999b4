#ifndef ZEPExtensionCatalog_h
#define ZEPExtensionCatalog_h

// The extensions a scenario object can get: the adaptor library's four
// classes, made by the library's own constructors as the host's loader
// makes them, and the sandbox's derived extensions, made by the extensions
// module's factory. Also the record of what the derived extensions saw.

#include "ZEPCallCatalog.h"
#include "ZEPLabelNames.h"
#include "ZEPLoadedModule.h"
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

  // The recorder that ZEPSandboxCreateExtension is given, with `this` as its
  // context.
  static void Record(void* context, ZEPBaseUnknown const* extension, char const* call);

  void SetStep(std::size_t step) { _step = step; }
  std::vector<ExtensionRecord> const& All() const { return _records; }

 private:
  LabelNames const& _labels;
  std::size_t _step = 0;
  std::vector<ExtensionRecord> _records;
};

struct ExtensionMaker {
  ZEPSandbox::ExtensionSpec recipe;
  Family family;
};

class ExtensionCatalog {
 public:
  // Both modules must stay loaded while any extension made here lives.
  ExtensionCatalog(LoadedModule const& library, LoadedModule const& extensions, ExtensionRecords& records);

  // How to make the extension; nullopt with `error` for a class neither
  // module has.
  std::optional<ExtensionMaker> Maker(ExtensionUse const& use, std::string& error) const;

 private:
  LoadedModule const& _library;
  LoadedModule const& _extensions;
  ExtensionRecords& _records;
};

}  // namespace ZEPCli

#endif
