#ifndef ZEPLoadedModule_h
#define ZEPLoadedModule_h

// A shared library loaded the way the host's loader loads a module: dlopen
// with RTLD_NOW | RTLD_LOCAL, so its load-time objects exist once Load
// returns, and dlclose, so its exit list runs when the last handle goes.

#include <cstring>
#include <string>

namespace ZEPCli {

class LoadedModule {
 public:
  LoadedModule() = default;
  // Unloads the module if this object still holds it.
  ~LoadedModule();

  LoadedModule(LoadedModule const&) = delete;
  LoadedModule& operator=(LoadedModule const&) = delete;

  // False, with `error` set to the loader's reason, when dlopen fails.
  bool Load(std::string const& path, std::string& error);
  // Every object whose code lives in the module must be gone first.
  void Unload();
  bool IsLoaded() const { return _handle != nullptr; }
  std::string const& Path() const { return _path; }
  // Whether both hold the same loaded object (dlopen of one file twice).
  bool IsSameModule(LoadedModule const& other) const { return _handle != nullptr && _handle == other._handle; }

  // Null when not loaded or the module has no such symbol.
  void* Symbol(char const* name) const;

  template <class Signature>
  Signature* Function(char const* name) const {
    void* address = Symbol(name);
    Signature* function = nullptr;
    static_assert(sizeof(function) == sizeof(address), "function and data pointers differ in size");
    std::memcpy(&function, &address, sizeof(function));
    return function;
  }

 private:
  std::string _path;
  void* _handle = nullptr;
};

// Where zep-sandbox finds a module it loads: `requested` when given;
// otherwise `installedRelative`, taken from the running program's folder,
// when that file exists (an installed zep-sandbox); otherwise `buildPath`
// (the build tree).
std::string ModulePath(std::string const& requested, char const* installedRelative, char const* buildPath);

}  // namespace ZEPCli

#endif
