// The model-attributes adaptor's multi-valued writes: the list replacement
// and the positional date replacement, driven through the sandbox.

#include "AccessorTestSupport.h"

#include <string>
#include <vector>

namespace {

using AccessorTest::Date;
using AccessorTest::Details;
using AccessorTest::EntityQueryFault;
using AccessorTest::kOtherSuccess;
using AccessorTest::PartTest;
using ZEPSandbox::AttributeScalar;
using ZEPSandbox::DateValue;
using ValueList = std::vector<AttributeScalar>;

using AccessorTest::kEntityQuery;
using AccessorTest::kEventSteps;
using AccessorTest::kManagerGone;
using AccessorTest::kManagerMade;
char const* const kCollectionMade = "ZEPPLMClientCoreAttrCollection::ZEPPLMClientCoreAttrCollection";
char const* const kCollectionGone = "ZEPPLMClientCoreAttrCollection::~ZEPPLMClientCoreAttrCollection";
char const* const kGetSize = "ZEPPLMClientCoreAttrCollection::GetSize";
char const* const kInsertDate = "ZEPPLMClientCoreAttrCollection::InsertDate";
char const* const kRemove = "ZEPPLMClientCoreAttrCollection::Remove";
char const* const kLogEvent = "ZEPPLMCommonPrivateEventServices::LogPLMEvent";
// In a row's faults, the append of the list type under test.
char const* const kAppend = "append";

std::string Step(char const* operation, std::string const& argument) {
  return std::string(operation) + "(" + argument + ")";
}

// Entity, manager, collection, and the entity given up before the
// collection is used.
std::vector<std::string> Opening(std::string const& attribute) {
  return {kEntityQuery, kManagerMade, Step(kCollectionMade, attribute), "Release entity"};
}

// The collection goes before its manager.
std::vector<std::string> const kClosing = {kCollectionGone, kManagerGone};

std::vector<std::string> Sequence(std::vector<std::vector<std::string>> const& parts) {
  std::vector<std::string> steps;
  for (std::vector<std::string> const& part : parts) steps.insert(steps.end(), part.begin(), part.end());
  return steps;
}

template <class Item>
Item ItemOf(AttributeScalar const& value) {
  return std::get<Item>(value);
}
template <>
ZEPUnicodeString ItemOf<ZEPUnicodeString>(AttributeScalar const& value) {
  return ZEPUnicodeString(std::get<std::string>(value).c_str());
}

// Builds the host list of the setter's type and calls the setter through the
// interface.
template <class Item, HRESULT (ZEPIPsiModelAttributes::*Set)(ZEPString const&, ZEPCollection<Item> const&)>
HRESULT SetList(ZEPIPsiModelAttributes& attributes, ZEPString const& name, ValueList const& values) {
  ZEPCollection<Item> list;
  for (AttributeScalar const& value : values) list.Append(ItemOf<Item>(value));
  return (attributes.*Set)(name, list);
}

// ---------------------------------------------------------------- list replacement

struct ListCase {
  char const* operation;
  char const* attribute;
  char const* append;
  ValueList oldValues;  // two
  ValueList newValues;  // five; a case takes as many as it needs
  HRESULT (*set)(ZEPIPsiModelAttributes& attributes, ZEPString const& name, ValueList const& values);
};

std::ostream& operator<<(std::ostream& stream, ListCase const& row) {
  return stream << row.operation;
}

ValueList Bytes(std::initializer_list<int> values) {
  ValueList result;
  for (int value : values) result.push_back(AttributeScalar{static_cast<unsigned char>(value)});
  return result;
}
template <class Item>
ValueList Of(std::initializer_list<Item> values) {
  ValueList result;
  for (Item const& value : values) result.push_back(AttributeScalar{value});
  return result;
}

ListCase const kLists[] = {
    {"SetBooleanMva", "V_flags", "ZEPPLMClientCoreAttrCollection::AppendBoolean", Bytes({1, 1}), Bytes({0, 1, 0, 0, 1}),
     &SetList<ZEPBoolean, &ZEPIPsiModelAttributes::SetBooleanMva>},
    {"SetIntegerMva", "V_counts", "ZEPPLMClientCoreAttrCollection::AppendInteger", Of<int>({10, 20}),
     Of<int>({1, 2, 3, 4, 5}), &SetList<int, &ZEPIPsiModelAttributes::SetIntegerMva>},
    {"SetDoubleMva", "V_lengths", "ZEPPLMClientCoreAttrCollection::AppendDouble", Of<double>({10.5, 20.5}),
     Of<double>({1.25, 2.25, 3.25, 4.25, 5.25}), &SetList<double, &ZEPIPsiModelAttributes::SetDoubleMva>},
    {"SetStringMva", "V_names", "ZEPPLMClientCoreAttrCollection::AppendString", Of<std::string>({"old1", "old2"}),
     Of<std::string>({"a", "b", "c", "d", "e"}), &SetList<ZEPUnicodeString, &ZEPIPsiModelAttributes::SetStringMva>},
};

ValueList First(ValueList const& values, std::size_t count) {
  return ValueList(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count));
}

