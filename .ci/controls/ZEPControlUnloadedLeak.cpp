// Planted fault for memcheck: a leak inside a module that is unloaded before
// the process ends, so that the report can name the leaking function only
// from the module's kept debug information.

#include <dlfcn.h>

#include <cstdio>
#include <cstring>

int main() {
  void* module = dlopen(ZEP_LEAKY_MODULE, RTLD_NOW | RTLD_LOCAL);
  if (module == nullptr) {
    std::fprintf(stderr, "%s\n", dlerror());
    return 2;
  }
  void* symbol = dlsym(module, "ZEPControlLeakInUnloadedModule");
  void (*leak)() = nullptr;
  if (symbol != nullptr) std::memcpy(&leak, &symbol, sizeof(leak));
  if (leak != nullptr) leak();
  dlclose(module);
  return leak != nullptr ? 0 : 2;
}
