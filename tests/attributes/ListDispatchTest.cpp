// The dispatch of knowledge lists into the typed multi-valued setters, seen
// through an extension derived from the adaptor so that the override is what
// runs.

#include "DispatchTestSupport.h"
#include "ZEPAllocationFailure.h"
#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPRefusingAppends.h"
#include "ZEPSandboxTest.h"

#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <climits>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace DispatchTest;

constexpr ValueSpec Int(char const* text) {
  return {ValueKind::Integer, text};
}
constexpr ValueSpec DateOf(char const* text) {
  return {ValueKind::Date, text};
}
constexpr ValueSpec kMissing{ValueKind::Missing, ""};

// GetItem at `position` answers `code`, with the item when `delivered`.
ZEPSandbox::Fault ItemFetch(char const* position, HRESULT code, bool delivered) {
  return ZEPSandbox::Fault{"ZEPIList::GetItem", position, 1, code, delivered};
}
// The nth type asked for its type face answers none.
ZEPSandbox::Fault NoTypeFace(int nth) {
  return ZEPSandbox::Fault{"ZEPBaseUnknown::QueryInterface", "ZEPIType", nth, E_NOINTERFACE, false};
}

struct ListCase {
  char const* name;
  std::vector<ValueSpec> items;
  char const* attribute;
  std::vector<ScriptedAnswer> answers;
  std::vector<std::string> calls;
  HRESULT result;
  Values stored;
  std::vector<ZEPSandbox::Fault> faults = {};
  // The last position fetched: 0 for the walk to the list's count, 1 when
  // the first item already decides.
  int lastFetched = 0;
  // What the list answers for its number of items, when not the items'.
  std::optional<int> count = std::nullopt;
};

// Names the case in failure messages instead of its bytes.
void PrintTo(ListCase const& row, std::ostream* out) {
  *out << row.name;
}

std::string CaseName(::testing::TestParamInfo<ListCase> const& info) {
  return info.param.name;
}

class ListDispatch : public DispatchFixture, public ::testing::WithParamInterface<ListCase> {};

// The positions GetItem was asked for, in order.
std::vector<int> Fetched() {
  std::vector<int> positions;
  for (ZEPSandbox::JournalEntry const& entry : ZEPSandbox::Journal()) {
    if (entry.operation == "ZEPIList::GetItem") positions.push_back(std::stoi(entry.argument));
  }
  return positions;
}

// The steps from the item count on, as "operation object(argument)", the
// objects named by their roles; texts' lifetimes included, the caller's
// 8-bit name left out.
std::vector<std::string> StepsFromTheCount(std::map<std::string, std::string> const& roles) {
  std::vector<std::string> steps;
  bool counted = false;
  for (ZEPSandbox::JournalEntry const& entry : ZEPSandbox::Journal()) {
    counted = counted || entry.operation == "ZEPIList::GetItemCount";
    if (!counted || entry.operation.compare(0, 11, "ZEPString::") == 0) continue;
    auto const role = roles.find(entry.object);
    std::string const object = role != roles.end() ? role->second : entry.object;
    steps.push_back(entry.operation + " " + object + "(" + entry.argument + ")");
  }
  return steps;
}

TEST_P(ListDispatch, SetTheAttributeFromTheList) {
  ListCase const& row = GetParam();
  ZEPDispatchRecorder* recorder = MakePart();
  Script(*recorder, row.answers);
  ZEPIValue_var list = MakeList(row.items, row.count);
  for (ZEPSandbox::Fault const& fault : row.faults) ASSERT_HR(S_OK, ZEPSandbox::InjectFault(fault));

  EXPECT_HR(row.result, recorder->InitialSetValue(row.attribute, list));

  EXPECT_EQ(row.calls, recorder->Calls());
  EXPECT_EQ(Describe(row.stored), Describe(Read(row.attribute)));
  int const count = row.count.value_or(static_cast<int>(row.items.size()));
  int const last = row.lastFetched != 0 ? row.lastFetched : std::max(1, count);
  std::vector<int> expected;
  for (int position = 1; position <= last; ++position) expected.push_back(position);
  EXPECT_EQ(expected, Fetched());
}

