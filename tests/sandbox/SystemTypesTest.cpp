// The host's system types at their limits: string lengths, the one-pass
// replacement, the strict number reading, the time range and its text form.

#include "ZEPSandboxTest.h"

#include "ZEPBinary.h"
#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPString.h"
#include "ZEPTime.h"
#include "ZEPUnicodeString.h"

#include <climits>
#include <string>
#include <vector>

namespace {

std::string Text(ZEPUnicodeString const& text) {
  return text.ConvertToChar();
}

// Lengths count characters: bytes for 8-bit text, code points for UTF-8.
TEST(StringLengthTest, CountsCharactersNotBytes) {
  struct Case {
    char const* text;
    int characters;
  };
  Case const cases[] = {
      {"", 0},
      {"PCCMem", 6},
      {"\xC3\xA9t\xC3\xA9", 3},         // "été"
      {"\xE6\x97\xA5\xE6\x9C\xAC", 2},  // two CJK characters
      {"a\xF0\x9F\x98\x80z", 3},        // a character outside the basic plane
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(row.characters, ZEPUnicodeString(row.text).GetLengthInChar());
  }
  EXPECT_EQ(0, ZEPUnicodeString(nullptr).GetLengthInChar());
  EXPECT_EQ(0, ZEPString(nullptr).GetLengthInChar());
  EXPECT_EQ(static_cast<int>(std::string("\xC3\xA9t\xC3\xA9").size()),
            ZEPString("\xC3\xA9t\xC3\xA9").GetLengthInChar());
}

// An 8-bit string built with a length keeps NUL bytes; its C text ends at
// the first one, and equality is byte for byte.
TEST(StringLengthTest, EightBitStringKeepsEmbeddedNulBytes) {
  ZEPString withNul("ab\0cd", 5);
  EXPECT_EQ(5, withNul.GetLengthInChar());
  EXPECT_STREQ("ab", withNul.CastToCharPtr());
  EXPECT_FALSE(withNul == "ab");
  EXPECT_TRUE(withNul == ZEPString("ab\0cd", 5));
  EXPECT_TRUE(ZEPString("x", -1) == "");
  EXPECT_TRUE(ZEPString(nullptr, 4) == nullptr);
  ZEPString moved(static_cast<ZEPString&&>(withNul));
  EXPECT_EQ(5, moved.GetLengthInChar());
  EXPECT_EQ(0, withNul.GetLengthInChar());
}

// Every occurrence is replaced left to right in one pass: what a replacement
// joins is not looked at again, and an empty search replaces nothing.
TEST(ReplaceSubStringTest, ReplacesEveryOccurrenceInOnePass) {
  struct Case {
    char const* text;
    char const* find;
    char const* replacement;
    char const* result;
    int replaced;
  };
  Case const cases[] = {
      {"PCCMemPart", "PCCMem", "", "Part", 1},
      {"OSM_PCCMemPart", "PCCMem", "", "OSM_Part", 1},
      {"PCCOSM_Mem", "OSM_", "", "PCCMem", 1},
      {"aXbXc", "X", "", "abc", 2},
      {"aaaa", "aa", "b", "bb", 2},
      {"aaa", "aa", "b", "ba", 1},
      {"abc", "b", "bb", "abbc", 1},
      {"abc", "", "x", "abc", 0},
      {"abc", "d", "x", "abc", 0},
      {"", "a", "x", "", 0},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9", "e", "ete", 2},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(std::string(row.text) + " / " + row.find);
    ZEPUnicodeString text(row.text);
    EXPECT_EQ(row.replaced, text.ReplaceSubString(row.find, row.replacement));
    EXPECT_EQ(row.result, Text(text));
  }
}

// The string may be its own search text or replacement.
TEST(ReplaceSubStringTest, ArgumentMayBeTheStringItself) {
  ZEPUnicodeString text("abab");
  EXPECT_EQ(1, text.ReplaceSubString(text, ""));
  EXPECT_EQ("", Text(text));
  ZEPUnicodeString doubled("ab");
  EXPECT_EQ(1, doubled.ReplaceSubString("ab", doubled));
  EXPECT_EQ("ab", Text(doubled));
}

// "%I64d" reads one signed 64-bit decimal integer, blanks around it, and
// nothing else; text outside the range fails instead of wrapping.
TEST(ConvertToNumTest, ReadsOneSignedSixtyFourBitInteger) {
  long long const kPoison = 0x5A5A5A5ALL;
  struct Case {
    char const* text;
    int answered;
    long long value;
  };
  Case const cases[] = {
      {"0", 1, 0},
      {"42", 1, 42},
      {"+42", 1, 42},
      {"-42", 1, -42},
      {"-0", 1, 0},
      {"007", 1, 7},
      {"  12\t", 1, 12},
      {"9223372036854775807", 1, LLONG_MAX},
      {"-9223372036854775808", 1, LLONG_MIN},
      {"9223372036854775808", 0, kPoison},
      {"-9223372036854775809", 0, kPoison},
      {"99999999999999999999999", 0, kPoison},
      {"", 0, kPoison},
      {"   ", 0, kPoison},
      {"+", 0, kPoison},
      {"-", 0, kPoison},
      {"+-1", 0, kPoison},
      {"- 1", 0, kPoison},
      {"12a", 0, kPoison},
      {"12 3", 0, kPoison},
      {"1.5", 0, kPoison},
      {"0x10", 0, kPoison},
      {"a12", 0, kPoison},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(std::string("\"") + row.text + "\"");
    long long value = kPoison;
    EXPECT_EQ(row.answered, ZEPUnicodeString(row.text).ConvertToNum(&value, "%I64d"));
    EXPECT_EQ(row.value, value);
  }
}

// "%I64d" is the default and the only format read: any other, even one that
// reads the same integers elsewhere, or no out-value, reads nothing.
TEST(ConvertToNumTest, OnlyTheI64dFormatIsRead) {
  long long value = 5;
  EXPECT_EQ(1, ZEPUnicodeString("18").ConvertToNum(&value));
  EXPECT_EQ(18, value);
  for (char const* format : {"%lld", "%ld", "%i64d", "%d", "%f", "%I64d ", "", static_cast<char const*>(nullptr)}) {
    SCOPED_TRACE(format != nullptr ? format : "null");
    value = 5;
    EXPECT_EQ(0, ZEPUnicodeString("12").ConvertToNum(&value, format));
    EXPECT_EQ(5, value);
  }
  EXPECT_EQ(0, ZEPUnicodeString("12").ConvertToNum(nullptr));
}

// Settime_t accepts 0001-01-01 00:00:00 to 9999-12-31 23:59:59 and leaves the
// time as it was outside; the text form is computed from the calendar.
TEST(TimeTest, RangeAndTextForm) {
  long long const kEarliest = -62135596800LL;
  long long const kLatest = 253402300799LL;
  struct Case {
    long long seconds;
    int answered;
    char const* text;  // of the time afterwards, which starts at 2000-01-01 00:00:00
  };
  Case const cases[] = {
      {0, 1, "1970-01-01 00:00:00"},           {-1, 1, "1969-12-31 23:59:59"},
      {951782400, 1, "2000-02-29 00:00:00"},   {-2203891200LL, 1, "1900-03-01 00:00:00"},
      {1234567890, 1, "2009-02-13 23:31:30"},  {kEarliest, 1, "0001-01-01 00:00:00"},
      {kLatest, 1, "9999-12-31 23:59:59"},     {kEarliest - 1, 0, "2000-01-01 00:00:00"},
      {kLatest + 1, 0, "2000-01-01 00:00:00"}, {LLONG_MIN, 0, "2000-01-01 00:00:00"},
      {LLONG_MAX, 0, "2000-01-01 00:00:00"},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.seconds);
    ZEPTime time;
    ASSERT_EQ(1, time.Settime_t(946684800));
    EXPECT_EQ(row.answered, time.Settime_t(row.seconds));
    EXPECT_EQ(row.answered == 1 ? row.seconds : 946684800, time.Gettime_t());
    EXPECT_EQ(row.text, Text(time.ConvertToString()));
  }
  EXPECT_EQ("1970-01-01 00:00:00", Text(ZEPTime().ConvertToString()));
  EXPECT_TRUE(ZEPTime() == ZEPTime());
}

