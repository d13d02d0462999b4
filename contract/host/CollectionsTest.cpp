// The host's value collections: the members that copy an item (Get, Append,
// Set) are the host's, and when memory runs out they answer E_OUTOFMEMORY
// with the collection, and the caller's item, as they were. The library
// answers a list it cannot gather with that code.

#include "ZEPAllocationFailure.h"
#include "ZEPContractTest.h"

#include "ZEPListValZEPBoolean.h"
#include "ZEPListValZEPUnicodeString.h"
#include "ZEPRawColldouble.h"
#include "ZEPRawCollint.h"
#include "ZEPUnicodeString.h"

#include <string>
#include <type_traits>
#include <vector>

namespace {

// Items of each kind; texts long enough that a copy takes memory.
template <class Item>
Item ItemNumber(int n);
template <>
int ItemNumber<int>(int n) {
  return n;
}
template <>
double ItemNumber<double>(int n) {
  return n + 0.5;
}
template <>
ZEPBoolean ItemNumber<ZEPBoolean>(int n) {
  return static_cast<ZEPBoolean>(n % 2);
}
template <>
ZEPUnicodeString ItemNumber<ZEPUnicodeString>(int n) {
  return ZEPUnicodeString(("a text longer than any kept in place, number " + std::to_string(n)).c_str());
}

template <class Item>
std::vector<Item> ItemsOf(ZEPCollection<Item> const& collection) {
  std::vector<Item> items;
  for (int position = 1; position <= collection.Size(); ++position) items.push_back(collection[position]);
  return items;
}

template <class Item>
class Collections : public ::testing::Test {};
using ItemTypes = ::testing::Types<int, double, ZEPBoolean, ZEPUnicodeString>;
// Names each case after its item type.
struct ItemTypeName {
  template <class Item>
  static std::string GetName(int) {
    if (std::is_same<Item, int>::value) return "Integers";
    if (std::is_same<Item, double>::value) return "Reals";
    if (std::is_same<Item, ZEPBoolean>::value) return "Booleans";
    return "Texts";
  }
};
TYPED_TEST_SUITE(Collections, ItemTypes, ItemTypeName);

// Appends with every allocation failing: each append that needs memory (to
// grow, or to copy a text) answers E_OUTOFMEMORY and leaves the items as
// they were; with memory back, the same append is taken.
TYPED_TEST(Collections, AnAppendOutOfMemoryAnswersItAndChangesNothing) {
  if (!ZEPAllocationFailure::InEffect()) GTEST_SKIP() << ZEPAllocationFailure::kNotInEffect;
  using Item = TypeParam;
  ZEPCollection<Item> collection;
  int refused = 0;
  for (int n = 1; n <= 40; ++n) {
    std::vector<Item> const before = ItemsOf(collection);
    Item const item = ItemNumber<Item>(n);
    ZEPAllocationFailure::FailAllocationsOfAtLeast(1);
    HRESULT const hr = collection.Append(item);
    ZEPAllocationFailure::Disarm();
    if (hr == E_OUTOFMEMORY) {
      ++refused;
      EXPECT_TRUE(before == ItemsOf(collection)) << "append " << n << " refused";
      ASSERT_EQ(S_OK, collection.Append(item)) << "append " << n << " with memory back";
    } else {
      ASSERT_EQ(S_OK, hr) << "append " << n;
    }
    ASSERT_EQ(n, collection.Size());
    EXPECT_TRUE(ItemNumber<Item>(n) == collection[n]);
  }
  EXPECT_LT(0, refused) << "no append needed memory";
}

// A text's Get and Set copy the text: out of memory they answer
// E_OUTOFMEMORY and leave the caller's item and the collection as they were.
TEST(TextCollections, GetAndSetOutOfMemoryAnswerItAndChangeNothing) {
  if (!ZEPAllocationFailure::InEffect()) GTEST_SKIP() << ZEPAllocationFailure::kNotInEffect;
  ZEPListValZEPUnicodeString texts;
  ASSERT_EQ(S_OK, texts.Append(ItemNumber<ZEPUnicodeString>(1)));
  ASSERT_EQ(S_OK, texts.Append(ItemNumber<ZEPUnicodeString>(2)));

  ZEPUnicodeString read("kept");
  ZEPAllocationFailure::FailAllocationsOfAtLeast(1);
  HRESULT const got = texts.Get(2, read);
  ZEPAllocationFailure::Disarm();
  EXPECT_EQ(E_OUTOFMEMORY, got);
  EXPECT_TRUE(read == "kept");

  ZEPUnicodeString const replacement = ItemNumber<ZEPUnicodeString>(3);
  ZEPAllocationFailure::FailAllocationsOfAtLeast(1);
  HRESULT const set = texts.Set(1, replacement);
  ZEPAllocationFailure::Disarm();
  EXPECT_EQ(E_OUTOFMEMORY, set);
  EXPECT_TRUE(texts[1] == ItemNumber<ZEPUnicodeString>(1));
  EXPECT_EQ(2, texts.Size());

  EXPECT_EQ(S_OK, texts.Get(2, read));
  EXPECT_TRUE(read == ItemNumber<ZEPUnicodeString>(2));
  EXPECT_EQ(S_OK, texts.Set(1, replacement));
  EXPECT_TRUE(texts[1] == replacement);
}

}  // namespace