class ListReplacement : public PartTest, public ::testing::WithParamInterface<ListCase> {
 protected:
  ListReplacement() : adaptor(MakePart()), row(GetParam()) {
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, row.attribute, row.oldValues));
    ZEPSandbox::ClearJournal();
    mark = ZEPSandbox::MarkLedger();
  }

  HRESULT Replace(std::size_t count) { return row.set(*adaptor, row.attribute, First(row.newValues, count)); }

  // Back to the old values (or those given), with a clear journal and these
  // faults (kAppend standing for the list type's append).
  void Restart(std::vector<ZEPSandbox::Fault> const& faults) { Restart(faults, row.oldValues); }
  void Restart(std::vector<ZEPSandbox::Fault> const& faults, ValueList const& oldValues) {
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, row.attribute, oldValues));
    ZEPSandbox::ClearJournal();
    ZEPSandbox::ClearFaults();
    for (ZEPSandbox::Fault fault : faults) {
      if (fault.operation == kAppend) fault.operation = row.append;
      ASSERT_HR(S_OK, ZEPSandbox::InjectFault(fault));
    }
    eventsBefore = ZEPSandbox::Events().size();
  }
  std::size_t NewEvents() const { return ZEPSandbox::Events().size() - eventsBefore; }

  // The old values followed by the first `count` new ones.
  ValueList OldThenNew(std::size_t count) const {
    ValueList values = row.oldValues;
    for (AttributeScalar const& value : First(row.newValues, count)) values.push_back(value);
    return values;
  }

  std::vector<std::string> RemoveSteps(std::size_t count) const {
    return std::vector<std::string>(count, Step(kRemove, row.attribute));
  }
  // The positions removed, in order.
  std::vector<std::string> Removed() const { return Details(ZEPSandbox::Journal(), kRemove); }
  std::vector<std::string> AppendSteps(std::size_t count) const {
    return std::vector<std::string>(count, Step(row.append, row.attribute));
  }

  ZEPEPsiModelAttributesPsiAdaptor2* adaptor;
  ListCase const& row;
  ZEPSandbox::LedgerMark mark;
  std::size_t eventsBefore = 0;
};

INSTANTIATE_TEST_SUITE_P(EachListType, ListReplacement, ::testing::ValuesIn(kLists),
                         [](::testing::TestParamInfo<ListCase> const& info) { return info.param.operation; });

// New values behind the old, old ones out from the highest position, one
// event while the collection still lives.
TEST_P(ListReplacement, ReplacesOldValuesInListOrder) {
  EXPECT_HR(S_OK, Replace(3));

  EXPECT_EQ(First(row.newValues, 3), Values(row.attribute));
  EXPECT_EQ(Sequence({Opening(row.attribute),
                      {Step(kGetSize, row.attribute)},
                      AppendSteps(3),
                      RemoveSteps(2),
                      kEventSteps,
                      kClosing}),
            CallOrder());
  EXPECT_EQ((std::vector<std::string>{"2", "1"}), Removed());
  ExpectOneModifyEvent();
  ZEPExpectBalancedSince(mark);
}

// An empty list clears the attribute; the size read's code is the result,
// a positive one unaltered.
TEST_P(ListReplacement, EmptyListRemovesEveryOldValue) {
  ASSERT_HR(S_OK, ZEPSandbox::InjectFault({kGetSize, "", 1, S_FALSE, true}));

  EXPECT_HR(S_FALSE, Replace(0));

  EXPECT_EQ(ValueList(), Values(row.attribute));
  EXPECT_EQ(Sequence({Opening(row.attribute), {Step(kGetSize, row.attribute)}, RemoveSteps(2), kEventSteps, kClosing}),
            CallOrder());
  EXPECT_EQ((std::vector<std::string>{"2", "1"}), Removed());
  ExpectOneModifyEvent();
  ZEPExpectBalancedSince(mark);
}

