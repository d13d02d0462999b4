// The system types: the two strings, the number conversion and the time, as
// far as the library relies on them.

#include "ZEPContractTest.h"

#include "ZEPString.h"
#include "ZEPTime.h"
#include "ZEPUnicodeString.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// Attribute names: made from text, copied and compared byte for byte.
TEST_F(SystemTypes, StringHoldsItsTextLengthAndEquality) {
  struct Case {
    char const* description;
    ZEPString made;
    char const* text;
  };
  Case const cases[] = {
      {"default", ZEPString(), ""},
      {"from text", ZEPString("V_name"), "V_name"},
      {"from a null text", ZEPString(static_cast<char const*>(nullptr)), ""},
      {"from the first bytes", ZEPString("V_name_and_more", 6), "V_name"},
      {"from an empty text", ZEPString(""), ""},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    ASSERT_NE(nullptr, row.made.CastToCharPtr());
    EXPECT_STREQ(row.text, row.made.CastToCharPtr());
    EXPECT_STREQ(row.text, static_cast<char const*>(row.made));
    EXPECT_EQ(static_cast<int>(std::string(row.text).size()), row.made.GetLengthInChar());
    EXPECT_TRUE(row.made == row.text);
    EXPECT_FALSE(row.made != row.text);
    EXPECT_FALSE(row.made == "V_other");
    EXPECT_TRUE(row.made != "V_other");
    ZEPString copy(row.made);
    EXPECT_TRUE(copy == row.made);
    ZEPString assigned("V_other");
    assigned = row.made;
    EXPECT_TRUE(assigned == row.made);
    ZEPString moved(std::move(copy));
    EXPECT_TRUE(moved == row.made);
  }
  EXPECT_TRUE(ZEPString(static_cast<char const*>(nullptr)) == static_cast<char const*>(nullptr));
  EXPECT_TRUE(ZEPString("V_name") != ZEPString("V_nam"));
}

// Texts handed to and from the host: their length is in characters, not
// bytes, and their char form is never null.
TEST_F(SystemTypes, UnicodeStringHoldsItsTextLengthInCharactersAndEquality) {
  struct Case {
    char const* description;
    ZEPUnicodeString made;
    char const* text;
    int characters;
  };
  Case const cases[] = {
      {"default", ZEPUnicodeString(), "", 0},
      {"from a null text", ZEPUnicodeString(static_cast<char const*>(nullptr)), "", 0},
      {"ASCII", ZEPUnicodeString("Bracket"), "Bracket", 7},
      {"two-byte characters",
       ZEPUnicodeString("Gr\xC3\xBC\xC3\x9F"
                        "e"),
       "Gr\xC3\xBC\xC3\x9F"
       "e",
       5},
      {"a three-byte character",
       ZEPUnicodeString("\xE2\x82\xAC"
                        "5"),
       "\xE2\x82\xAC"
       "5",
       2},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    ASSERT_NE(nullptr, row.made.ConvertToChar());
    EXPECT_STREQ(row.text, row.made.ConvertToChar());
    EXPECT_EQ(row.characters, row.made.GetLengthInChar());
    EXPECT_TRUE(row.made == row.text);
    EXPECT_FALSE(row.made != row.text);
    EXPECT_TRUE(row.made != "Other");
    ZEPUnicodeString copy(row.made);
    EXPECT_TRUE(copy == row.made);
    EXPECT_FALSE(copy != row.made);
    ZEPUnicodeString assigned("Other");
    assigned = row.made;
    EXPECT_TRUE(assigned == row.made);
    ZEPUnicodeString moved(std::move(copy));
    EXPECT_TRUE(moved == row.made);
    EXPECT_TRUE(moved != ZEPUnicodeString("Other"));
  }
}

// The late type's parts are taken out with an empty replacement. A host may
// replace every occurrence or the first only; the first one always goes, and
// the answer counts what was replaced.
TEST_F(SystemTypes, ReplaceSubStringReplacesTheFirstOccurrenceAndCountsIt) {
  struct Case {
    char const* text;
    char const* find;
    char const* replacement;
    // What the text may become, each with the count answered.
    std::vector<std::pair<char const*, int>> outcomes;
  };
  Case const cases[] = {
      {"PCCMemBracket", "PCCMem", "", {{"Bracket", 1}}},
      {"OSM_Bracket", "OSM_", "", {{"Bracket", 1}}},
      {"BracketPCCMem", "PCCMem", "", {{"Bracket", 1}}},
      {"PCCOSM_Mem", "OSM_", "", {{"PCCMem", 1}}},
      {"Bracket", "PCCMem", "", {{"Bracket", 0}}},
      {"PCCMem", "PCCMem", "", {{"", 1}}},
      {"a-b", "-", "+", {{"a+b", 1}}},
      {"XaXb", "X", "", {{"aXb", 1}, {"ab", 2}}},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(std::string(row.text) + " without " + row.find);
    ZEPUnicodeString text(row.text);
    int const count = text.ReplaceSubString(ZEPUnicodeString(row.find), ZEPUnicodeString(row.replacement));
    bool known = false;
    for (auto const& outcome : row.outcomes) {
      if (text == outcome.first && count == outcome.second) known = true;
    }
    EXPECT_TRUE(known) << "became \"" << text.ConvertToChar() << "\", answered " << count;
  }
}

// A date's text is a count of seconds: a plain decimal is read, a text that
// does not begin with a number is refused with the value left as it was.
TEST_F(SystemTypes, ConvertToNumReadsAPlainDecimalAndRefusesWhatIsNoNumber) {
  struct Read {
    char const* text;
    long long value;
  };
  Read const reads[] = {{"86400", 86400}, {"-5", -5}, {"0", 0}, {"253402300799", 253402300799LL}};
  for (Read const& row : reads) {
    SCOPED_TRACE(row.text);
    long long value = 77;
    EXPECT_EQ(1, ZEPUnicodeString(row.text).ConvertToNum(&value, "%I64d"));
    EXPECT_EQ(row.value, value);
  }
  for (char const* text : {"abc", "", "x86400"}) {
    SCOPED_TRACE(std::string("\"") + text + "\"");
    long long value = 77;
    EXPECT_EQ(0, ZEPUnicodeString(text).ConvertToNum(&value, "%I64d"));
    EXPECT_EQ(77, value);
  }
}

// A date is set from seconds since 1970 and reads them back, from the epoch
// to the last second of 9999.
TEST_F(SystemTypes, TimeKeepsTheSecondsItIsSetTo) {
  EXPECT_EQ(0, ZEPTime().Gettime_t());
  for (long long seconds : {0LL, 86400LL, 253402300799LL}) {
    SCOPED_TRACE(seconds);
    ZEPTime time;
    EXPECT_EQ(1, time.Settime_t(seconds));
    EXPECT_EQ(seconds, time.Gettime_t());
    ZEPTime copy(time);
    EXPECT_EQ(seconds, copy.Gettime_t());
  }
}

}  // namespace