// A uniform list goes whole, in list order, to the setter of its first
// item's kind; a later item must pass that kind's own test.
INSTANTIATE_TEST_SUITE_P(
    Collections, ListDispatch,
    ::testing::Values(ListCase{"ThreeIntegers",
                               {Int("1"), Int("2"), Int("3")},
                               "V_counts",
                               {},
                               {"SetIntegerMva(V_counts)=[1, 2, 3]"},
                               S_OK,
                               {1, 2, 3}},
                      ListCase{"OneInteger", {Int("7")}, "V_counts", {}, {"SetIntegerMva(V_counts)=[7]"}, S_OK, {7}},
                      ListCase{"RealThenKindOfRealFamily",
                               {{ValueKind::Real, "1.5"}, {ValueKind::Length, "2.25"}},
                               "V_lengths",
                               {},
                               {"SetDoubleMva(V_lengths)=[1.5, 2.25]"},
                               S_OK,
                               {1.5, 2.25}},
                      ListCase{"LengthThenReal",
                               {{ValueKind::Length, "2.25"}, {ValueKind::Real, "1.5"}},
                               "V_lengths",
                               {},
                               {"SetDoubleMva(V_lengths)=[2.25, 1.5]"},
                               S_OK,
                               {2.25, 1.5}},
                      ListCase{"TwoOfTheStringFamily",
                               {{ValueKind::Identifier, "P-1"}, {ValueKind::Identifier, "P-2"}},
                               "V_names",
                               {},
                               {"SetStringMva(V_names)=[P-1, P-2]"},
                               S_OK,
                               {std::string("P-1"), std::string("P-2")}},
                      // A String is of the string family, so it passes the family's test.
                      ListCase{"StringFamilyThenString",
                               {{ValueKind::Identifier, "P-1"}, {ValueKind::String, "two"}},
                               "V_names",
                               {},
                               {"SetStringMva(V_names)=[P-1, two]"},
                               S_OK,
                               {std::string("P-1"), std::string("two")}},
                      ListCase{"TwoBooleans",
                               {{ValueKind::Boolean, "1"}, {ValueKind::Boolean, "0"}},
                               "V_flags",
                               {},
                               {"SetBooleanMva(V_flags)=[1, 0]"},
                               S_OK,
                               {static_cast<unsigned char>(1), static_cast<unsigned char>(0)}},
                      ListCase{"SetterCodePassesOn",
                               {Int("1"), Int("2")},
                               "V_counts",
                               {{"SetIntegerMva", E_ACCESSDENIED, 0}},
                               {"SetIntegerMva(V_counts)=[1, 2]"},
                               E_ACCESSDENIED,
                               {9}},
                      ListCase{"PositiveCodeOfTheSetterPassesOn",
                               {{ValueKind::String, "one"}, {ValueKind::String, "two"}},
                               "V_names",
                               {{"SetStringMva", 0x00000002, 0}},
                               {"SetStringMva(V_names)=[one, two]"},
                               0x00000002,
                               {std::string("old")}},
                      // An item fetch is judged by the handle it delivers: a
                      // positive code with the item is success on item 1, and a
                      // later item is taken whatever the code.
                      ListCase{"FirstItemFetchedWithAPositiveCode",
                               {Int("1"), Int("2")},
                               "V_counts",
                               {},
                               {"SetIntegerMva(V_counts)=[1, 2]"},
                               S_OK,
                               {1, 2},
                               {ItemFetch("1", S_FALSE, true)}},
                      ListCase{"LaterItemFetchedWithAPositiveCode",
                               {Int("1"), Int("2"), Int("3")},
                               "V_counts",
                               {},
                               {"SetIntegerMva(V_counts)=[1, 2, 3]"},
                               S_OK,
                               {1, 2, 3},
                               {ItemFetch("2", 0x00000002, true)}},
                      ListCase{"LaterItemFetchFailsButDeliversTheItem",
                               {Int("1"), Int("2"), Int("3")},
                               "V_counts",
                               {},
                               {"SetIntegerMva(V_counts)=[1, 2, 3]"},
                               S_OK,
                               {1, 2, 3},
                               {ItemFetch("2", E_FAIL, true)}},
                      // The walk ends at the list's count, even before its last item.
                      ListCase{"CountBelowTheItems",
                               {Int("1"), Int("2"), Int("3")},
                               "V_counts",
                               {},
                               {"SetIntegerMva(V_counts)=[1, 2]"},
                               S_OK,
                               {1, 2},
                               {},
                               0,
                               2},
                      // The client core refuses texts on a date attribute; no date is tried.
                      ListCase{"RefusedTextsAreNoDates",
                               {{ValueKind::String, "86400"}, {ValueKind::String, "172800"}},
                               "V_dates",
                               {},
                               {"SetStringMva(V_dates)=[86400, 172800]"},
                               E_INVALIDARG,
                               {ZEPSandbox::DateValue{1}}}),
    CaseName);