// Without the old count nothing can be replaced: nothing is appended or
// removed, whether the list is empty or not.
TEST_P(ListReplacement, FailedSizeReadChangesNothing) {
  for (std::size_t count : {0u, 3u}) {
    SCOPED_TRACE(count);
    ZEPSandbox::ClearJournal();
    ASSERT_HR(S_OK, ZEPSandbox::InjectFault({kGetSize, "", 1, E_ACCESSDENIED, false}));

    EXPECT_HR(E_ACCESSDENIED, Replace(count));

    EXPECT_EQ(row.oldValues, Values(row.attribute));
    EXPECT_EQ(Sequence({Opening(row.attribute), {Step(kGetSize, row.attribute)}, kClosing}), CallOrder());
    EXPECT_TRUE(ZEPSandbox::Events().empty());
  }
  ZEPExpectBalancedSince(mark);
}

// A failed append stops the replacement and takes the values appended
// before it out again, the last first: the attribute keeps its old values.
TEST_P(ListReplacement, FailedAppendRestoresOldValues) {
  ASSERT_HR(S_OK, ZEPSandbox::InjectFault({row.append, "", 3, E_OUTOFMEMORY, false}));

  EXPECT_HR(E_OUTOFMEMORY, Replace(5));

  EXPECT_EQ(row.oldValues, Values(row.attribute));
  std::string const size = Step(kGetSize, row.attribute);
  std::string const remove = Step(kRemove, row.attribute);
  EXPECT_EQ(Sequence({Opening(row.attribute), {size}, AppendSteps(3), {size, remove, size, remove, size}, kClosing}),
            CallOrder());
  EXPECT_EQ((std::vector<std::string>{"4", "3"}), Removed());
  EXPECT_TRUE(ZEPSandbox::Events().empty());
  ZEPExpectBalancedSince(mark);
}

// A failed append is rolled back from the top down, the size read afresh
// after each removal, until the old size is back and no more than this call
// appended: whatever the append left behind goes, and an old value is never
// touched. A size that cannot be read
// or a removal that took nothing out ends the rollback there. The append's
// code is the answer and nothing is logged.
struct AppendRollbackCase {
  char const* what;
  std::vector<ZEPSandbox::Fault> faults;
  std::size_t keptNew;  // how many new values the attribute keeps behind the old ones
  bool oldValues;       // false: the attribute starts empty
  // What follows the opening size read: 'a' an append, 's' a size read,
  // 'r' a removal.
  char const* work;
  std::vector<std::string> removed;  // the positions removed, in order
};

