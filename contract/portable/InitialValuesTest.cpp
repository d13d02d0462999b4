// InitialSetValue on any host: a knowledge value of each basic kind, and a
// list of each, become the matching typed write.

#include "ZEPPortableTest.h"

#include "ZEPIInstance.h"
#include "ZEPIList.h"
#include "ZEPIPsiModelAttributes.h"

#include <string>
#include <vector>

namespace {

using namespace ZEPPortable;

class InitialValues : public PortableTest {
 protected:
  void SetUp() override {
    PortableTest::SetUp();
    part = MakePart();
    ASSERT_TRUE(part != nullptr);
    attributes = ZEPIPsiModelAttributes_var(part);
    ASSERT_TRUE(attributes != nullptr);
    adaptor = Host().FindExtension(part, kModelAttributes);
    ASSERT_NE(nullptr, adaptor);
  }

  // `count` events of the attribute modification, naming the adaptor.
  static std::vector<std::string> Modifications(std::size_t count) {
    return std::vector<std::string>(count, std::string("Product ") + kModelAttributes + " 8");
  }

  ZEPBaseUnknown_var part;
  ZEPIPsiModelAttributes_var attributes;
  ZEPBaseUnknown* adaptor = nullptr;
};

// A value of each basic kind, and of a kind of the real or string family,
// is written with the setter of its kind. A string of seconds that the host
// refuses on a date attribute is written as a date.
TEST_F(InitialValues, SingleValueOfEachKindIsWrittenWithItsSetter) {
  struct Case {
    char const* description;
    char const* name;
    ZEPIValue_var value;
    Scalar stored;
  };
  Case const cases[] = {
      {"an integer", "V_count", Host().MakeInteger(5), 5},
      {"a real", "V_length", Host().MakeReal(2.5), 2.5},
      {"a length", "V_length", Host().MakeReal(1.5, "Length"), 1.5},
      {"a string", "V_name", Host().MakeString("Bracket-7"), std::string("Bracket-7")},
      {"an identifier", "V_name", Host().MakeString("ID-7", "Identifier"), std::string("ID-7")},
      {"true", "V_flag", Host().MakeBoolean(1), static_cast<unsigned char>(1)},
      {"false", "V_flag", Host().MakeBoolean(0), static_cast<unsigned char>(0)},
      {"a date", "V_date", Host().MakeDate("86400"), Date{86400}},
      {"a string of seconds on a date", "V_date", Host().MakeString("172800"), Date{172800}},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    ASSERT_TRUE(row.value != nullptr);
    std::size_t const logged = Host().Events().size();
    EXPECT_EQ(0, ReferencesTakenBy([&] { EXPECT_HR(S_OK, attributes->InitialSetValue(row.name, row.value)); }));
    EXPECT_EQ(Values({row.stored}), Host().ReadAttribute(part, row.name));
    EXPECT_EQ(Modifications(1), EventsNaming(adaptor, logged));
  }
}

// Values that no setter takes come back refused, with nothing written and
// no event.
TEST_F(InitialValues, SingleValueNoSetterTakesIsRefusedAndWritesNothing) {
  struct Case {
    char const* description;
    char const* name;
    ZEPIValue_var value;
  };
  Case const cases[] = {
      {"an integer under an undeclared name", "V_undeclared", Host().MakeInteger(5)},
      {"a text that is no number on a date", "V_date", Host().MakeString("tomorrow")},
      {"an identifier of seconds on a date", "V_date", Host().MakeString("86400", "Identifier")},
      {"a date that is no number", "V_date", Host().MakeDate("tomorrow")},
      {"a real on an integer", "V_count", Host().MakeReal(2.5)},
      {"no value", "V_count", ZEPIValue_var()},
      {"an empty name", "", Host().MakeInteger(5)},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    EXPECT_EQ(0, ReferencesTakenBy([&] { EXPECT_HR(E_INVALIDARG, attributes->InitialSetValue(row.name, row.value)); }));
  }
  EXPECT_EQ(Values({}), Host().ReadAttribute(part, "V_date"));
  EXPECT_EQ(Values({}), Host().ReadAttribute(part, "V_count"));
  EXPECT_TRUE(Host().Events().empty());
}

// A uniform list replaces a multi-valued attribute with its items in order,
// in one write and one event; a list of dates is set item by item at the
// items' positions, one event each.
TEST_F(InitialValues, ListOfEachKindReplacesTheMultiValuedAttribute) {
  struct Case {
    char const* description;
    char const* name;
    std::vector<Scalar> old;
    std::vector<ZEPIValue_var> items;
    std::vector<Scalar> after;
    std::size_t events;
  };
  Case const cases[] = {
      {"integers",
       "V_counts",
       {1, 2},
       {Host().MakeInteger(7), Host().MakeInteger(8), Host().MakeInteger(9)},
       {7, 8, 9},
       1},
      {"one integer", "V_counts", {1, 2}, {Host().MakeInteger(7)}, {7}, 1},
      {"a real and a length", "V_lengths", {}, {Host().MakeReal(0.5), Host().MakeReal(1.5, "Length")}, {0.5, 1.5}, 1},
      {"strings",
       "V_names",
       {std::string("old")},
       {Host().MakeString("a"), Host().MakeString("b")},
       {std::string("a"), std::string("b")},
       1},
      {"identifiers",
       "V_names",
       {},
       {Host().MakeString("a", "Identifier"), Host().MakeString("b", "Identifier")},
       {std::string("a"), std::string("b")},
       1},
      {"booleans",
       "V_flags",
       {},
       {Host().MakeBoolean(1), Host().MakeBoolean(0)},
       {static_cast<unsigned char>(1), static_cast<unsigned char>(0)},
       1},
      {"dates over three",
       "V_dates",
       {Date{100}, Date{200}, Date{300}},
       {Host().MakeDate("86400"), Host().MakeDate("172800")},
       {Date{86400}, Date{172800}, Date{300}},
       2},
      {"dates over none",
       "V_dates",
       {},
       {Host().MakeDate("86400"), Host().MakeDate("172800")},
       {Date{86400}, Date{172800}},
       2},
      {"a date that is no number, then a date",
       "V_dates",
       {Date{100}, Date{200}},
       {Host().MakeDate("tomorrow"), Host().MakeDate("86400")},
       {Date{100}, Date{86400}},
       1},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    ASSERT_TRUE(Host().WriteAttribute(part, row.name, row.old));
    ZEPIValue_var list = Host().MakeList(row.items);
    ASSERT_TRUE(list != nullptr);
    std::size_t const logged = Host().Events().size();
    EXPECT_EQ(0, ReferencesTakenBy([&] { EXPECT_HR(S_OK, attributes->InitialSetValue(row.name, list)); }));
    EXPECT_EQ(Values(row.after), Host().ReadAttribute(part, row.name));
    EXPECT_EQ(Modifications(row.events), EventsNaming(adaptor, logged));
  }
}

// A list whose items are not all of one kind writes nothing.
TEST_F(InitialValues, MixedListIsRefusedAndWritesNothing) {
  ASSERT_TRUE(Host().WriteAttribute(part, "V_counts", {1, 2}));
  ZEPIValue_var list = Host().MakeList({Host().MakeInteger(7), Host().MakeReal(8.5)});
  EXPECT_EQ(0, ReferencesTakenBy([&] { EXPECT_HR(E_INVALIDARG, attributes->InitialSetValue("V_counts", list)); }));
  EXPECT_EQ(Values({1, 2}), Host().ReadAttribute(part, "V_counts"));
  EXPECT_TRUE(Host().Events().empty());
}

// An empty list carries no kind: it is recorded on the object's knowledge
// instance under the name, and no attribute is written.
TEST_F(InitialValues, EmptyListIsRecordedOnTheKnowledgeInstance) {
  ASSERT_TRUE(Host().WriteAttribute(part, "V_counts", {1, 2}));
  ZEPIValue_var list = Host().MakeList({});
  EXPECT_EQ(1, ReferencesTakenBy([&] { EXPECT_HR(S_OK, attributes->InitialSetValue("V_counts", list)); }))
      << "the instance keeps one reference on the list";
  EXPECT_EQ(Values({1, 2}), Host().ReadAttribute(part, "V_counts"));
  EXPECT_TRUE(Host().Events().empty());
  ZEPIInstance_var instance(part);
  ASSERT_TRUE(instance != nullptr);
  ZEPIValue_var recorded(instance->GetNamedValue("V_counts"), ZEPAdoptReference());
  ASSERT_TRUE(recorded != nullptr);
  ZEPIList_var recordedList(recorded);
  ASSERT_TRUE(recordedList != nullptr);
  EXPECT_EQ(0, recordedList->GetItemCount());
}

}  // namespace
