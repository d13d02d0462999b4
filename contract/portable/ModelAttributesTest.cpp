// The model-attributes adaptor on any host: typed single-valued writes and
// reads, each write with its event, list replacements and a date at a
// position; refusals the host gives on its own.

#include "ZEPPortableTest.h"

#include "ZEPIPsiModelAttributes.h"
#include "ZEPTime.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ZEPPortable;

class ModelAttributes : public PortableTest {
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

  // One event: the attribute modification, naming the adaptor.
  std::vector<std::string> OneEvent() const { return {std::string("Product ") + kModelAttributes + " 8"}; }

  ZEPBaseUnknown_var part;
  ZEPIPsiModelAttributes_var attributes;
  ZEPBaseUnknown* adaptor = nullptr;
};

// Each typed write stores its value and logs one event naming the adaptor,
// giving back every reference it took.
TEST_F(ModelAttributes, EachSingleValuedWriteIsStoredWithOneEvent) {
  struct Case {
    char const* name;
    std::function<HRESULT(ZEPIPsiModelAttributes&)> write;
    Scalar stored;
  };
  Case const cases[] = {
      {"V_flag", [](ZEPIPsiModelAttributes& a) { return a.SetBooleanSva("V_flag", 1); }, static_cast<unsigned char>(1)},
      {"V_count", [](ZEPIPsiModelAttributes& a) { return a.SetIntegerSva("V_count", -42); }, -42},
      {"V_length", [](ZEPIPsiModelAttributes& a) { return a.SetDoubleSva("V_length", 2.5); }, 2.5},
      {"V_name", [](ZEPIPsiModelAttributes& a) { return a.SetStringSva("V_name", "Bracket-7"); },
       std::string("Bracket-7")},
      {"V_date", [](ZEPIPsiModelAttributes& a) { return a.SetDateSva("V_date", TimeAt(86400)); }, Date{86400}},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.name);
    std::size_t const logged = Host().Events().size();
    EXPECT_EQ(0, ReferencesTakenBy([&] { EXPECT_HR(S_OK, row.write(*attributes)); }));
    EXPECT_EQ(Values({row.stored}), Host().ReadAttribute(part, row.name));
    EXPECT_EQ(OneEvent(), EventsNaming(adaptor, logged));
  }
}

// Each typed read answers the stored value; a value never written is
// S_FALSE, passed on as it came. A read logs nothing.
TEST_F(ModelAttributes, EachSingleValuedReadAnswersTheStoredValue) {
  ASSERT_TRUE(Host().WriteAttribute(part, "V_flag", {static_cast<unsigned char>(1)}));
  ASSERT_TRUE(Host().WriteAttribute(part, "V_count", {-42}));
  ASSERT_TRUE(Host().WriteAttribute(part, "V_length", {2.5}));
  ASSERT_TRUE(Host().WriteAttribute(part, "V_name", {std::string("Bracket-7")}));
  EXPECT_EQ(0, ReferencesTakenBy([&] {
              unsigned char flag = 77;
              EXPECT_HR(S_OK, attributes->GetBooleanSva("V_flag", flag));
              EXPECT_EQ(1, flag);
              int count = 77;
              EXPECT_HR(S_OK, attributes->GetIntegerSva("V_count", count));
              EXPECT_EQ(-42, count);
              double length = 77;
              EXPECT_HR(S_OK, attributes->GetDoubleSva("V_length", length));
              EXPECT_EQ(2.5, length);
              ZEPUnicodeString name("poison");
              EXPECT_HR(S_OK, attributes->GetStringSva("V_name", name));
              EXPECT_STREQ("Bracket-7", name.ConvertToChar());
            }));
  ZEPUnicodeString usage("poison");
  EXPECT_HR(S_FALSE, attributes->GetStringSva("V_usage", usage));
  EXPECT_STREQ("", usage.ConvertToChar());
  EXPECT_TRUE(Host().Events().empty());
}

// The host refuses a name its late type does not declare and a value of
// another kind; the adaptor passes the refusal on, writes nothing and logs
// nothing. An empty name never reaches the host's write.
TEST_F(ModelAttributes, RefusedWriteChangesNothingAndLogsNoEvent) {
  ASSERT_TRUE(Host().WriteAttribute(part, "V_count", {5}));
  ASSERT_TRUE(Host().WriteAttribute(part, "V_name", {std::string("start")}));
  struct Case {
    char const* description;
    std::function<HRESULT()> write;
    HRESULT expected;
  };
  Case const cases[] = {
      {"an undeclared integer", [&] { return attributes->SetIntegerSva("V_undeclared", 3); }, E_INVALIDARG},
      {"an undeclared text", [&] { return attributes->SetStringSva("V_undeclared", "x"); }, E_INVALIDARG},
      {"an undeclared date", [&] { return attributes->SetDateSva("V_undeclared", TimeAt(86400)); }, E_INVALIDARG},
      {"an integer on a text", [&] { return attributes->SetIntegerSva("V_name", 3); }, E_INVALIDARG},
      {"a text on an integer", [&] { return attributes->SetStringSva("V_count", "3"); }, E_INVALIDARG},
      {"an integer on a multi-valued integer", [&] { return attributes->SetIntegerSva("V_counts", 3); }, E_INVALIDARG},
      {"an integer without a name", [&] { return attributes->SetIntegerSva("", 3); }, E_INVALIDARG},
      {"a text without a name", [&] { return attributes->SetStringSva("", "x"); }, E_FAIL},
      {"a list under an undeclared name",
       [&] {
         ZEPRawCollint values;
         values.Append(1);
         return attributes->SetIntegerMva("V_undeclared", values);
       },
       E_INVALIDARG},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    EXPECT_EQ(0, ReferencesTakenBy([&] { EXPECT_HR(row.expected, row.write()); }));
  }
  EXPECT_TRUE(Host().Events().empty());
  EXPECT_EQ(Values({5}), Host().ReadAttribute(part, "V_count"));
  EXPECT_EQ(Values({std::string("start")}), Host().ReadAttribute(part, "V_name"));
  EXPECT_EQ(Values({}), Host().ReadAttribute(part, "V_counts"));
}

