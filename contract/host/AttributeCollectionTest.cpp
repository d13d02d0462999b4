// The attribute collection: the values of one multi-valued attribute at
// positions 1 to size, appended behind, inserted and removed at a position
// with the later values moving, refused outside the positions an operation
// takes.

#include "ZEPContractTest.h"

#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPPLMClientCoreAttrCollection.h"
#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPTime.h"

#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ZEPContract;
using ZEPHostSetup::Date;
using ZEPHostSetup::Scalar;

// The fixture adds an attribute manager, opened with the suite's key, to the part and entity it
// inherits. A test puts starting values on the part through Host(), works on them through a
// collection built on the manager, and reads the result back through Host(), so a change counts
// only when the host's own record shows it.
class ClientCoreCollections : public ClientCorePart {
 protected:
  void SetUp() override {
    ClientCorePart::SetUp();
    // The manager is built from the inherited entity, so the base's SetUp has to run first.
    manager.reset(new ZEPPLMClientCoreAttrMgr(entity, Key()));
  }

  void TearDown() override {
    // The manager keeps a hold on the object behind the entity, so it goes before the base takes
    // down what it set up.
    manager.reset();
    ClientCorePart::TearDown();
  }

  std::unique_ptr<ZEPPLMClientCoreAttrMgr> manager;
};

TEST_F(ClientCoreCollections, SizeCountsTheValues) {
  ASSERT_TRUE(Host().WriteAttribute(part, "V_counts", {10, 20, 30}));
  ZEPPLMClientCoreAttrCollection counts(*manager, "V_counts", 1);
  // 77 is a size no test here expects, so a GetSize that returned S_OK without writing would fail
  // the next check.
  int size = 77;
  EXPECT_HR(S_OK, counts.GetSize(size));
  EXPECT_EQ(3, size);
  // "V_names" has not been written in this test. An empty list still answers S_OK with size 0, not
  // S_FALSE.
  ZEPPLMClientCoreAttrCollection names(*manager, "V_names", 1);
  size = 77;
  EXPECT_HR(S_OK, names.GetSize(size));
  EXPECT_EQ(0, size);
}

// Each kind's append puts the value after the last.
TEST_F(ClientCoreCollections, AppendAddsAfterTheLastValue) {
  // The cast makes the value an unsigned char, the type boolean attributes are read into; a bare 1
  // would be an int, as for "V_counts".
  ASSERT_TRUE(Host().WriteAttribute(part, "V_flags", {static_cast<unsigned char>(1)}));
  ASSERT_TRUE(Host().WriteAttribute(part, "V_counts", {10}));
  ASSERT_TRUE(Host().WriteAttribute(part, "V_lengths", {1.5}));
  ASSERT_TRUE(Host().WriteAttribute(part, "V_names", {std::string("first")}));
  {
    // The collections end with this block, so the reads after it see what stays stored without
    // them.
    ZEPPLMClientCoreAttrCollection flags(*manager, "V_flags", 1);
    EXPECT_HR(S_OK, flags.AppendBoolean(0));
    ZEPPLMClientCoreAttrCollection counts(*manager, "V_counts", 1);
    EXPECT_HR(S_OK, counts.AppendInteger(20));
    EXPECT_HR(S_OK, counts.AppendInteger(30));
    ZEPPLMClientCoreAttrCollection lengths(*manager, "V_lengths", 1);
    EXPECT_HR(S_OK, lengths.AppendDouble(2.5));
    ZEPPLMClientCoreAttrCollection names(*manager, "V_names", 1);
    EXPECT_HR(S_OK, names.AppendString("second"));
    int size = 0;
    // The size is asked of the collection that did the appending, so it must count its own
    // additions: one value written before, two appended.
    EXPECT_HR(S_OK, counts.GetSize(size));
    EXPECT_EQ(3, size);
  }
  EXPECT_EQ(Values({static_cast<unsigned char>(1), static_cast<unsigned char>(0)}),
            Host().ReadAttribute(part, "V_flags"));
  EXPECT_EQ(Values({10, 20, 30}), Host().ReadAttribute(part, "V_counts"));
  EXPECT_EQ(Values({1.5, 2.5}), Host().ReadAttribute(part, "V_lengths"));
  EXPECT_EQ(Values({std::string("first"), std::string("second")}), Host().ReadAttribute(part, "V_names"));
}

// Positions 1 to size are removed, the later values moving back; 0 and
// size + 1 are refused and change nothing.
TEST_F(ClientCoreCollections, RemoveTakesOutAPositionFromOneToSize) {
  struct Case {
    int position;
    HRESULT expected;
    std::vector<Scalar> after;
  };
  // Positions count from 1: position 2 of {10, 20, 30} is the 20, which leaves {10, 30}. Rows 0
  // and 4 lie just outside either end.
  Case const cases[] = {
      {1, S_OK, {20, 30}},
      {2, S_OK, {10, 30}},
      {3, S_OK, {10, 20}},
      {0, E_INVALIDARG, {10, 20, 30}},
      {4, E_INVALIDARG, {10, 20, 30}},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.position);
    // The list is written anew for each row, so no row depends on what an earlier one removed.
    ASSERT_TRUE(Host().WriteAttribute(part, "V_counts", {10, 20, 30}));
    {
      ZEPPLMClientCoreAttrCollection counts(*manager, "V_counts", 1);
      EXPECT_HR(row.expected, counts.Remove(row.position));
    }
    EXPECT_EQ(Values(row.after), Host().ReadAttribute(part, "V_counts"));
  }
}

