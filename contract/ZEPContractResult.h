/*
 * Gives result codes a type of their own, so that when EXPECT_HR or ASSERT_HR fails, gtest finds
 * PrintTo through that type's namespace and shows both codes readably instead of as bare numbers.
 */
#ifndef ZEPContractResult_h
#define ZEPContractResult_h

// The result codes of the host contract suite and the portable suite,
// compared exactly and printed by name ("E_INVALIDARG (0x80070057)"), with
// nothing of any host's test surface.

#include "ZEPResult.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>

namespace ZEPContractResult {

struct Result {
  long code;
  // S_FALSE does not equal S_OK here, though both count as success.
  bool operator==(Result const& other) const { return code == other.code; }
};

inline void PrintTo(Result const& result, std::ostream* os) {
  struct Named {
    HRESULT code;
    char const* name;
  };
  static Named const kNames[] = {
      {S_OK, "S_OK"},
      {S_FALSE, "S_FALSE"},
      {E_NOTIMPL, "E_NOTIMPL"},
      {E_NOINTERFACE, "E_NOINTERFACE"},
      {E_FAIL, "E_FAIL"},
      {E_UNEXPECTED, "E_UNEXPECTED"},
      {E_ACCESSDENIED, "E_ACCESSDENIED"},
      {E_INVALIDARG, "E_INVALIDARG"},
      {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
  };
  char hex[24];
  // A negative 32-bit code widened to a 64-bit long would print E_INVALIDARG as
  // 0xFFFFFFFF80070057; the mask leaves 0x80070057.
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(result.code) & 0xFFFFFFFFul);
  for (Named const& named : kNames) {
    if (named.code == result.code) {
      *os << named.name << " (" << hex << ")";
      return;
    }
  }
  *os << hex;
}

}  // namespace ZEPContractResult

#define EXPECT_HR(expected, actual)                                   \
  EXPECT_EQ(::ZEPContractResult::Result{static_cast<long>(expected)}, \
            ::ZEPContractResult::Result{static_cast<long>(actual)})
// On a mismatch this returns from the calling function, which must therefore return void.
#define ASSERT_HR(expected, actual)                                   \
  ASSERT_EQ(::ZEPContractResult::Result{static_cast<long>(expected)}, \
            ::ZEPContractResult::Result{static_cast<long>(actual)})

#endif