TEST_P(ListReplacement, FailedAppendTakesOutOnlyWhatItAdded) {
  AppendRollbackCase const cases[] = {
      {"second append fails after storing", {{kAppend, "", 2, E_OUTOFMEMORY, true}}, 0, true, "aasrsrs", {"4", "3"}},
      {"second append refused", {{kAppend, "", 2, E_OUTOFMEMORY, false}}, 0, true, "aasrs", {"3"}},
      {"first append fails after storing", {{kAppend, "", 1, E_OUTOFMEMORY, true}}, 0, true, "asrs", {"3"}},
      {"first append refused", {{kAppend, "", 1, E_OUTOFMEMORY, false}}, 0, true, "as", {}},
      {"a positive first append, then a failing one",
       {{kAppend, "", 1, S_FALSE, true}, {kAppend, "", 2, E_OUTOFMEMORY, true}},
       0,
       true,
       "aasrsrs",
       {"4", "3"}},
      {"the rollback's size read fails",
       {{kAppend, "", 2, E_OUTOFMEMORY, true}, {kGetSize, "", 2, E_ACCESSDENIED, false}},
       2,
       true,
       "aas",
       {}},
      {"the rollback's size read after a removal fails",
       {{kAppend, "", 2, E_OUTOFMEMORY, true}, {kGetSize, "", 3, E_ACCESSDENIED, false}},
       1,
       true,
       "aasrs",
       {"4"}},
      {"the rollback's removal refused",
       {{kAppend, "", 2, E_OUTOFMEMORY, true}, {kRemove, "", 1, E_ACCESSDENIED, false}},
       2,
       true,
       "aasrs",
       {"4"}},
      {"the rollback's removal fails after taking the value out",
       {{kAppend, "", 2, E_OUTOFMEMORY, true}, {kRemove, "", 1, E_ACCESSDENIED, true}},
       0,
       true,
       "aasrsrs",
       {"4", "3"}},
      // A size read that answers success without a size leaves it at 0:
      // nothing above the old size is seen, so nothing more is removed.
      {"the rollback's size read answers success without a size",
       {{kAppend, "", 2, E_OUTOFMEMORY, true}, {kGetSize, "", 2, S_OK, false}},
       2,
       true,
       "aas",
       {}},
      {"the rollback's size read after a removal answers success without a size",
       {{kAppend, "", 2, E_OUTOFMEMORY, true}, {kGetSize, "", 3, S_FALSE, false}},
       1,
       true,
       "aasrs",
       {"4"}},
      {"the rollback's size reads answer S_FALSE",
       {{kAppend, "", 2, E_OUTOFMEMORY, true},
        {kGetSize, "", 2, S_FALSE, true},
        {kGetSize, "", 3, kOtherSuccess, true}},
       0,
       true,
       "aasrsrs",
       {"4", "3"}},
      // An opening size read that answers success without a size leaves the
      // old values uncounted: only what the appends that answered success
      // stored goes, so that no old value can.
      {"no old values, the opening size read gives no size",
       {{kGetSize, "", 1, S_OK, false}, {kAppend, "", 2, E_OUTOFMEMORY, true}},
       1,
       false,
       "aasrs",
       {"2"}},
      {"the opening size read gives no size, the second append fails after storing",
       {{kGetSize, "", 1, S_OK, false}, {kAppend, "", 2, E_OUTOFMEMORY, true}},
       1,
       true,
       "aasrs",
       {"4"}},
      {"the opening size read gives no size, the second append refused",
       {{kGetSize, "", 1, S_OK, false}, {kAppend, "", 2, E_OUTOFMEMORY, false}},
       0,
       true,
       "aasrs",
       {"3"}},
      {"the opening size read gives no size, the first append refused",
       {{kGetSize, "", 1, S_OK, false}, {kAppend, "", 1, E_OUTOFMEMORY, false}},
       0,
       true,
       "as",
       {}},
      {"no old values, the rollback's size read gives no size",
       {{kAppend, "", 2, E_OUTOFMEMORY, true}, {kGetSize, "", 2, S_OK, false}},
       2,
       false,
       "aas",
       {}},
      {"no old values, the rollback's size read after a removal gives no size",
       {{kAppend, "", 3, E_OUTOFMEMORY, true}, {kGetSize, "", 3, S_OK, false}},
       2,
       false,
       "aaasrs",
       {"3"}},
  };
  std::string const append = Step(row.append, row.attribute);
  std::string const size = Step(kGetSize, row.attribute);
  std::string const remove = Step(kRemove, row.attribute);
  for (AppendRollbackCase const& rollback : cases) {
    SCOPED_TRACE(rollback.what);
    Restart(rollback.faults, rollback.oldValues ? row.oldValues : ValueList());

    EXPECT_HR(E_OUTOFMEMORY, Replace(3));

    EXPECT_EQ(rollback.oldValues ? OldThenNew(rollback.keptNew) : First(row.newValues, rollback.keptNew),
              Values(row.attribute));
    std::vector<std::string> work = {size};
    for (char const* step = rollback.work; *step != '\0'; ++step) {
      work.push_back(*step == 'a' ? append : *step == 's' ? size : remove);
    }
    EXPECT_EQ(Sequence({Opening(row.attribute), work, kClosing}), CallOrder());
    EXPECT_EQ(rollback.removed, Removed());
    EXPECT_EQ(0u, NewEvents());
  }
  ZEPSandbox::ClearFaults();
  ZEPExpectBalancedSince(mark);
}

// Positive codes are success all the way: the entity query's with the
// entity, the size read's, the appends', the removals' and the event log's.
// The answer is the last append's code (the size read's for an empty list),
// never a removal's or the query's; the event log's answer changes nothing.
struct PassingListCase {
  char const* what;
  std::vector<ZEPSandbox::Fault> faults;
  std::size_t count;  // new values
  HRESULT expected;
  std::size_t events;
  // False: the size read answers success without a size, so no old value
  // is seen and none is removed.
  bool oldCountRead = true;
};

