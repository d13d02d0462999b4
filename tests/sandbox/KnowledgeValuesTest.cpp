// Knowledge values and lists: which faces they offer, what each read answers
// and the text forms, list positions and missing items.

#include "KnowledgeTestSupport.h"
#include "ZEPSandboxTest.h"

#include "ZEPICkeParm.h"
#include "ZEPIList.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

using KnowledgeTest::Text;
using KnowledgeTest::TypeLabelOf;

namespace {

// Builds values with the sandbox's makers and reads them through three faces: ZEPIValue for the
// typed reads, ZEPICkeParm for the type and ZEPIList for the items. The tables store makers as
// functions, so that a value is built inside the loop under its own row's trace. The tests on
// KnowledgeListTest share a fixture list with a gap at position 2 and check both the code GetItem
// returns and the handle it leaves. The journal and the injected faults are sandbox-wide state, so
// tests that count calls clear the journal first.
class KnowledgeValuesTest : public ZEPSandboxTest {};

// The two flags say whether converting the value's handle to that face gives a non-empty handle.
// labelStem is just the beginning of the value's label, up to and including the '#'.
struct FaceCase {
  char const* what;
  std::function<ZEPIValue_var()> make;
  bool parm;
  bool list;
  char const* typeLabel;  // of the parameter face; empty: none
  char const* labelStem;
};

// The dispatch tells values apart by these faces alone: a parameter face
// where there should be none (or the reverse) takes another path.
TEST_F(KnowledgeValuesTest, EachKindOfValueOffersItsFaces) {
  // The row for a test type needs this definition first: MakeValueOfType answers an empty handle
  // for an unknown type name, and the row would then stop at the null check.
  ASSERT_HR(S_OK, ZEPSandbox::DefineKnowledgeType("Part", ""));
  FaceCase const cases[] = {
      {"integer", [] { return ZEPSandbox::MakeInteger(3); }, true, false, "Type:Integer", "IntegerValue#"},
      {"real", [] { return ZEPSandbox::MakeReal(1.5); }, true, false, "Type:Real", "RealValue#"},
      {"length", [] { return ZEPSandbox::MakeReal(1.5, "Length"); }, true, false, "Type:Length", "LengthValue#"},
      {"family", [] { return ZEPSandbox::MakeReal(1.5, "RealFamily"); }, true, false, "Type:RealFamily",
       "RealFamilyValue#"},
      {"string", [] { return ZEPSandbox::MakeString("a"); }, true, false, "Type:String", "StringValue#"},
      {"identifier", [] { return ZEPSandbox::MakeString("a", "Identifier"); }, true, false, "Type:Identifier",
       "IdentifierValue#"},
      {"boolean", [] { return ZEPSandbox::MakeBoolean(1); }, true, false, "Type:Boolean", "BooleanValue#"},
      {"date", [] { return ZEPSandbox::MakeDate("0"); }, true, false, "Type:Date", "DateValue#"},
      {"of a test type", [] { return ZEPSandbox::MakeValueOfType("Part", "p"); }, true, false, "Type:Part",
       "PartValue#"},
      {"feature", [] { return ZEPSandbox::MakeValueOfType("Feature", "f"); }, true, false, "Type:Feature",
       "FeatureValue#"},
      {"untyped", [] { return ZEPSandbox::MakeUntypedValue("u"); }, true, false, "", "UntypedValue#"},
      {"without parameter", [] { return ZEPSandbox::MakeValueWithoutParm("w"); }, false, false, "", "PlainValue#"},
      {"list", [] { return ZEPSandbox::MakeList({ZEPSandbox::MakeInteger(1)}); }, false, true, "", "ListValue#"},
  };
  for (FaceCase const& row : cases) {
    SCOPED_TRACE(row.what);
    ZEPIValue_var value = row.make();
    ASSERT_NE(nullptr, value);
    // Converting a handle to a face the object lacks gives an empty handle, so comparing with
    // nullptr tells whether the face is offered.
    EXPECT_EQ(row.parm, ZEPICkeParm_var(value) != nullptr);
    EXPECT_EQ(row.list, ZEPIList_var(value) != nullptr);
    // An empty type label has two causes. The untyped value has the parameter face but no type,
    // while the plain value and the list lack the face altogether; the parm flag tells these
    // apart.
    EXPECT_EQ(row.typeLabel, TypeLabelOf(value));
    std::string const label = ZEPSandbox::LabelOf(value);
    // Searching backwards from position 0 can match at the very start alone, which makes this a
    // prefix test: it answers 0 for a match and npos otherwise.
    EXPECT_EQ(0u, label.rfind(row.labelStem, 0)) << label;
  }
}

TEST_F(KnowledgeValuesTest, MakersRefuseTypesOutsideTheirFamily) {
  // MakeReal is refused for types outside RealFamily, and MakeString for types outside
  // StringFamily. Date is therefore no string type, although MakeDate takes text. MakeValueOfType
  // is not tied to a family, and its rows fail on an unknown name and an empty one.
  struct Case {
    char const* what;
    std::function<ZEPIValue_var()> make;
  } const cases[] = {
      {"real of Integer", [] { return ZEPSandbox::MakeReal(1.0, "Integer"); }},
      {"real of Identifier", [] { return ZEPSandbox::MakeReal(1.0, "Identifier"); }},
      {"real of an unknown type", [] { return ZEPSandbox::MakeReal(1.0, "Mass"); }},
      {"string of Length", [] { return ZEPSandbox::MakeString("a", "Length"); }},
      {"string of Date", [] { return ZEPSandbox::MakeString("a", "Date"); }},
      {"value of an unknown type", [] { return ZEPSandbox::MakeValueOfType("Mass", "1"); }},
      {"value of an empty type", [] { return ZEPSandbox::MakeValueOfType("", "1"); }},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(nullptr, row.make());
  }
}

// One value and what each of its four reads must answer. The reads are independent: the text
// "2147483648" is one past the int range, so its integer read is 0 while its real read is still
// 2147483648.0.
struct ReadCase {
  char const* what;
  std::function<ZEPIValue_var()> make;
  int integer;
  double real;
  char const* text;
  unsigned char boolean;
};

// Values are handed on unchanged to typed setters: each read at its limits,
// and a read that does not fit the value answering 0.
TEST_F(KnowledgeValuesTest, ReadsAnswerTheValueOrZero) {
  // An integer read needs a whole number that fits an int: -3.0 gives -3, but 0.1 and 3e9 give 0
  // rather than a truncated or clamped number. Text must be a number from end to end, so "42"
  // gives 42 while " 7" and "7x" give 0. Booleans and numbers do not convert into each other: true
  // reads as the number 0, and the largest integer reads as boolean 0.
  int const intMax = std::numeric_limits<int>::max();
  int const intMin = std::numeric_limits<int>::min();
  ReadCase const cases[] = {
      {"largest integer", [] { return ZEPSandbox::MakeInteger(std::numeric_limits<int>::max()); }, intMax, 2147483647.0,
       "2147483647", 0},
      {"smallest integer", [] { return ZEPSandbox::MakeInteger(std::numeric_limits<int>::min()); }, intMin,
       -2147483648.0, "-2147483648", 0},
      {"zero", [] { return ZEPSandbox::MakeInteger(0); }, 0, 0.0, "0", 0},
      {"fraction", [] { return ZEPSandbox::MakeReal(0.1); }, 0, 0.1, "0.1", 0},
      {"whole real", [] { return ZEPSandbox::MakeReal(-3.0); }, -3, -3.0, "-3", 0},
      {"large whole real", [] { return ZEPSandbox::MakeReal(1e5); }, 100000, 1e5, "1e+05", 0},
      {"real beyond int", [] { return ZEPSandbox::MakeReal(3e9); }, 0, 3e9, "3e+09", 0},
      {"true", [] { return ZEPSandbox::MakeBoolean(1); }, 0, 0.0, "true", 1},
      {"any non-zero byte is true", [] { return ZEPSandbox::MakeBoolean(0x80); }, 0, 0.0, "true", 1},
      {"false", [] { return ZEPSandbox::MakeBoolean(0); }, 0, 0.0, "false", 0},
      {"numeric text", [] { return ZEPSandbox::MakeString("42"); }, 42, 42.0, "42", 0},
      {"text", [] { return ZEPSandbox::MakeString("Mechanical"); }, 0, 0.0, "Mechanical", 0},
      {"empty text", [] { return ZEPSandbox::MakeString(""); }, 0, 0.0, "", 0},
      {"padded number", [] { return ZEPSandbox::MakeString(" 7"); }, 0, 0.0, " 7", 0},
      {"number and more", [] { return ZEPSandbox::MakeString("7x"); }, 0, 0.0, "7x", 0},
      {"integer text out of range", [] { return ZEPSandbox::MakeString("2147483648"); }, 0, 2147483648.0, "2147483648",
       0},
      {"date", [] { return ZEPSandbox::MakeDate("1700000000"); }, 1700000000, 1700000000.0, "1700000000", 0},
      {"date beyond int", [] { return ZEPSandbox::MakeDate("-9223372036854775808"); }, 0, -9223372036854775808.0,
       "-9223372036854775808", 0},
      {"integer of a bad text", [] { return ZEPSandbox::MakeValueOfType("Integer", "many"); }, 0, 0.0, "many", 0},
      {"boolean of a text", [] { return ZEPSandbox::MakeValueOfType("Boolean", "true"); }, 0, 0.0, "true", 1},
      {"without parameter", [] { return ZEPSandbox::MakeValueWithoutParm("12"); }, 12, 12.0, "12", 0},
      {"list",
       [] {
         // The list's numeric reads stay 0 although its first item is the integer 1; the text form
         // alone looks into the items.
         return ZEPSandbox::MakeList({ZEPSandbox::MakeInteger(1), ZEPSandbox::MakeString("b")});
       },
       0, 0.0, "[1, b]", 0},
      {"empty list", [] { return ZEPSandbox::MakeList({}); }, 0, 0.0, "[]", 0},
  };
  for (ReadCase const& row : cases) {
    SCOPED_TRACE(row.what);
    ZEPIValue_var value = row.make();
    ASSERT_NE(nullptr, value);
    EXPECT_EQ(row.integer, value->GetIntegerValue());
    // The comparison is exact, without a tolerance: the real handed in has to come back unchanged.
    EXPECT_EQ(row.real, value->GetRealValue());
    EXPECT_EQ(row.text, Text(value->GetTextValue()));
    EXPECT_EQ(row.boolean, value->GetBooleanValue());
  }
}

// The text form of a real is the shortest that reads back to the same real,
// bit for bit.
TEST_F(KnowledgeValuesTest, RealTextsReadBackToTheSameReal) {
  // These are the awkward cases: fractions with no exact binary form, negative zero, the extremes
  // of the normal range, the smallest denormal and infinity.
  double const reals[] = {0.1,
                          1.0 / 3.0,
                          -0.0,
                          2.5e-8,
                          123456789.125,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::lowest(),
                          std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::denorm_min(),
                          std::numeric_limits<double>::infinity()};
  for (double real : reals) {
    std::string const text = Text(ZEPSandbox::MakeReal(real)->GetTextValue());
    SCOPED_TRACE(text);
    // The text goes back in as a String value, so its real read does the parsing and both
    // directions are tested together.
    double const readBack = ZEPSandbox::MakeString(text)->GetRealValue();
    // Bytes are compared because == treats -0.0 and 0.0 as equal and would miss a lost sign.
    EXPECT_EQ(0, std::memcmp(&real, &readBack, sizeof real));
    // The lowest double reaches this bound exactly: "-1.7976931348623157e+308" has a sign, 18
    // characters of digits and point, and 5 of exponent, 24 in all.
    EXPECT_LE(text.size(), 24u);
  }
  // The sum is not the double nearest to 0.3, so the shorter text "0.3" would read back as a
  // different real. All 17 digits are needed here.
  EXPECT_EQ("0.30000000000000004", Text(ZEPSandbox::MakeReal(0.1 + 0.2)->GetTextValue()));
}

TEST_F(KnowledgeValuesTest, ReadsAreJournaledWithTheValueRead) {
  ZEPIValue_var value = ZEPSandbox::MakeReal(2.5, "Length");
  ZEPICkeParm_var parm(value);
  std::string const label = ZEPSandbox::LabelOf(value);
  // The value, its second face and its label are obtained before this line, which leaves just the
  // five reads below to be counted.
  ZEPSandbox::ClearJournal();

  value->GetIntegerValue();
  value->GetRealValue();
  value->GetTextValue();
  value->GetBooleanValue();
  parm->GetParmType();

  std::vector<ZEPSandbox::JournalEntry> const calls = ZEPJournal::Calls(ZEPSandbox::Journal());
  // The fixed count also guards the loop below, which uses the same index for the journal and for
  // the five expected rows.
  ASSERT_EQ(5u, calls.size()) << ZEPJournal::Describe(calls);
  std::pair<char const*, char const*> const expected[] = {{"ZEPIValue::GetIntegerValue", "0"},
                                                          {"ZEPIValue::GetRealValue", "2.5"},
                                                          {"ZEPIValue::GetTextValue", "2.5"},
                                                          {"ZEPIValue::GetBooleanValue", "false"},
                                                          {"ZEPICkeParm::GetParmType", "Type:Length"}};
  for (std::size_t i = 0; i < calls.size(); ++i) {
    SCOPED_TRACE(expected[i].first);
    EXPECT_EQ(expected[i].first, calls[i].operation);
    // The label is the same for GetParmType, although that call goes through the other face:
    // entries name the object, not the handle used.
    EXPECT_EQ(label, calls[i].object);
    EXPECT_EQ(expected[i].second, calls[i].detail);
  }
}

// A list of three integers whose second item cannot be fetched.
class KnowledgeListTest : public ZEPSandboxTest {
 protected:
  // Members are initialised in the order they are declared, not in the order written here. _list
  // needs _first and _third, and _items needs _list, so the declarations below must keep this
  // order.
  KnowledgeListTest()
      : _first(ZEPSandbox::MakeInteger(10)),
        _third(ZEPSandbox::MakeInteger(30)),
        _list(ZEPSandbox::MakeList({_first, ZEPIValue_var(), _third})),
        _items(_list) {}

