// The host's value collections: positions 1 to Size(), every other position
// refused with nothing changed.

#include "ZEPSandboxTest.h"

#include "ZEPCkeGlobalFunctions.h"
#include "ZEPListValZEPBoolean.h"
#include "ZEPListValZEPIType_var.h"
#include "ZEPListValZEPUnicodeString.h"
#include "ZEPRawColldouble.h"
#include "ZEPRawCollint.h"

#include <climits>
#include <string>
#include <vector>

namespace {

// Walks positions 1 to Size() through operator[], so it stays in range and adds nothing to the
// recorded misuse. An empty collection gives an empty vector.
std::vector<int> Items(ZEPRawCollint const& collection) {
  std::vector<int> items;
  for (int position = 1; position <= collection.Size(); ++position) items.push_back(collection[position]);
  return items;
}

// Hands each caller a new collection, so what Set or RemovePosition does in one table row cannot
// reach the next row.
ZEPRawCollint TenTwentyThirty() {
  ZEPRawCollint collection;
  for (int item : {10, 20, 30}) collection.Append(item);
  return collection;
}

enum class Operation { Get, Set, Remove };

char const* NameOf(Operation operation) {
  switch (operation) {
    case Operation::Get:
      return "Get";
    case Operation::Set:
      return "Set";
    case Operation::Remove:
      return "RemovePosition";
  }
  // Reached only by a value outside the three enumerators, since each case returns.
  return "?";
}

// Positions 0, 1, size and size + 1 (and beyond) of Get, Set and
// RemovePosition on {10, 20, 30}: a refusal reads and changes nothing.
TEST(CollectionTest, PositionsRunFromOneToSize) {
  // Equal to none of the items nor to the 99 that Set writes, so finding it in the out-value
  // afterwards shows that nothing was written there.
  int const kPoison = -999;
  struct Case {
    Operation operation;
    int position;
    HRESULT expected;
    // The whole content rather than its size, so a shift shows too: removing position 2 of {10,
    // 20, 30} must leave {10, 30}.
    std::vector<int> after;
    int read;  // what Get wrote, or the poison it left
  };
  // With three items, 3 is the last accepted position and 4 the first refused. INT_MIN and INT_MAX
  // cover the ends of int, where a range check that first computed position - 1 or position + 1
  // could overflow.
  Case const cases[] = {
      {Operation::Get, INT_MIN, E_INVALIDARG, {10, 20, 30}, kPoison},
      {Operation::Get, 0, E_INVALIDARG, {10, 20, 30}, kPoison},
      {Operation::Get, 1, S_OK, {10, 20, 30}, 10},
      {Operation::Get, 3, S_OK, {10, 20, 30}, 30},
      {Operation::Get, 4, E_INVALIDARG, {10, 20, 30}, kPoison},
      {Operation::Set, -1, E_INVALIDARG, {10, 20, 30}, kPoison},
      {Operation::Set, 0, E_INVALIDARG, {10, 20, 30}, kPoison},
      {Operation::Set, 1, S_OK, {99, 20, 30}, kPoison},
      {Operation::Set, 3, S_OK, {10, 20, 99}, kPoison},
      {Operation::Set, 4, E_INVALIDARG, {10, 20, 30}, kPoison},
      {Operation::Remove, 0, E_INVALIDARG, {10, 20, 30}, kPoison},
      {Operation::Remove, 1, S_OK, {20, 30}, kPoison},
      {Operation::Remove, 2, S_OK, {10, 30}, kPoison},
      {Operation::Remove, 3, S_OK, {10, 20}, kPoison},
      {Operation::Remove, 4, E_INVALIDARG, {10, 20, 30}, kPoison},
      {Operation::Remove, INT_MAX, E_INVALIDARG, {10, 20, 30}, kPoison},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(std::string(NameOf(row.operation)) + " at " + std::to_string(row.position));
    ZEPRawCollint collection = TenTwentyThirty();
    // Only Get is handed this variable, so the Set and Remove rows all expect the poison back.
    int read = kPoison;
    // No row expects this value, so a row whose operation made no call would fail.
    HRESULT hr = E_UNEXPECTED;
    switch (row.operation) {
      case Operation::Get:
        hr = collection.Get(row.position, read);
        break;
      case Operation::Set:
        hr = collection.Set(row.position, 99);
        break;
      case Operation::Remove:
        hr = collection.RemovePosition(row.position);
        break;
    }
    EXPECT_HR(row.expected, hr);
    EXPECT_EQ(row.after, Items(collection));
    EXPECT_EQ(row.read, read);
  }
}

// Append adds at size + 1; operator[] answers a default item outside
// 1..size instead of reading beyond the items, and the host records each
// such read as the caller's misuse; RemoveAll empties.
TEST(CollectionTest, AppendGoesLastAndIndexingStaysInside) {
  // The list compared further down is exact, so it holds only if no earlier read is still on
  // record.
  ASSERT_EQ(std::vector<std::string>{}, ZEPSandbox::OutOfRangeReads());
  // The constructor argument does not count as items: -4 here and 16 below both give Size() 0.
  ZEPRawCollint collection(-4);
  EXPECT_EQ(0, collection.Size());
  EXPECT_EQ(0, collection[1]);
  EXPECT_HR(S_OK, collection.Append(7));
  // One item is held now, so position 2 is size + 1: reading it gives the default and does not
  // extend the collection.
  EXPECT_EQ(0, collection[2]);
  EXPECT_HR(S_OK, collection.Append(8));
  EXPECT_EQ((std::vector<int>{7, 8}), Items(collection));
  EXPECT_EQ(0, collection[0]);
  EXPECT_EQ(0, collection[3]);
  EXPECT_EQ(0, collection[INT_MIN]);
  // Each entry carries the size at the moment of the read, in call order: 0 items, then 1, then 2.
  // The Items() call in between stays in range and so adds no entry.
  EXPECT_EQ(
      (std::vector<std::string>{"operator[](1) of a collection of 0 items", "operator[](2) of a collection of 1 item",
                                "operator[](0) of a collection of 2 items", "operator[](3) of a collection of 2 items",
                                "operator[](-2147483648) of a collection of 2 items"}),
      ZEPSandbox::OutOfRangeReads());
  collection.RemoveAll();
  EXPECT_EQ(0, collection.Size());
  ZEPRawCollint reserved(16);
  EXPECT_EQ(0, reserved.Size());
}

// Each of the five collections refuses a position outside its items the same
// way: E_INVALIDARG, the out-value untouched, a default item from operator[]
// and its read recorded.
template <class Collection>
struct Samples;

// Each specialization supplies exactly two items, because the typed test asserts a size of 2 and
// probes 0 and 3 as the positions just outside. Poison() must differ from both items, or an
// unwanted write could go unnoticed.
template <>
struct Samples<ZEPRawCollint> {
  static std::string Name() { return "ZEPRawCollint"; }
  static std::vector<int> Items() { return {1, 2}; }
  static int Poison() { return -1; }
};
template <>
struct Samples<ZEPRawColldouble> {
  static std::string Name() { return "ZEPRawColldouble"; }
  // These values are exact in binary floating point, so the test can compare them with ==.
  static std::vector<double> Items() { return {1.5, 2.5}; }
  static double Poison() { return -1.0; }
};
template <>
struct Samples<ZEPListValZEPBoolean> {
  static std::string Name() { return "ZEPListValZEPBoolean"; }
  static std::vector<ZEPBoolean> Items() { return {1, 0}; }
  // Neither 1 nor 0, so it stands apart from both items.
  static ZEPBoolean Poison() { return 0xCC; }
};
template <>
struct Samples<ZEPListValZEPUnicodeString> {
  static std::string Name() { return "ZEPListValZEPUnicodeString"; }
  static std::vector<ZEPUnicodeString> Items() { return {"first", "second"}; }
  static ZEPUnicodeString Poison() { return "poison"; }
};
template <>
struct Samples<ZEPListValZEPIType_var> {
  static std::string Name() { return "ZEPListValZEPIType_var"; }
  static std::vector<ZEPIType_var> Items() {
    ZEPIParmDictionary_var dictionary = ZEPCkeGlobalFunctions::GetParmDictionary();
    return {ZEPIType_var(dictionary->GetIntegerType()), ZEPIType_var(dictionary->GetRealType())};
  }
  // Fetched anew on each call, so the test relies on two separately fetched string types comparing
  // equal.
  static ZEPIType_var Poison() { return ZEPIType_var(ZEPCkeGlobalFunctions::GetParmDictionary()->GetStringType()); }
};

template <class Collection>
class CollectionKindsTest : public ZEPSandboxTest {};

using CollectionKinds = ::testing::Types<ZEPRawCollint, ZEPRawColldouble, ZEPListValZEPBoolean,
                                         ZEPListValZEPUnicodeString, ZEPListValZEPIType_var>;
// Names the collection in each test's name.
struct CollectionKindName {
  // The index that GoogleTest passes is ignored. The names returned have to differ from one
  // another, as they tell the instantiated suites apart.
  template <class Collection>
  static std::string GetName(int) {
    return Samples<Collection>::Name();
  }
};
// Without the third argument GoogleTest would label the suites by index, 0 to 4.
TYPED_TEST_SUITE(CollectionKindsTest, CollectionKinds, CollectionKindName);

TYPED_TEST(CollectionKindsTest, OutOfRangeIsRefusedTheSameWay) {
  using Item = std::decay_t<decltype(Samples<TypeParam>::Poison())>;
  std::vector<Item> const items = Samples<TypeParam>::Items();
  TypeParam collection;
  // Stops the test at a failed Append, as all later checks depend on both items being there.
  for (Item const& item : items) ASSERT_HR(S_OK, collection.Append(item));
  ASSERT_EQ(2, collection.Size());
  EXPECT_TRUE(collection[1] == items[0]);
  EXPECT_TRUE(collection[2] == items[1]);
  for (int position : {0, 3}) {
    SCOPED_TRACE(position);
    Item read = Samples<TypeParam>::Poison();
    EXPECT_HR(E_INVALIDARG, collection.Get(position, read));
    EXPECT_TRUE(read == Samples<TypeParam>::Poison());
    // Tries to store the poison, so a Set that wrongly wrote over an item would show in the
    // comparisons after the loop.
    EXPECT_HR(E_INVALIDARG, collection.Set(position, Samples<TypeParam>::Poison()));
    EXPECT_HR(E_INVALIDARG, collection.RemovePosition(position));
    // The one indexing in the loop, hence one recorded read for each position. Item() is
    // value-initialized, which is 0 for the numeric kinds.
    EXPECT_TRUE(collection[position] == Item());
  }
  // Taken here, so that the fixture does not fail the test on them.
  EXPECT_EQ((std::vector<std::string>{"operator[](0) of a collection of 2 items",
                                      "operator[](3) of a collection of 2 items"}),
            ZEPSandbox::OutOfRangeReads());
  // Checked after both rounds of refusals: neither Set nor RemovePosition may have altered the
  // size, the items or their order.
  EXPECT_EQ(2, collection.Size());
  EXPECT_TRUE(collection[1] == items[0]);
  EXPECT_TRUE(collection[2] == items[1]);
}

}  // namespace