TEST_P(ListReplacement, PositiveCodesAreSuccess) {
  PassingListCase const cases[] = {
      {"the entity query's S_FALSE", {EntityQueryFault(S_FALSE, true)}, 3, S_OK, 1},
      {"the entity query's 0x00000002 and the last append's S_FALSE",
       {EntityQueryFault(kOtherSuccess, true), {kAppend, "", 3, S_FALSE, true}},
       3,
       S_FALSE,
       1},
      {"the size read's S_FALSE", {{kGetSize, "", 1, S_FALSE, true}}, 3, S_OK, 1},
      {"the size read's 0x00000002, empty list", {{kGetSize, "", 1, kOtherSuccess, true}}, 0, kOtherSuccess, 1},
      {"an earlier append's S_FALSE", {{kAppend, "", 2, S_FALSE, true}}, 3, S_OK, 1},
      {"the last append's 0x00000002",
       {{kAppend, "", 1, S_FALSE, true}, {kAppend, "", 3, kOtherSuccess, true}},
       3,
       kOtherSuccess,
       1},
      {"the removals' S_FALSE and 0x00000002",
       {{kRemove, "", 1, S_FALSE, true}, {kRemove, "", 2, kOtherSuccess, true}},
       3,
       S_OK,
       1},
      {"the event log's S_FALSE", {{kLogEvent, "", 1, S_FALSE, true}}, 3, S_OK, 1},
      {"the event log failing after recording", {{kLogEvent, "", 1, E_FAIL, true}}, 3, S_OK, 1},
      {"the event log refusing", {{kAppend, "", 3, S_FALSE, true}, {kLogEvent, "", 1, E_FAIL, false}}, 3, S_FALSE, 0},
      {"the size read's S_FALSE without a size", {{kGetSize, "", 1, S_FALSE, false}}, 3, S_OK, 1, false},
  };
  for (PassingListCase const& passing : cases) {
    SCOPED_TRACE(passing.what);
    Restart(passing.faults);

    EXPECT_HR(passing.expected, Replace(passing.count));

    std::size_t const oldCount = passing.oldCountRead ? row.oldValues.size() : 0;
    EXPECT_EQ(passing.oldCountRead ? First(row.newValues, passing.count) : OldThenNew(passing.count),
              Values(row.attribute));
    EXPECT_EQ(Sequence({Opening(row.attribute),
                        {Step(kGetSize, row.attribute)},
                        AppendSteps(passing.count),
                        RemoveSteps(oldCount),
                        kEventSteps,
                        kClosing}),
              CallOrder());
    EXPECT_EQ(passing.oldCountRead ? (std::vector<std::string>{"2", "1"}) : std::vector<std::string>(), Removed());
    EXPECT_EQ(passing.events, NewEvents());
  }
  ZEPSandbox::ClearFaults();
  ZEPExpectBalancedSince(mark);
}

// A failed removal does not stop the lower ones and the change is logged,
// but the caller learns of the first failure: the attribute may not hold
// exactly the new values. A removal that failed after taking its value out
// is answered all the same.
TEST_P(ListReplacement, FailedRemovalIsReportedAfterTheEvent) {
  for (bool const takesEffect : {false, true}) {
    SCOPED_TRACE(takesEffect ? "failing after the removal" : "refused");
    Restart({{kRemove, "", 1, E_ACCESSDENIED, takesEffect}});

    EXPECT_HR(E_ACCESSDENIED, Replace(3));

    ValueList expected = First(row.newValues, 3);
    if (!takesEffect) expected.insert(expected.begin(), row.oldValues[1]);
    EXPECT_EQ(expected, Values(row.attribute));
    EXPECT_EQ(Sequence({Opening(row.attribute),
                        {Step(kGetSize, row.attribute)},
                        AppendSteps(3),
                        RemoveSteps(2),
                        kEventSteps,
                        kClosing}),
              CallOrder());
    EXPECT_EQ((std::vector<std::string>{"2", "1"}), Removed());
    ExpectOneModifyEvent(eventsBefore);
  }
  ZEPSandbox::ClearFaults();
  ZEPExpectBalancedSince(mark);
}

// Of two failed removals, the first one's code is the answer.
TEST_P(ListReplacement, FirstFailedRemovalIsTheAnswer) {
  ASSERT_HR(S_OK, ZEPSandbox::InjectFault({kRemove, "", 1, E_ACCESSDENIED, false}));
  ASSERT_HR(S_OK, ZEPSandbox::InjectFault({kRemove, "", 2, E_INVALIDARG, false}));

  EXPECT_HR(E_ACCESSDENIED, Replace(1));

  ValueList expected = row.oldValues;
  expected.push_back(row.newValues[0]);
  EXPECT_EQ(expected, Values(row.attribute));
  ExpectOneModifyEvent();
  ZEPExpectBalancedSince(mark);
}