// A list that is not uniform, or whose first item cannot be typed, sets
// nothing at all.
INSTANTIATE_TEST_SUITE_P(
    Refusals, ListDispatch,
    ::testing::Values(
        ListCase{"IntegerThenReal", {Int("1"), {ValueKind::Real, "2.5"}}, "V_counts", {}, {}, E_INVALIDARG, {9}},
        ListCase{"StringThenStringFamily",
                 {{ValueKind::String, "one"}, {ValueKind::Identifier, "P-2"}},
                 "V_names",
                 {},
                 {},
                 E_INVALIDARG,
                 {std::string("old")}},
        ListCase{"ThirdItemMissing", {Int("1"), Int("2"), kMissing}, "V_counts", {}, {}, E_INVALIDARG, {9}},
        ListCase{"LaterItemUntyped",
                 {Int("1"), {ValueKind::Untyped, "2"}, Int("3")},
                 "V_counts",
                 {},
                 {},
                 E_INVALIDARG,
                 {9},
                 {},
                 2},
        ListCase{
            "LaterItemWithoutParmFace", {Int("1"), {ValueKind::NoParm, "2"}}, "V_counts", {}, {}, E_INVALIDARG, {9}},
        ListCase{"FirstItemWithoutParmFace",
                 {{ValueKind::NoParm, "1"}, Int("2")},
                 "V_counts",
                 {},
                 {},
                 E_INVALIDARG,
                 {9},
                 {},
                 1},
        ListCase{
            "FirstItemUntyped", {{ValueKind::Untyped, "1"}, Int("2")}, "V_counts", {}, {}, E_INVALIDARG, {9}, {}, 1},
        ListCase{"FirstItemMissing", {kMissing, Int("2")}, "V_counts", {}, {}, E_INVALIDARG, {9}, {}, 1},
        // Item 1 needs both a successful fetch and an item.
        ListCase{"FirstItemFetchFailsButDeliversTheItem",
                 {Int("1"), Int("2")},
                 "V_counts",
                 {},
                 {},
                 E_INVALIDARG,
                 {9},
                 {ItemFetch("1", E_INVALIDARG, true)},
                 1},
        ListCase{"FirstItemFetchSucceedsWithoutTheItem",
                 {Int("1"), Int("2")},
                 "V_counts",
                 {},
                 {},
                 E_INVALIDARG,
                 {9},
                 {ItemFetch("1", S_OK, false)},
                 1},
        ListCase{"LaterItemFetchSucceedsWithoutTheItem",
                 {Int("1"), Int("2"), Int("3")},
                 "V_counts",
                 {},
                 {},
                 E_INVALIDARG,
                 {9},
                 {ItemFetch("2", S_OK, false)},
                 2},
        ListCase{"FirstItemTypeWithoutTypeFace",
                 {Int("1"), Int("2")},
                 "V_counts",
                 {},
                 {},
                 E_INVALIDARG,
                 {9},
                 {NoTypeFace(1)},
                 1},
        ListCase{"LaterItemTypeWithoutTypeFace",
                 {Int("1"), Int("2"), Int("3")},
                 "V_counts",
                 {},
                 {},
                 E_INVALIDARG,
                 {9},
                 {NoTypeFace(2)},
                 2},
        // A count that names more items than the list holds, or a negative
        // one, leaves items out: nothing is set, and no position is asked
        // after the first one without an item.
        ListCase{"CountAboveTheItems", {Int("1"), Int("2")}, "V_counts", {}, {}, E_INVALIDARG, {9}, {}, 3, 4},
        ListCase{"NegativeCount", {Int("1"), Int("2")}, "V_counts", {}, {}, E_INVALIDARG, {9}, {}, 1, -1},
        ListCase{"FirstItemInNoRow",
                 {{ValueKind::Feature, "x"}, {ValueKind::Feature, "y"}},
                 "V_names",
                 {},
                 {},
                 E_INVALIDARG,
                 {std::string("old")},
                 {},
                 1}),
    CaseName);