// The real setter ignores "V_TreeOrder": nothing written, no event.
TEST_F(ModelAttributes, TreeOrderIsIgnoredByTheRealSetter) {
  ASSERT_TRUE(Host().WriteAttribute(part, "V_TreeOrder", {1.0}));
  EXPECT_HR(S_OK, attributes->SetDoubleSva("V_TreeOrder", 3.0));
  EXPECT_EQ(Values({1.0}), Host().ReadAttribute(part, "V_TreeOrder"));
  EXPECT_TRUE(Host().Events().empty());
}

// A list replaces every old value: the attribute ends with exactly the new
// values in the list's order, with one event.
TEST_F(ModelAttributes, ListReplacementEndsWithExactlyTheNewValues) {
  struct Case {
    char const* name;
    std::vector<Scalar> old;
    std::function<HRESULT(ZEPIPsiModelAttributes&)> replace;
    std::vector<Scalar> after;
  };
  Case const cases[] = {
      {"V_counts",
       {1, 2},
       [](ZEPIPsiModelAttributes& a) {
         ZEPRawCollint values;
         for (int value : {7, 8, 9}) values.Append(value);
         return a.SetIntegerMva("V_counts", values);
       },
       {7, 8, 9}},
      {"V_lengths",
       {0.5, 1.5, 2.5},
       [](ZEPIPsiModelAttributes& a) {
         ZEPRawColldouble values;
         values.Append(3.25);
         return a.SetDoubleMva("V_lengths", values);
       },
       {3.25}},
      {"V_flags",
       {static_cast<unsigned char>(0)},
       [](ZEPIPsiModelAttributes& a) {
         ZEPListValZEPBoolean values;
         values.Append(1);
         values.Append(0);
         return a.SetBooleanMva("V_flags", values);
       },
       {static_cast<unsigned char>(1), static_cast<unsigned char>(0)}},
      {"V_names",
       {std::string("old")},
       [](ZEPIPsiModelAttributes& a) {
         ZEPListValZEPUnicodeString values;
         values.Append("first");
         values.Append("second");
         return a.SetStringMva("V_names", values);
       },
       {std::string("first"), std::string("second")}},
      {"V_counts emptied",
       {1, 2, 3},
       [](ZEPIPsiModelAttributes& a) { return a.SetIntegerMva("V_counts", ZEPRawCollint()); },
       {}},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.name);
    std::string const attribute = std::string(row.name).substr(0, std::string(row.name).find(' '));
    ASSERT_TRUE(Host().WriteAttribute(part, attribute, row.old));
    std::size_t const logged = Host().Events().size();
    EXPECT_EQ(0, ReferencesTakenBy([&] { EXPECT_HR(S_OK, row.replace(*attributes)); }));
    EXPECT_EQ(Values(row.after), Host().ReadAttribute(part, attribute));
    EXPECT_EQ(OneEvent(), EventsNaming(adaptor, logged));
  }
}

// A date at a position among the old ones replaces the date there; the
// position behind the last adds it at the end.
TEST_F(ModelAttributes, DateAtAPositionReplacesTheDateThereOrAddsItAtTheEnd) {
  struct Case {
    int position;
    std::vector<Scalar> after;
  };
  Case const cases[] = {
      {1, {Date{50}, Date{200}, Date{300}}},
      {2, {Date{100}, Date{50}, Date{300}}},
      {3, {Date{100}, Date{200}, Date{50}}},
      {4, {Date{100}, Date{200}, Date{300}, Date{50}}},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.position);
    ASSERT_TRUE(Host().WriteAttribute(part, "V_dates", {Date{100}, Date{200}, Date{300}}));
    std::size_t const logged = Host().Events().size();
    EXPECT_EQ(0,
              ReferencesTakenBy([&] { EXPECT_HR(S_OK, attributes->SetDateMva("V_dates", TimeAt(50), row.position)); }));
    EXPECT_EQ(Values(row.after), Host().ReadAttribute(part, "V_dates"));
    EXPECT_EQ(OneEvent(), EventsNaming(adaptor, logged));
  }
}

// A position the host's collection refuses comes back as the host's code,
// with nothing written and no event.
TEST_F(ModelAttributes, DateAtAPositionTheHostRefusesWritesNothing) {
  ASSERT_TRUE(Host().WriteAttribute(part, "V_dates", {Date{100}, Date{200}}));
  for (int position : {0, 4}) {
    SCOPED_TRACE(position);
    EXPECT_HR(E_INVALIDARG, attributes->SetDateMva("V_dates", TimeAt(50), position));
  }
  EXPECT_EQ(Values({Date{100}, Date{200}}), Host().ReadAttribute(part, "V_dates"));
  EXPECT_TRUE(Host().Events().empty());
}

}  // namespace