// The last append's code is the result, a positive one unaltered; the event
// log's refusal does not change it.
TEST_P(ListReplacement, LastAppendCodeIsTheAnswer) {
  ASSERT_HR(S_OK, ZEPSandbox::InjectFault({row.append, "", 3, S_FALSE, true}));
  ASSERT_HR(S_OK, ZEPSandbox::InjectFault({kLogEvent, "", 1, E_FAIL, false}));

  EXPECT_HR(S_FALSE, Replace(3));

  EXPECT_EQ(First(row.newValues, 3), Values(row.attribute));
  EXPECT_EQ(1, ZEPJournal::Count(ZEPSandbox::Journal(), kLogEvent));
  EXPECT_TRUE(ZEPSandbox::Events().empty());
  ZEPExpectBalancedSince(mark);
}

// ---------------------------------------------------------------- date at a position

ValueList const kOldDates = {AttributeScalar{DateValue{100}}, AttributeScalar{DateValue{200}},
                             AttributeScalar{DateValue{300}}};
long long const kNewDate = 999;

class DateReplacement : public PartTest {
 protected:
  DateReplacement() : adaptor(MakePart()) {}

  void Start() {
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_dates", kOldDates));
    ZEPSandbox::ClearJournal();
    ZEPSandbox::ClearFaults();
    _eventsBefore = ZEPSandbox::Events().size();
    _mark = ZEPSandbox::MarkLedger();
  }
  HRESULT Replace(int position) {
    ZEPIPsiModelAttributes& attributes = *adaptor;
    return attributes.SetDateMva("V_dates", Date(kNewDate), position);
  }
  std::size_t NewEvents() const { return ZEPSandbox::Events().size() - _eventsBefore; }
  void ExpectBalanced() const { ZEPExpectBalancedSince(_mark); }

  ZEPEPsiModelAttributesPsiAdaptor2* adaptor;

 private:
  std::size_t _eventsBefore = 0;
  ZEPSandbox::LedgerMark _mark;
};

struct PositionCase {
  int position;
  HRESULT expected;
  ValueList after;
  int removed;  // the position removed after the insertion, 0: none
};

AttributeScalar const kNew{DateValue{kNewDate}};
AttributeScalar const kD1{DateValue{100}};
AttributeScalar const kD2{DateValue{200}};
AttributeScalar const kD3{DateValue{300}};

// The boundaries of three dates: 0, 1, inside, the last, just behind the
// end, and beyond it. The client core judges the position.
PositionCase const kPositions[] = {
    {0, E_INVALIDARG, {kD1, kD2, kD3}, 0}, {1, S_OK, {kNew, kD2, kD3}, 2},      {2, S_OK, {kD1, kNew, kD3}, 3},
    {3, S_OK, {kD1, kD2, kNew}, 4},        {4, S_OK, {kD1, kD2, kD3, kNew}, 0}, {5, E_INVALIDARG, {kD1, kD2, kD3}, 0},
};

// Inside the old dates the new one takes the place of the one there; just
// behind the end it is added. An insertion the client core refuses goes no
// further.
TEST_F(DateReplacement, ReplacesOrAddsAtThePosition) {
  for (PositionCase const& row : kPositions) {
    SCOPED_TRACE("position " + std::to_string(row.position));
    Start();

    EXPECT_HR(row.expected, Replace(row.position));

    EXPECT_EQ(row.after, Values("V_dates"));
    std::vector<std::string> work = {Step(kInsertDate, "V_dates")};
    if (SUCCEEDED(row.expected)) work.push_back(Step(kGetSize, "V_dates"));
    if (row.removed != 0) work.push_back(Step(kRemove, "V_dates"));
    if (SUCCEEDED(row.expected)) work.insert(work.end(), kEventSteps.begin(), kEventSteps.end());
    EXPECT_EQ(Sequence({Opening("V_dates"), work, kClosing}), CallOrder());
    std::vector<std::string> const inserted = Details(ZEPSandbox::Journal(), kInsertDate);
    ASSERT_EQ(1u, inserted.size());
    EXPECT_EQ(0u, inserted[0].rfind(std::to_string(row.position) + ": ", 0)) << inserted[0];
    EXPECT_EQ(row.removed != 0 ? std::vector<std::string>{std::to_string(row.removed)} : std::vector<std::string>(),
              Details(ZEPSandbox::Journal(), kRemove));
    EXPECT_EQ(SUCCEEDED(row.expected) ? 1u : 0u, NewEvents());
    ExpectBalanced();
  }
}