// Dates are set one by one at their own positions; an item that is no
// readable date is skipped; a refused date does not stop the walk, and the
// first refusal is the result even when a later date is written.
INSTANTIATE_TEST_SUITE_P(
    Dates, ListDispatch,
    ::testing::Values(
        ListCase{"ThreeDates",
                 {DateOf("86400"), DateOf("172800"), DateOf("259200")},
                 "V_dates",
                 {},
                 {"SetDateMva(V_dates)=86400@1", "SetDateMva(V_dates)=172800@2", "SetDateMva(V_dates)=259200@3"},
                 S_OK,
                 {ZEPSandbox::DateValue{86400}, ZEPSandbox::DateValue{172800}, ZEPSandbox::DateValue{259200}}},
        ListCase{"ResultOfTheLastDate",
                 {DateOf("86400"), DateOf("172800"), DateOf("259200")},
                 "V_dates",
                 {{"SetDateMva", S_OK, 1}, {"SetDateMva", S_OK, 2}, {"SetDateMva", S_FALSE, 3}},
                 {"SetDateMva(V_dates)=86400@1", "SetDateMva(V_dates)=172800@2", "SetDateMva(V_dates)=259200@3"},
                 S_FALSE,
                 {ZEPSandbox::DateValue{1}}},
        ListCase{"BadDateThenGoodDate",
                 {DateOf("soon"), DateOf("86400")},
                 "V_dates",
                 {},
                 {"SetDateMva(V_dates)=86400@2"},
                 S_OK,
                 {ZEPSandbox::DateValue{1}, ZEPSandbox::DateValue{86400}}},
        ListCase{"SingleBadDate", {DateOf("soon")}, "V_dates", {}, {}, E_INVALIDARG, {ZEPSandbox::DateValue{1}}},
        ListCase{"SkippedItemsKeepTheResult",
                 {DateOf("86400"), Int("5"), kMissing, DateOf("soon")},
                 "V_dates",
                 {{"SetDateMva", S_FALSE, 0}},
                 {"SetDateMva(V_dates)=86400@1"},
                 S_FALSE,
                 {ZEPSandbox::DateValue{1}}},
        ListCase{"LaterItemsOfOtherKindsAreSkipped",
                 {DateOf("86400"), {ValueKind::String, "172800"}, {ValueKind::Untyped, "1"}, DateOf("345600")},
                 "V_dates",
                 {{"SetDateMva", S_OK, 0}},
                 {"SetDateMva(V_dates)=86400@1", "SetDateMva(V_dates)=345600@4"},
                 S_OK,
                 {ZEPSandbox::DateValue{1}}},
        // A date that was not written must not be hidden by a later success.
        ListCase{"FailedDateNotMaskedByALaterSuccess",
                 {DateOf("86400"), DateOf("172800"), DateOf("259200")},
                 "V_dates",
                 {{"SetDateMva", S_OK, 1}, {"SetDateMva", E_FAIL, 2}, {"SetDateMva", S_OK, 3}},
                 {"SetDateMva(V_dates)=86400@1", "SetDateMva(V_dates)=172800@2", "SetDateMva(V_dates)=259200@3"},
                 E_FAIL,
                 {ZEPSandbox::DateValue{1}}},
        ListCase{"FirstOfSeveralFailuresIsTheResult",
                 {DateOf("86400"), DateOf("172800"), DateOf("259200")},
                 "V_dates",
                 {{"SetDateMva", E_ACCESSDENIED, 1}, {"SetDateMva", E_FAIL, 2}, {"SetDateMva", S_OK, 3}},
                 {"SetDateMva(V_dates)=86400@1", "SetDateMva(V_dates)=172800@2", "SetDateMva(V_dates)=259200@3"},
                 E_ACCESSDENIED,
                 {ZEPSandbox::DateValue{1}}},
        // A fetch without an item skips that date; an item delivered is a
        // date to set whatever the fetch answered.
        ListCase{"LaterDateFetchSucceedsWithoutTheItem",
                 {DateOf("86400"), DateOf("172800"), DateOf("259200")},
                 "V_dates",
                 {{"SetDateMva", S_OK, 0}},
                 {"SetDateMva(V_dates)=86400@1", "SetDateMva(V_dates)=259200@3"},
                 S_OK,
                 {ZEPSandbox::DateValue{1}},
                 {ItemFetch("2", S_OK, false)}},
        ListCase{"LaterDateFetchFailsButDeliversTheItem",
                 {DateOf("86400"), DateOf("172800")},
                 "V_dates",
                 {},
                 {"SetDateMva(V_dates)=86400@1", "SetDateMva(V_dates)=172800@2"},
                 S_OK,
                 {ZEPSandbox::DateValue{86400}, ZEPSandbox::DateValue{172800}},
                 {ItemFetch("2", E_FAIL, true)}},
        // Dates are set at their positions up to the count; the positions
        // beyond the items are asked for and skipped.
        ListCase{"DatesCountAboveTheItems",
                 {DateOf("86400"), DateOf("172800")},
                 "V_dates",
                 {},
                 {"SetDateMva(V_dates)=86400@1", "SetDateMva(V_dates)=172800@2"},
                 S_OK,
                 {ZEPSandbox::DateValue{86400}, ZEPSandbox::DateValue{172800}},
                 {},
                 0,
                 4},
        ListCase{"DatesNegativeCount",
                 {DateOf("86400"), DateOf("172800")},
                 "V_dates",
                 {},
                 {},
                 E_INVALIDARG,
                 {ZEPSandbox::DateValue{1}},
                 {},
                 1,
                 -1},
        ListCase{"DatesLeastCount",
                 {DateOf("86400")},
                 "V_dates",
                 {},
                 {},
                 E_INVALIDARG,
                 {ZEPSandbox::DateValue{1}},
                 {},
                 1,
                 INT_MIN},
        ListCase{"FirstDateFetchedWithAPositiveCode",
                 {DateOf("86400"), DateOf("172800")},
                 "V_dates",
                 {},
                 {"SetDateMva(V_dates)=86400@1", "SetDateMva(V_dates)=172800@2"},
                 S_OK,
                 {ZEPSandbox::DateValue{86400}, ZEPSandbox::DateValue{172800}},
                 {ItemFetch("1", S_FALSE, true)}}),
    CaseName);

