/*
 * Holds at most one dlopen handle: a null _handle is the unloaded state, which Load, Unload and
 * Symbol test first, and _error keeps the reason of the last failed load or unload until one
 * succeeds.
 */
#include "ZEPLoadedLibrary.h"

#include <dlfcn.h>

ZEPLoadedLibrary::ZEPLoadedLibrary(std::string path) : _path(std::move(path)), _handle(nullptr) {}

ZEPLoadedLibrary::~ZEPLoadedLibrary() {
  if (IsLoaded()) Unload();
}

bool ZEPLoadedLibrary::Load() {
  if (IsLoaded()) {
    _error = "already loaded";
    return false;
  }
  _handle = dlopen(_path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (_handle == nullptr) {
    char const* reason = dlerror();
    _error = reason != nullptr ? reason : "dlopen failed";
    return false;
  }
  _error.clear();
  return true;
}

bool ZEPLoadedLibrary::Unload() {
  if (!IsLoaded()) {
    _error = "not loaded";
    return false;
  }
  void* handle = _handle;
  // Cleared before dlclose, so the object counts as unloaded even when dlclose fails, and the
  // destructor does not close the same handle again.
  _handle = nullptr;
  if (dlclose(handle) != 0) {
    char const* reason = dlerror();
    _error = reason != nullptr ? reason : "dlclose failed";
    return false;
  }
  _error.clear();
  return true;
}

bool ZEPLoadedLibrary::IsInProcess() const {
  void* probe = dlopen(_path.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (probe == nullptr) return false;
  // The probe's successful dlopen added a reference, which would keep the library in the process
  // after Unload if it were not given back.
  dlclose(probe);
  return true;
}

void* ZEPLoadedLibrary::Symbol(char const* name) const {
  if (!IsLoaded()) return nullptr;
  return dlsym(_handle, name);
}

ZEPLoaderTest::~ZEPLoaderTest() {
  ZEPSandbox::Reset();
  if (library.IsLoaded()) library.Unload();
}
