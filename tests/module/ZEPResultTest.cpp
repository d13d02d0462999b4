// Success and failure are tests of a 32-bit code: a wider integer, such as
// the discipline retrieval's long, must be compared whole, so the tests do
// not take one.

#include "ZEPResult.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>
#include <utility>

namespace {

template <class Code, class = void>
struct TakesCode : std::false_type {};
template <class Code>
struct TakesCode<Code, std::void_t<decltype(ZEPSucceeded(std::declval<Code>()))>> : std::true_type {};

static_assert(TakesCode<HRESULT>::value && TakesCode<short>::value && TakesCode<unsigned char>::value,
              "a 32-bit code, or a narrower integer, is a code");
static_assert(!TakesCode<long>::value && !TakesCode<long long>::value && !TakesCode<unsigned long>::value &&
                  !TakesCode<unsigned long long>::value && !TakesCode<std::int64_t>::value,
              "a wide integer would be cut to 32 bits");

TEST(ZEPResult, NegativeIsFailureZeroAndPositiveAreSuccess) {
  struct Case {
    HRESULT code;
    bool succeeded;
  } const cases[] = {{S_OK, true},      {S_FALSE, true},       {0x7FFFFFFF, true},
                     {E_FAIL, false},   {E_INVALIDARG, false}, {static_cast<HRESULT>(0x80000000u), false},
                     {E_NOTIMPL, false}};
  for (Case const& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(c.succeeded, SUCCEEDED(c.code));
    EXPECT_EQ(!c.succeeded, FAILED(c.code));
  }
}

}  // namespace
