// A loadable module that leaks one block, for the memcheck control.

#include <cstring>

extern "C" __attribute__((visibility("default"))) void ZEPControlLeakInUnloadedModule() {
  char* volatile block = new char[48];
  std::memset(block, 2, 48);
  block = nullptr;
}