// A date goes in at positions 1 to size + 1, the later values moving on;
// 0 and size + 2 are refused and change nothing.
TEST_F(ClientCoreCollections, InsertDatePutsTheDateAtAPositionFromOneToSizePlusOne) {
  struct Case {
    int position;
    HRESULT expected;
    std::vector<Scalar> after;
  };
  // The inserted date 50 is earlier than both stored dates, yet position 3 puts it last: the
  // position alone decides the place, and the list is not sorted. Position 3 is size + 1 here and
  // so acts as an append.
  Case const cases[] = {
      {1, S_OK, {Date{50}, Date{100}, Date{200}}}, {2, S_OK, {Date{100}, Date{50}, Date{200}}},
      {3, S_OK, {Date{100}, Date{200}, Date{50}}}, {0, E_INVALIDARG, {Date{100}, Date{200}}},
      {4, E_INVALIDARG, {Date{100}, Date{200}}},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.position);
    ASSERT_TRUE(Host().WriteAttribute(part, "V_dates", {Date{100}, Date{200}}));
    {
      ZEPPLMClientCoreAttrCollection dates(*manager, "V_dates", 1);
      EXPECT_HR(row.expected, dates.InsertDate(row.position, TimeAt(50)));
    }
    EXPECT_EQ(Values(row.after), Host().ReadAttribute(part, "V_dates"));
  }
  // With an empty list, size + 1 is 1, so position 1 is the one place an insert can take.
  ASSERT_TRUE(Host().WriteAttribute(part, "V_dates", {}));
  ZEPPLMClientCoreAttrCollection dates(*manager, "V_dates", 1);
  EXPECT_HR(S_OK, dates.InsertDate(1, TimeAt(50)));
  // The collection is still alive here, so the insert must reach the host's record at once and not
  // when the collection ends.
  EXPECT_EQ(Values({Date{50}}), Host().ReadAttribute(part, "V_dates"));
}

// A list replaced the way the model attributes do it: the new values
// appended, then the old ones removed from the last down.
TEST_F(ClientCoreCollections, AppendingTheNewValuesAndRemovingTheOldFromTheLastDownLeavesTheNewValues) {
  ASSERT_TRUE(Host().WriteAttribute(part, "V_counts", {10, 20}));
  {
    ZEPPLMClientCoreAttrCollection counts(*manager, "V_counts", 1);
    // The size is taken before the appends, so it marks where the old values end: 2 here, with the
    // new ones following from position 3.
    int size = 0;
    ASSERT_HR(S_OK, counts.GetSize(size));
    for (int value : {7, 8, 9}) EXPECT_HR(S_OK, counts.AppendInteger(value));
    // After the appends the list is {10, 20, 7, 8, 9}. Removing position 2 and then 1 leaves {7,
    // 8, 9}. Counting upwards would go wrong, because the later values move back: removing 1 gives
    // {20, 7, 8, 9}, and removing 2 then takes the 7 and leaves the old 20.
    for (int position = size; position >= 1; --position) EXPECT_HR(S_OK, counts.Remove(position));
  }
  EXPECT_EQ(Values({7, 8, 9}), Host().ReadAttribute(part, "V_counts"));
}

// Another kind, a single-valued attribute, an undeclared or empty name: every
// operation refused, nothing changed, the size not written.
TEST_F(ClientCoreCollections, CollectionOfAnotherKindSingleValuedOrUndeclaredAttributeRefuses) {
  ASSERT_TRUE(Host().WriteAttribute(part, "V_counts", {10}));
  ASSERT_TRUE(Host().WriteAttribute(part, "V_dates", {Date{100}}));
  ASSERT_TRUE(Host().WriteAttribute(part, "V_count", {5}));
  {
    ZEPPLMClientCoreAttrCollection counts(*manager, "V_counts", 1);
    // The text "11" and the real 11.0 could both be turned into the integer 11; they are refused
    // all the same, so the kind must match and nothing is converted.
    EXPECT_HR(E_INVALIDARG, counts.AppendString("11"));
    EXPECT_HR(E_INVALIDARG, counts.AppendDouble(11.0));
    EXPECT_HR(E_INVALIDARG, counts.AppendBoolean(1));
    // Position 1 is valid for a list of one value, so the refusal can only come from the kind.
    EXPECT_HR(E_INVALIDARG, counts.InsertDate(1, TimeAt(50)));
    ZEPPLMClientCoreAttrCollection dates(*manager, "V_dates", 1);
    EXPECT_HR(E_INVALIDARG, dates.AppendInteger(50));
    EXPECT_HR(E_INVALIDARG, dates.AppendString("50"));
  }
  EXPECT_EQ(Values({10}), Host().ReadAttribute(part, "V_counts"));
  EXPECT_EQ(Values({Date{100}}), Host().ReadAttribute(part, "V_dates"));

  for (char const* name : {"V_count", "V_undeclared", ""}) {
    SCOPED_TRACE(std::string("\"") + name + "\"");
    // The constructor has no result to check; a name that does not fit shows up in the result of
    // each later call.
    ZEPPLMClientCoreAttrCollection collection(*manager, name, 1);
    int size = 77;
    EXPECT_HR(E_INVALIDARG, collection.GetSize(size));
    EXPECT_EQ(77, size);
    EXPECT_HR(E_INVALIDARG, collection.AppendInteger(6));
    // "V_count" holds one value, so position 1 would name it if single-valued attributes were
    // taken as lists of one.
    EXPECT_HR(E_INVALIDARG, collection.Remove(1));
  }
  EXPECT_EQ(Values({5}), Host().ReadAttribute(part, "V_count"));
}

}  // namespace