// ------------------------------------------------------------ the walk

using ListWalk = DispatchFixture;

// A list that is not uniform is refused at its first item of another kind:
// no later item is fetched or typed, since none could change the answer.
TEST_F(ListWalk, StopsAtTheFirstItemOfAnotherKind) {
  ZEPDispatchRecorder* recorder = MakePart();
  ZEPIValue_var list = MakeList({Int("1"), {ValueKind::Real, "2.5"}, Int("3"), Int("4")});

  EXPECT_HR(E_INVALIDARG, recorder->InitialSetValue("V_counts", list));

  std::vector<std::string> fetched;
  for (ZEPSandbox::JournalEntry const& entry : ZEPSandbox::Journal()) {
    if (entry.operation == "ZEPIList::GetItem") fetched.push_back(entry.argument);
  }
  EXPECT_EQ((std::vector<std::string>{"1", "2"}), fetched);
  EXPECT_EQ(2, ZEPJournal::Count(ZEPSandbox::Journal(), "ZEPICkeParm::GetParmType"));
  EXPECT_TRUE(recorder->Calls().empty());
}

// An append the host's collection refuses (E_OUTOFMEMORY, nothing stored)
// ends the gathering with the append's code at once: no later item is
// fetched and no setter called, in every gathered kind and at every item.
TEST_F(ListWalk, AnAppendTheCollectionRefusesEndsTheWalkWithItsCode) {
  struct KindCase {
    char const* attribute;
    std::vector<ValueSpec> items;
  };
  KindCase const kinds[] = {
      {"V_counts", {Int("1"), Int("2"), Int("3")}},
      {"V_lengths", {{ValueKind::Real, "1.5"}, {ValueKind::Real, "2.5"}, {ValueKind::Real, "3.5"}}},
      {"V_flags", {{ValueKind::Boolean, "1"}, {ValueKind::Boolean, "0"}, {ValueKind::Boolean, "1"}}},
      {"V_names", {{ValueKind::String, "a"}, {ValueKind::String, "b"}, {ValueKind::String, "c"}}},
  };
  for (KindCase const& kind : kinds) {
    for (int refused = 1; refused <= 3; ++refused) {
      SCOPED_TRACE(std::string(kind.attribute) + ", append " + std::to_string(refused) + " refused");
      ZEPDispatchRecorder* recorder = MakePart();
      ZEPIValue_var list = MakeList(kind.items);
      Values const before = Read(kind.attribute);
      ZEPSandbox::ClearJournal();

      ZEPRefusingAppends::RefuseAppendNumber(refused);
      HRESULT const hr = recorder->InitialSetValue(kind.attribute, list);
      ZEPRefusingAppends::Disarm();

      EXPECT_HR(E_OUTOFMEMORY, hr);
      EXPECT_EQ(refused, ZEPRefusingAppends::AppendsSinceArmed());
      std::vector<int> fetched;
      for (int position = 1; position <= refused; ++position) fetched.push_back(position);
      EXPECT_EQ(fetched, Fetched());
      EXPECT_TRUE(recorder->Calls().empty()) << ::testing::PrintToString(recorder->Calls());
      EXPECT_EQ(Describe(before), Describe(Read(kind.attribute)));
    }
  }
}