struct DateRollbackCase {
  char const* what;
  int position;
  std::vector<ZEPSandbox::Fault> faults;
  HRESULT expected;
  ValueList after;
  std::vector<std::string> work;     // the collection's calls after the insertion
  std::vector<std::string> removed;  // the positions removed, in order
};

// A failure after the insertion logs nothing and answers its code. The
// rollback never takes out a date it did not put in: the inserted date goes
// again only when the size, read afresh after a failed removal, shows the old
// date still beside it; where the size cannot be read the attribute is left
// as the host left it.
TEST_F(DateReplacement, FailureAfterInsertionRemovesOnlyWhatItAdded) {
  std::string const size = Step(kGetSize, "V_dates");
  std::string const remove = Step(kRemove, "V_dates");
  DateRollbackCase const cases[] = {
      {"removal refused: the inserted date is taken out",
       2,
       {{kRemove, "", 1, E_OUTOFMEMORY, false}},
       E_OUTOFMEMORY,
       {kD1, kD2, kD3},
       {size, remove, size, remove},
       {"3", "2"}},
      {"removal failed after taking the old date out: the new one stays in its place",
       2,
       {{kRemove, "", 1, E_OUTOFMEMORY, true}},
       E_OUTOFMEMORY,
       {kD1, kNew, kD3},
       {size, remove, size},
       {"3"}},
      {"removal refused and the size unreadable: as the host left it",
       2,
       {{kRemove, "", 1, E_OUTOFMEMORY, false}, {kGetSize, "", 2, E_ACCESSDENIED, false}},
       E_OUTOFMEMORY,
       {kD1, kNew, kD2, kD3},
       {size, remove, size},
       {"3"}},
      {"removal refused, the size read again answering S_FALSE: the inserted date is taken out",
       2,
       {{kRemove, "", 1, E_OUTOFMEMORY, false}, {kGetSize, "", 2, S_FALSE, true}},
       E_OUTOFMEMORY,
       {kD1, kD2, kD3},
       {size, remove, size, remove},
       {"3", "2"}},
      {"removal refused, the size read again answering success without a size: as the host left it",
       2,
       {{kRemove, "", 1, E_OUTOFMEMORY, false}, {kGetSize, "", 2, S_OK, false}},
       E_OUTOFMEMORY,
       {kD1, kNew, kD2, kD3},
       {size, remove, size},
       {"3"}},
      {"removal refused and the inserted date's removal refused too: the first removal's code",
       2,
       {{kRemove, "", 1, E_OUTOFMEMORY, false}, {kRemove, "", 2, E_ACCESSDENIED, false}},
       E_OUTOFMEMORY,
       {kD1, kNew, kD2, kD3},
       {size, remove, size, remove},
       {"3", "2"}},
      {"removal failed after taking the old date out, at the first position",
       1,
       {{kRemove, "", 1, E_ACCESSDENIED, true}},
       E_ACCESSDENIED,
       {kNew, kD2, kD3},
       {size, remove, size},
       {"2"}},
      {"position -1 taken without an insertion, every size read without a size: the size unchanged, the inserted date "
       "taken out",
       -1,
       {{kInsertDate, "", 1, S_OK, false}, {kGetSize, "", 0, S_OK, false}},
       E_INVALIDARG,
       {kD1, kD2, kD3},
       {size, remove, size, remove},
       {"0", "-1"}},
      {"size read fails after an insertion inside: the inserted date taken out of its position",
       2,
       {{kGetSize, "", 1, E_ACCESSDENIED, false}},
       E_ACCESSDENIED,
       {kD1, kD2, kD3},
       {size, remove},
       {"2"}},
      {"size read fails after an insertion at the end: the inserted date taken out of its position",
       4,
       {{kGetSize, "", 1, E_ACCESSDENIED, false}},
       E_ACCESSDENIED,
       {kD1, kD2, kD3},
       {size, remove},
       {"4"}},
  };
  for (DateRollbackCase const& row : cases) {
    SCOPED_TRACE(row.what);
    Start();
    for (ZEPSandbox::Fault const& fault : row.faults) ASSERT_HR(S_OK, ZEPSandbox::InjectFault(fault));

    EXPECT_HR(row.expected, Replace(row.position));

    EXPECT_EQ(row.after, Values("V_dates"));
    std::vector<std::string> work = {Step(kInsertDate, "V_dates")};
    work.insert(work.end(), row.work.begin(), row.work.end());
    EXPECT_EQ(Sequence({Opening("V_dates"), work, kClosing}), CallOrder());
    EXPECT_EQ(row.removed, Details(ZEPSandbox::Journal(), kRemove));
    EXPECT_EQ(0u, NewEvents());
    ExpectBalanced();
  }
}