  ZEPIValue_var _first;
  ZEPIValue_var _third;
  ZEPIValue_var _list;
  ZEPIList_var _items;
};

TEST_F(KnowledgeListTest, ItemsSitAtPositionsOneToTheCount) {
  ASSERT_NE(nullptr, _items);
  // The empty item is counted, which is why the third item sits at position 3 and not 2.
  ASSERT_EQ(3, _items->GetItemCount());
  struct Case {
    int position;
    HRESULT code;
    ZEPIValue_var const* item;  // null: an empty handle
  } const cases[] = {{0, E_INVALIDARG, nullptr}, {1, S_OK, &_first},         {2, E_FAIL, nullptr},
                     {3, S_OK, &_third},         {4, E_INVALIDARG, nullptr}, {-1, E_INVALIDARG, nullptr}};
  for (Case const& row : cases) {
    SCOPED_TRACE(row.position);
    // The handle starts out filled, so finding it empty afterwards proves that GetItem cleared it
    // and did not merely leave it alone.
    ZEPIValue_var item = ZEPSandbox::MakeString("poison");
    // Two failures are kept apart: position 2 lies inside the list but has no item and gives
    // E_FAIL, while 0, 4 and -1 lie outside it and give E_INVALIDARG.
    EXPECT_HR(row.code, _items->GetItem(row.position, item));
    if (row.item == nullptr) {
      EXPECT_EQ(nullptr, item);
    } else {
      EXPECT_TRUE(item == *row.item);
    }
  }
  // The missing item leaves an empty text between its separators, so the items after it keep their
  // place in the text too.
  EXPECT_EQ("[10, , 30]", Text(_list->GetTextValue()));
}

TEST_F(KnowledgeListTest, AnEmptyListHasNoFirstItem) {
  ZEPIList_var empty(ZEPSandbox::MakeList({}));
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(0, empty->GetItemCount());
  ZEPIValue_var item = ZEPSandbox::MakeString("poison");
  // Position 1 is valid just when there is an item to fetch; with none, even the first position
  // counts as outside the list.
  EXPECT_HR(E_INVALIDARG, empty->GetItem(1, item));
  EXPECT_EQ(nullptr, item);
}

// The list keeps its own references: items given up by their makers are
// still there.
TEST_F(KnowledgeListTest, TheListHoldsItsItems) {
  // The label has to be read now, because the next line empties the handle.
  std::string const firstLabel = ZEPSandbox::LabelOf(_first);
  _first = nullptr;
  ZEPIValue_var item;
  ASSERT_HR(S_OK, _items->GetItem(1, item));
  EXPECT_EQ(firstLabel, ZEPSandbox::LabelOf(item));
  EXPECT_EQ(10, item->GetIntegerValue());
}

TEST_F(KnowledgeListTest, GetItemIsJournaledAndFaultable) {
  // The fault is matched by operation and by position written as text, so fetching position 1 goes
  // through while the first fetch of position 3 is refused.
  ZEPSandbox::InjectFault({"ZEPIList::GetItem", "3", 1, E_OUTOFMEMORY, false});
  ZEPSandbox::ClearJournal();

  ZEPIValue_var item = ZEPSandbox::MakeString("poison");
  // A second handle on the same object gives the later check something to compare with: equality
  // then means that the very same object is still there.
  ZEPIValue_var const poison = item;
  EXPECT_HR(S_OK, _items->GetItem(1, item));
  // The successful fetch replaced the handle with _first, so the marker is put back before the
  // call that must not touch it.
  item = poison;
  // Refused without effect: the out-handle is not touched.
  EXPECT_HR(E_OUTOFMEMORY, _items->GetItem(3, item));
  EXPECT_TRUE(item == poison);
  // The fault fired once.
  EXPECT_HR(S_OK, _items->GetItem(3, item));
  EXPECT_TRUE(item == _third);

  std::vector<ZEPSandbox::JournalEntry> const calls = ZEPJournal::Calls(ZEPSandbox::Journal());
  // Entries are filtered by operation because other calls made since the journal was cleared may
  // be recorded as well.
  std::vector<ZEPSandbox::JournalEntry> gets;
  for (ZEPSandbox::JournalEntry const& entry : calls) {
    if (entry.operation == "ZEPIList::GetItem") gets.push_back(entry);
  }
  ASSERT_EQ(3u, gets.size()) << ZEPJournal::Describe(calls);
  EXPECT_EQ(ZEPSandbox::LabelOf(_list), gets[0].object);
  EXPECT_EQ("1", gets[0].argument);
  EXPECT_EQ(ZEPSandbox::LabelOf(_first), gets[0].detail);
  // The refused fetch leaves an entry of its own carrying the injected code, so the journal shows
  // three fetches and not two.
  EXPECT_EQ(std::optional<HRESULT>(E_OUTOFMEMORY), gets[1].result);
  EXPECT_EQ(std::optional<HRESULT>(S_OK), gets[2].result);
}

// A stated count is what GetItemCount answers and journals, whatever it is;
// the items stay the three there are, each at its position, and any other
// position is refused with an empty handle, INT_MAX included.
TEST_F(KnowledgeListTest, AStatedCountIsAnsweredAndTheItemsStay) {
  // The counts lie above and below the real three items, at zero, below zero and at both ends of
  // the int range.
  for (int const stated : {5, 2, 0, -1, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(stated);
    ZEPIValue_var const list = ZEPSandbox::MakeList({_first, ZEPIValue_var(), _third}, stated);
    ZEPIList_var items(list);
    ASSERT_NE(nullptr, items);
    ZEPSandbox::ClearJournal();
    EXPECT_EQ(stated, items->GetItemCount());
    std::vector<ZEPSandbox::JournalEntry> const calls = ZEPJournal::Calls(ZEPSandbox::Journal());
    ASSERT_EQ(1u, calls.size()) << ZEPJournal::Describe(calls);
    EXPECT_EQ(std::to_string(stated), calls[0].detail);
    // The same table serves each stated count, since the count must not move the bounds: with 5
    // stated, positions 4 and 5 are still refused, and with 2 stated, position 3 still gives the
    // third item.
    struct Case {
      int position;
      HRESULT code;
      ZEPIValue_var const* item;  // null: an empty handle
    } const cases[] = {{1, S_OK, &_first},          {2, E_FAIL, nullptr},
                       {3, S_OK, &_third},          {4, E_INVALIDARG, nullptr},
                       {5, E_INVALIDARG, nullptr},  {0, E_INVALIDARG, nullptr},
                       {-1, E_INVALIDARG, nullptr}, {INT_MAX, E_INVALIDARG, nullptr}};
    for (Case const& row : cases) {
      SCOPED_TRACE(row.position);
      ZEPIValue_var item = ZEPSandbox::MakeString("poison");
      EXPECT_HR(row.code, items->GetItem(row.position, item));
      EXPECT_TRUE(row.item == nullptr ? item == nullptr : item == *row.item);
    }
    // The text is built from the items themselves: a stated 0 does not shorten it, and INT_MAX
    // does not make it run on.
    EXPECT_EQ("[10, , 30]", Text(list->GetTextValue()));
  }
}

// Unobserved, a walk of a stated count past the items leaves nothing behind;
// observed again, the fetches beyond the items are journaled with their
// position and a fault can still pick one out.
TEST_F(KnowledgeListTest, AWalkPastTheItemsIsJournaledOnlyWhenObserved) {
  // There is one item but a count of 1000, so each position from 2 upwards is beyond the items.
  ZEPIList_var items(ZEPSandbox::MakeList({_first}, 1000));
  ZEPSandbox::ClearJournal();
  // The journal is emptied before it is switched off, so anything found in it after the walk would
  // have come from the 999 fetches.
  ZEPSandbox::SetJournalEnabled(false);
  ZEPIValue_var item;
  for (int position = 2; position <= 1000; ++position) EXPECT_HR(E_INVALIDARG, items->GetItem(position, item));
  ZEPSandbox::SetJournalEnabled(true);
  EXPECT_TRUE(ZEPSandbox::Journal().empty());

  // S_FALSE is a success code that a fetch past the items does not give by itself, so seeing it at
  // 999 proves that the fault answered. Position 998 is fetched first to show that its neighbour
  // is not caught.
  ASSERT_HR(S_OK, ZEPSandbox::InjectFault({"ZEPIList::GetItem", "999", 1, S_FALSE, false}));
  EXPECT_HR(E_INVALIDARG, items->GetItem(998, item));
  EXPECT_HR(S_FALSE, items->GetItem(999, item));
  std::vector<ZEPSandbox::JournalEntry> const calls = ZEPJournal::Calls(ZEPSandbox::Journal());
  ASSERT_EQ(2u, calls.size()) << ZEPJournal::Describe(calls);
  EXPECT_EQ("998", calls[0].argument);
  EXPECT_EQ(std::optional<long>(E_INVALIDARG), calls[0].result);
  EXPECT_EQ("999", calls[1].argument);
  EXPECT_EQ(std::optional<long>(S_FALSE), calls[1].result);

  // Journal off but a fault injected: the position is still matched.
  ZEPSandbox::SetJournalEnabled(false);
  // The position is chosen past the items again: without the fault this fetch would answer
  // E_INVALIDARG, so E_OUTOFMEMORY shows the match works with the journal off.
  ASSERT_HR(S_OK, ZEPSandbox::InjectFault({"ZEPIList::GetItem", "7", 1, E_OUTOFMEMORY, false}));
  EXPECT_HR(E_OUTOFMEMORY, items->GetItem(7, item));
  ZEPSandbox::SetJournalEnabled(true);
}

TEST_F(KnowledgeListTest, ListsNestAndJoinTheirItemsTexts) {
  // An inner list contributes its own whole text, brackets and gap included, and the string item
  // appears without quotes.
  ZEPIValue_var outer = ZEPSandbox::MakeList({_list, ZEPSandbox::MakeString("x"), ZEPSandbox::MakeReal(0.5)});
  EXPECT_EQ("[[10, , 30], x, 0.5]", Text(outer->GetTextValue()));
}

}  // namespace