// A list whose values the host's collection cannot take for want of memory
// (its growth past a few kilobytes fails) answers the collection's
// E_OUTOFMEMORY and sets nothing, in every gathered kind.
TEST_F(ListWalk, OutOfMemoryInTheGatheringAnswersItAndSetsNothing) {
  if (!ZEPAllocationFailure::InEffect()) GTEST_SKIP() << ZEPAllocationFailure::kNotInEffect;
  struct GatheringCase {
    char const* attribute;
    std::function<ZEPIValue_var(int)> make;
  };
  GatheringCase const cases[] = {
      {"V_counts", [](int i) { return ZEPSandbox::MakeInteger(i); }},
      {"V_lengths", [](int i) { return ZEPSandbox::MakeReal(i + 0.5); }},
      {"V_flags", [](int i) { return ZEPSandbox::MakeBoolean(static_cast<unsigned char>(i % 2)); }},
      {"V_names", [](int i) { return ZEPSandbox::MakeString("n" + std::to_string(i)); }},
  };
  constexpr int kItems = 5000;  // the collection's growth passes 4 kB in each kind
  for (GatheringCase const& row : cases) {
    SCOPED_TRACE(row.attribute);
    ZEPDispatchRecorder* recorder = MakePart();
    std::vector<ZEPIValue_var> items;
    for (int i = 0; i < kItems; ++i) items.push_back(row.make(i));
    ZEPIValue_var list = ZEPSandbox::MakeList(items);
    Values const before = Read(row.attribute);
    ZEPSandbox::SetJournalEnabled(false);

    HRESULT hr = S_OK;
    {
      ZEPAllocationFailure::FailAllocationsOfAtLeast(4096);
      hr = recorder->InitialSetValue(row.attribute, list);
      ZEPAllocationFailure::Disarm();
    }

    ZEPSandbox::SetJournalEnabled(true);
    EXPECT_TRUE(ZEPAllocationFailure::Fired());
    EXPECT_HR(E_OUTOFMEMORY, hr);
    EXPECT_TRUE(recorder->Calls().empty()) << ::testing::PrintToString(recorder->Calls());
    EXPECT_EQ(Describe(before), Describe(Read(row.attribute)));
  }
}

// A list whose count is the largest int, over one item, is answered as a
// shorter list would be. Dates are walked to the last position (each asked
// for and skipped), some two thousand million fetches: the journal is off,
// and the suite's name gives it the ctest label "long". The gathered kinds
// end the walk at the first position without an item.
struct LargestCountCase {
  char const* name;
  ValueSpec item;
  char const* attribute;
  std::vector<std::string> calls;
  HRESULT result;
  Values stored;
};

void PrintTo(LargestCountCase const& row, std::ostream* out) {
  *out << row.name;
}

class LongListWalk : public DispatchFixture, public ::testing::WithParamInterface<LargestCountCase> {};

TEST_P(LongListWalk, ToTheLargestCountEnds) {
  LargestCountCase const& row = GetParam();
  ZEPDispatchRecorder* recorder = MakePart();
  ZEPIValue_var list = MakeList({row.item}, INT_MAX);

  ZEPSandbox::SetJournalEnabled(false);
  EXPECT_HR(row.result, recorder->InitialSetValue(row.attribute, list));
  ZEPSandbox::SetJournalEnabled(true);

  EXPECT_EQ(row.calls, recorder->Calls());
  EXPECT_EQ(Describe(row.stored), Describe(Read(row.attribute)));
}

// Room for as many texts as the count names is more than the machine has:
// nothing may be reserved from it. Every gathered kind ends its walk as the
// texts do; dates take their own.
INSTANTIATE_TEST_SUITE_P(
    LargestCount, LongListWalk,
    ::testing::Values(
        LargestCountCase{"Texts", {ValueKind::String, "a"}, "V_names", {}, E_INVALIDARG, {std::string("old")}},
        LargestCountCase{"Dates",
                         DateOf("86400"),
                         "V_dates",
                         {"SetDateMva(V_dates)=86400@1"},
                         S_OK,
                         {ZEPSandbox::DateValue{86400}}}),
    [](::testing::TestParamInfo<LargestCountCase> const& info) { return std::string(info.param.name); });