// A binary holds its bytes; a null source or a size below 1 is empty.
TEST(BinaryTest, HoldsItsBytesOrNothing) {
  unsigned char const bytes[] = {0, 1, 255};
  ZEPBinary binary(bytes, 3);
  ASSERT_EQ(3, binary.GetSize());
  EXPECT_EQ(255, binary.GetData()[2]);
  ZEPBinary copy(binary);
  EXPECT_EQ(3, copy.GetSize());
  EXPECT_NE(binary.GetData(), copy.GetData());
  for (ZEPBinary const& empty : {ZEPBinary(), ZEPBinary(nullptr, 3), ZEPBinary(bytes, 0), ZEPBinary(bytes, -2)}) {
    EXPECT_EQ(0, empty.GetSize());
    EXPECT_EQ(nullptr, empty.GetData());
  }
}

class StringLifetimeTest : public ZEPSandboxTest {
 protected:
  ~StringLifetimeTest() override { ZEPSandbox::JournalStringLifetimes(false); }
};

// While asked for, string constructors and destructors are journaled with
// their text; an issued key shows as its label, never as the key.
TEST_F(StringLifetimeTest, LifetimesAreJournaledWithTheirText) {
  ZEPUnicodeString key = ZEPPLMClientCoreKeyCreation();
  std::string keyLabel = ZEPSandbox::KeyLabel(key);
  ASSERT_NE("unknown key", keyLabel);
  { ZEPString notJournaled("off"); }
  ZEPSandbox::ClearJournal();
  ZEPSandbox::JournalStringLifetimes(true);
  {
    ZEPUnicodeString text("abc");
    ZEPString name("V_name");
    ZEPUnicodeString keyCopy(key);
  }
  ZEPSandbox::JournalStringLifetimes(false);
  { ZEPUnicodeString notJournaled("off again"); }
  std::vector<std::string> expected = {
      "ZEPUnicodeString::ZEPUnicodeString(abc)",
      "ZEPString::ZEPString(V_name)",
      "ZEPUnicodeString::ZEPUnicodeString(" + keyLabel + ")",
      "ZEPUnicodeString::~ZEPUnicodeString(" + keyLabel + ")",
      "ZEPString::~ZEPString(V_name)",
      "ZEPUnicodeString::~ZEPUnicodeString(abc)",
  };
  EXPECT_EQ(expected, ZEPJournal::Steps(ZEPSandbox::Journal()));
  std::string keyText = key.ConvertToChar();
  for (ZEPSandbox::JournalEntry const& entry : ZEPSandbox::Journal()) {
    EXPECT_EQ(std::string::npos, entry.argument.find(keyText)) << entry.operation;
  }
}

}  // namespace
