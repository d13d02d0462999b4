/*
 * Holds one dlopen handle per object, released on Unload, reload or destruction, and works out
 * which file a module is to be loaded from.
 */
#include "ZEPLoadedModule.h"

#include <dlfcn.h>
#include <unistd.h>

#include <sys/stat.h>
#include <climits>

namespace ZEPCli {

LoadedModule::~LoadedModule() {
  Unload();
}

bool LoadedModule::Load(std::string const& path, std::string& error) {
  // The old module goes first, so a failed load leaves this object empty.
  Unload();
  _handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (_handle == nullptr) {
    // dlerror clears the message it returns, so it is called once.
    char const* reason = dlerror();
    error = reason != nullptr ? reason : "dlopen failed";
    return false;
  }
  _path = path;
  return true;
}

void LoadedModule::Unload() {
  if (_handle == nullptr) return;
  dlclose(_handle);
  _handle = nullptr;
}

void* LoadedModule::Symbol(char const* name) const {
  return _handle != nullptr ? dlsym(_handle, name) : nullptr;
}

std::string ModulePath(std::string const& requested, char const* installedRelative, char const* buildPath) {
  if (!requested.empty()) return requested;
  char program[PATH_MAX];
  // readlink adds no terminating zero; the string is built from the length.
  ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
  if (length > 0) {
    std::string folder(program, static_cast<std::size_t>(length));
    // Keeps the last slash: "/opt/bin/tool" becomes "/opt/bin/".
    folder.erase(folder.rfind('/') + 1);
    std::string installed = folder + installedRelative;
    struct stat status;
    if (stat(installed.c_str(), &status) == 0) return installed;
  }
  return buildPath;
}

}  // namespace ZEPCli
