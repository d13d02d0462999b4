#include "ZEPRefusingAppends.h"

#include "ZEPIType.h"
#include "ZEPResult.h"
#include "ZEPUnicodeString.h"
#include "ZEPVar.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

// Each stand-in bears the host member's own name, so that the program's
// definition comes before the host's for every caller, the adaptor library
// included (the link exports them), and finds the host's with RTLD_NEXT.

namespace {

std::atomic<int> refusedAt{0};
std::atomic<int> counted{0};

// fetch_add gives concurrent callers different numbers: armed with 3, calls get 1, 2, 3 and the
// third is refused, the fourth passes.
bool RefusesNow() {
  int const n = counted.fetch_add(1) + 1;
  int const armed = refusedAt.load();
  return armed != 0 && n == armed;
}

template <class Item>
HRESULT Forward(char const* symbol, void* self, Item const& item) {
  using Append = HRESULT(void*, Item const&);
  void* const found = dlsym(RTLD_NEXT, symbol);
  if (found == nullptr) {
    std::fprintf(stderr, "ZEPRefusingAppends: no %s after the test program\n", symbol);
    std::abort();
  }
  if (RefusesNow()) return E_OUTOFMEMORY;
  // Under the Itanium ABI a non-virtual member takes its object as a hidden first argument, so a
  // plain function pointer fits.
  return reinterpret_cast<Append*>(found)(self, item);
}

}  // namespace

// Declared before it is defined, since GCC takes no asm label on a definition.
#define ZEP_REFUSING_APPEND(Item, function, symbol)                                                                 \
  extern "C" __attribute__((visibility("default"))) HRESULT function(void* self, Item const& item) __asm__(symbol); \
  extern "C" __attribute__((visibility("default"))) HRESULT function(void* self, Item const& item) {                \
    return Forward<Item>(symbol, self, item);                                                                       \
  }

ZEP_REFUSING_APPEND(int, ZEPRefusingAppendInteger, "_ZN13ZEPCollectionIiE6AppendERKi")
ZEP_REFUSING_APPEND(double, ZEPRefusingAppendReal, "_ZN13ZEPCollectionIdE6AppendERKd")
ZEP_REFUSING_APPEND(ZEPBoolean, ZEPRefusingAppendBoolean, "_ZN13ZEPCollectionIhE6AppendERKh")
ZEP_REFUSING_APPEND(ZEPUnicodeString, ZEPRefusingAppendText, "_ZN13ZEPCollectionI16ZEPUnicodeStringE6AppendERKS0_")
ZEP_REFUSING_APPEND(ZEPIType_var, ZEPRefusingAppendType, "_ZN13ZEPCollectionI6ZEPVarI8ZEPITypeEE6AppendERKS2_")

namespace ZEPRefusingAppends {

void RefuseAppendNumber(int n) {
  // Reset before arming, or an append in between could match n on the old count.
  counted = 0;
  refusedAt = n;
}

void Disarm() {
  // The count runs on; only the refusal stops.
  refusedAt = 0;
}

int AppendsSinceArmed() {
  return counted.load();
}

}  // namespace ZEPRefusingAppends