struct DateAnswerCase {
  char const* what;
  int position;
  std::vector<ZEPSandbox::Fault> faults;
  HRESULT expected;
  std::size_t events;
  // False: the size read answers success without a size, which leaves it at
  // 0, so nothing stands behind the position and nothing is removed.
  bool sizeRead = true;
  // False: the insertion answers success without inserting.
  bool inserted = true;
};

// The removal's code is the result when a date was removed, the size read's
// otherwise; positive codes of any step, the entity query's with the entity
// included, are success and come back unaltered when they are the answer.
// What the event log answers changes nothing.
TEST_F(DateReplacement, AnswersTheLastStepsCode) {
  DateAnswerCase const cases[] = {
      {"inside: the removal's code", 2, {{kRemove, "", 1, S_FALSE, true}}, S_FALSE, 1},
      {"inside: the removal's 0x00000002", 2, {{kRemove, "", 1, kOtherSuccess, true}}, kOtherSuccess, 1},
      {"at the end: the size read's code", 4, {{kGetSize, "", 1, S_FALSE, true}}, S_FALSE, 1},
      {"at the end: the size read's 0x00000002", 4, {{kGetSize, "", 1, kOtherSuccess, true}}, kOtherSuccess, 1},
      {"inside: the size read's code is not the answer", 2, {{kGetSize, "", 1, S_FALSE, true}}, S_OK, 1},
      {"inside: the insertion's S_FALSE is not the answer", 2, {{kInsertDate, "", 1, S_FALSE, true}}, S_OK, 1},
      {"at the end: the insertion's 0x00000002 is not the answer",
       4,
       {{kInsertDate, "", 1, kOtherSuccess, true}},
       S_OK,
       1},
      {"inside: the entity query's S_FALSE is not the answer", 2, {EntityQueryFault(S_FALSE, true)}, S_OK, 1},
      {"at the end: the entity query's 0x00000002, the size read's S_FALSE",
       4,
       {EntityQueryFault(kOtherSuccess, true), {kGetSize, "", 1, S_FALSE, true}},
       S_FALSE,
       1},
      {"inside: the event log refusing", 2, {{kLogEvent, "", 1, E_FAIL, false}}, S_OK, 0},
      {"inside: the event log's S_FALSE", 2, {{kLogEvent, "", 1, S_FALSE, true}}, S_OK, 1},
      {"at the end: the event log failing after recording", 4, {{kLogEvent, "", 1, E_FAIL, true}}, S_OK, 1},
      {"inside: the size read's S_FALSE without a size", 2, {{kGetSize, "", 1, S_FALSE, false}}, S_FALSE, 1, false},
      {"position 0 taken without an insertion, the size read without a size: nothing to remove",
       0,
       {{kInsertDate, "", 1, S_OK, false}, {kGetSize, "", 1, S_OK, false}},
       S_OK,
       1,
       false,
       false},
  };
  for (DateAnswerCase const& row : cases) {
    SCOPED_TRACE(row.what);
    Start();
    for (ZEPSandbox::Fault const& fault : row.faults) ASSERT_HR(S_OK, ZEPSandbox::InjectFault(fault));

    EXPECT_HR(row.expected, Replace(row.position));

    bool const inside = row.position == 2 && row.sizeRead;
    ValueList const unremoved = row.position == 2 ? ValueList{kD1, kNew, kD2, kD3} : ValueList{kD1, kD2, kD3, kNew};
    EXPECT_EQ(!row.inserted ? kOldDates : inside ? ValueList({kD1, kNew, kD3}) : unremoved, Values("V_dates"));
    std::vector<std::string> work = {Step(kInsertDate, "V_dates"), Step(kGetSize, "V_dates")};
    if (inside) work.push_back(Step(kRemove, "V_dates"));
    EXPECT_EQ(Sequence({Opening("V_dates"), work, kEventSteps, kClosing}), CallOrder());
    EXPECT_EQ(inside ? std::vector<std::string>{"3"} : std::vector<std::string>(),
              Details(ZEPSandbox::Journal(), kRemove));
    EXPECT_EQ(row.events, NewEvents());
    ExpectBalanced();
  }
  ZEPSandbox::ClearFaults();
}

}  // namespace