// Each later item and its type are let go, item first, before the next
// item is fetched; the last ones go when the walk is over, type first.
TEST_F(ListWalk, LetsEachItemGoBeforeTheNextIsFetched) {
  ZEPDispatchRecorder* recorder = MakePart();
  recorder->Answer("SetIntegerMva", S_OK);
  ZEPIValue_var first = ZEPSandbox::MakeInteger(1);
  ZEPIValue_var second = ZEPSandbox::MakeInteger(2);
  ZEPIValue_var list = ZEPSandbox::MakeList({first, second});
  std::map<std::string, std::string> const roles = {{ZEPSandbox::LabelOf(list), "list"},
                                                    {ZEPSandbox::LabelOf(first), "item 1"},
                                                    {ZEPSandbox::LabelOf(second), "item 2"}};
  ZEPSandbox::ClearJournal();

  EXPECT_HR(S_OK, recorder->InitialSetValue("V_counts", list));

  std::vector<std::string> expected = {"ZEPIList::GetItemCount list()"};
  for (char const* item : {"item 1", "item 2"}) {
    std::string const position = item == std::string("item 1") ? "1" : "2";
    std::vector<std::string> const fetch = {
        "ZEPIList::GetItem list(" + position + ")",
        "ZEPBaseUnknown::AddRef " + std::string(item) + "()",
        "ZEPBaseUnknown::QueryInterface " + std::string(item) + "(ZEPICkeParm)",
        "ZEPICkeParm::GetParmType " + std::string(item) + "()",
        "ZEPBaseUnknown::QueryInterface Type:Integer(ZEPIType)",
        "ZEPBaseUnknown::Release Type:Integer()",
        "ZEPBaseUnknown::Release " + std::string(item) + "()",
        "ZEPBaseUnknown::Release " + std::string(item) + "()",
        "ZEPIParmDictionary::GetIntegerType ParmDictionary()",
        "ZEPBaseUnknown::Release Type:Integer()",
        "ZEPIValue::GetIntegerValue " + std::string(item) + "()",
    };
    expected.insert(expected.end(), fetch.begin(), fetch.end());
    if (position == "1") {
      expected.push_back("ZEPBaseUnknown::Release item 1()");
      expected.push_back("ZEPBaseUnknown::Release Type:Integer()");
    }
  }
  expected.push_back("ZEPBaseUnknown::Release Type:Integer()");
  expected.push_back("ZEPBaseUnknown::Release item 2()");
  expected.push_back("ZEPBaseUnknown::Release list()");
  EXPECT_EQ(expected, StepsFromTheCount(roles)) << ZEPJournal::Describe(ZEPSandbox::Journal());
  EXPECT_EQ((std::vector<std::string>{"SetIntegerMva(V_counts)=[1, 2]"}), recorder->Calls());
}

// A value with a list face goes to the list dispatch and is never typed as a
// single value; a value without one never has its items counted.
TEST_F(ListWalk, EntrySendsListsAndSingleValuesTheirOwnWay) {
  ZEPDispatchRecorder* recorder = MakePart();
  ZEPIValue_var list = MakeList({Int("1")});
  ZEPIValue_var single = ZEPSandbox::MakeInteger(1);
  std::string const listLabel = ZEPSandbox::LabelOf(list);

  ASSERT_HR(S_OK, recorder->InitialSetValue("V_counts", list));
  std::vector<ZEPSandbox::JournalEntry> journal = ZEPSandbox::Journal();
  EXPECT_EQ(1, ZEPJournal::Count(journal, "ZEPIList::GetItemCount", listLabel));
  EXPECT_EQ(0, ZEPJournal::Count(journal, "ZEPICkeParm::GetParmType", listLabel));

  ZEPSandbox::ClearJournal();
  ASSERT_HR(S_OK, recorder->InitialSetValue("V_count", single));
  journal = ZEPSandbox::Journal();
  EXPECT_EQ(0, ZEPJournal::Count(journal, "ZEPIList::GetItemCount"));
  EXPECT_EQ(1, ZEPJournal::Count(journal, "ZEPICkeParm::GetParmType", ZEPSandbox::LabelOf(single)));

  EXPECT_EQ((std::vector<std::string>{"SetIntegerMva(V_counts)=[1]", "SetIntegerSva(V_count)=1"}), recorder->Calls());
}

// ------------------------------------------------------------ the empty list

