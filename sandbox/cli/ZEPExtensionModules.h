#ifndef ZEPExtensionModules_h
#define ZEPExtensionModules_h

// The extension modules that zep-sandbox loads after the adaptor library:
// the sandbox's own first, then the user's in the order given. Each module
// is checked as it loads: it must bring no library of another version of
// the package into the process (ZEPPackageVersions.h), and of what it
// registers (ZEPSandboxExtension.h) at least one class, each under a name
// that no other registration and no class of the adaptor library has, on
// one of the library's classes as its base.

#include "ZEPLoadedModule.h"

#include <memory>
#include <string>
#include <vector>

namespace ZEPCli {

class ExtensionModules {
 public:
  ExtensionModules() = default;
  ~ExtensionModules() { UnloadAll(); }

  ExtensionModules(ExtensionModules const&) = delete;
  ExtensionModules& operator=(ExtensionModules const&) = delete;

  // Loads the module at `path` and checks its registrations; false with a
  // one-line `error` naming the module (as `what` and its path) and the
  // class. A module that loads stays loaded until UnloadAll, even when its
  // registrations are refused.
  bool Load(std::string const& path, std::string const& what, std::string& error);

  // The last loaded first. Every object made by their classes must be gone.
  void UnloadAll();

  // The module that registered the class, as `what` and its path ("the
  // extension module build/libquantity.so"); "an unknown module" for a
  // class none of them registered.
  std::string ModuleOf(std::string const& className) const;

 private:
  struct Owner {
    std::string className;
    std::string module;  // `what` and the path
  };

  std::vector<std::unique_ptr<LoadedModule>> _modules;
  std::vector<Owner> _owners;
};

}  // namespace ZEPCli

#endif
