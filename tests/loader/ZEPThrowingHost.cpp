#include "ZEPThrowingHost.h"

#include "ZEPIParmDictionary.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// Each stand-in bears the host symbol's own name, so that the program's
// definition comes before the sandbox host's for every caller, the loaded
// library included (the suite's link exports both), and finds the sandbox's
// with RTLD_NEXT.

namespace {

std::atomic<bool> dictionaryThrows{false};
std::atomic<char const*> stringThrows{nullptr};

template <class Function>
Function* Next(char const* symbol) {
  void* const found = dlsym(RTLD_NEXT, symbol);
  if (found == nullptr) {
    std::fprintf(stderr, "ZEPThrowingHost: no %s after the test program\n", symbol);
    std::abort();
  }
  return reinterpret_cast<Function*>(found);
}

constexpr char kGetParmDictionary[] = "_ZN21ZEPCkeGlobalFunctions17GetParmDictionaryEv";
constexpr char kStringFromText[] = "_ZN9ZEPStringC1EPKc";

}  // namespace

// ZEPCkeGlobalFunctions::GetParmDictionary().
__attribute__((visibility("default"))) ZEPIParmDictionary_var ZEPThrowingGetParmDictionary() __asm__(
    "_ZN21ZEPCkeGlobalFunctions17GetParmDictionaryEv");
ZEPIParmDictionary_var ZEPThrowingGetParmDictionary() {
  static auto* const next = Next<ZEPIParmDictionary_var()>(kGetParmDictionary);
  if (dictionaryThrows.exchange(false)) throw std::bad_alloc();
  return next();
}

// ZEPString::ZEPString(char const*), the complete-object constructor.
extern "C" __attribute__((visibility("default"))) void ZEPThrowingStringFromText(void* self, char const* text) __asm__(
    "_ZN9ZEPStringC1EPKc");
extern "C" void ZEPThrowingStringFromText(void* self, char const* text) {
  static auto* const next = Next<void(void*, char const*)>(kStringFromText);
  char const* armed = stringThrows.load();
  if (armed != nullptr && text != nullptr && std::strcmp(armed, text) == 0 &&
      stringThrows.compare_exchange_strong(armed, nullptr)) {
    throw std::bad_alloc();
  }
  next(self, text);
}

namespace ZEPThrowingHost {

void ThrowAtNextDictionaryFetch() {
  dictionaryThrows = true;
}

void ThrowAtNextStringOf(char const* text) {
  stringThrows = text;
}

void Disarm() {
  dictionaryThrows = false;
  stringThrows = nullptr;
}

}  // namespace ZEPThrowingHost