using EmptyList = DispatchFixture;

// An empty list carries no type: the object's knowledge instance records it
// under the attribute's name, and its answer is the result, unchanged. The
// adaptor is asked for its instance face before the list for its value face,
// the name is made only for the call, and the handles go in the reverse
// order of their making.
TEST_F(EmptyList, GoesToTheKnowledgeInstance) {
  struct Case {
    char const* label;
    bool faulted;
    HRESULT code;
    bool takesEffect;
    std::map<std::string, std::string> recorded;
  } const cases[] = {
      {"recorded", false, S_OK, false, {{"V_counts", "[]"}}},
      {"refused", true, E_ACCESSDENIED, false, {}},
      {"recorded with a positive code", true, S_FALSE, true, {{"V_counts", "[]"}}},
      {"recorded, then failed", true, E_FAIL, true, {{"V_counts", "[]"}}},
  };
  for (Case const& entry : cases) {
    SCOPED_TRACE(entry.label);
    ZEPDispatchRecorder* recorder = MakePart();
    ZEPIValue_var list = MakeList({});
    if (entry.faulted) {
      ASSERT_HR(S_OK, ZEPSandbox::InjectFault(
                          {"ZEPIInstance::SetNamedListValue", "V_counts", 1, entry.code, entry.takesEffect}));
    }
    std::map<std::string, std::string> const roles = {{ZEPSandbox::LabelOf(recorder), "adaptor"},
                                                      {ZEPSandbox::LabelOf(list), "list"},
                                                      {ZEPSandbox::LabelOf(part) + "/ZEPIInstance", "instance"}};

    ZEPSandbox::JournalStringLifetimes(true);
    EXPECT_HR(entry.code, recorder->InitialSetValue("V_counts", list));
    ZEPSandbox::JournalStringLifetimes(false);

    EXPECT_EQ((std::vector<std::string>{
                  "ZEPIList::GetItemCount list()",
                  "ZEPBaseUnknown::QueryInterface adaptor(ZEPIInstance)",
                  "ZEPBaseUnknown::QueryInterface list(ZEPIValue)",
                  "ZEPUnicodeString::ZEPUnicodeString (V_counts)",
                  "ZEPIInstance::SetNamedListValue instance(V_counts)",
                  "ZEPUnicodeString::~ZEPUnicodeString (V_counts)",
                  "ZEPBaseUnknown::Release list()",
                  "ZEPBaseUnknown::Release instance()",
                  "ZEPBaseUnknown::Release list()",
              }),
              StepsFromTheCount(roles))
        << ZEPJournal::Describe(ZEPSandbox::Journal());
    EXPECT_EQ(entry.recorded, ZEPSandbox::InstanceValues(part));
    EXPECT_TRUE(recorder->Calls().empty());
    EXPECT_EQ(Describe(OldValues("V_counts")), Describe(Read("V_counts")));
    ZEPSandbox::ClearFaults();
  }
}

// Without a knowledge instance an empty list has nowhere to go: no name is
// made for it, the face handles are gone before its first item is asked for.
TEST_F(EmptyList, IsRefusedWithoutAKnowledgeInstance) {
  ZEPSandbox::ComponentOptions options;
  options.knowledgeInstance = false;
  ZEPDispatchRecorder* recorder = MakePart(options);
  ZEPIValue_var list = MakeList({});
  std::map<std::string, std::string> const roles = {{ZEPSandbox::LabelOf(recorder), "adaptor"},
                                                    {ZEPSandbox::LabelOf(list), "list"}};

  ZEPSandbox::JournalStringLifetimes(true);
  EXPECT_HR(E_INVALIDARG, recorder->InitialSetValue("V_counts", list));
  ZEPSandbox::JournalStringLifetimes(false);

  EXPECT_EQ((std::vector<std::string>{
                "ZEPIList::GetItemCount list()",
                "ZEPBaseUnknown::QueryInterface adaptor(ZEPIInstance)",
                "ZEPBaseUnknown::QueryInterface list(ZEPIValue)",
                "ZEPBaseUnknown::Release list()",
                "ZEPIList::GetItem list(1)",
                "ZEPBaseUnknown::Release list()",
            }),
            StepsFromTheCount(roles))
      << ZEPJournal::Describe(ZEPSandbox::Journal());
  EXPECT_TRUE(recorder->Calls().empty());
  EXPECT_EQ(Describe(OldValues("V_counts")), Describe(Read("V_counts")));
}

}  // namespace
