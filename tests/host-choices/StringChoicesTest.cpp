// The library on a host string that replaces every occurrence or only the
// first, and that reads a date's seconds from the whole text or from the
// number it begins with.

#include "HostChoicesTestSupport.h"

#include "ZEPGlobalFunctions.h"
#include "ZEPITypeDictionary.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace HostChoicesTest;
using Replacement = Choices::Replacement;
using NumberText = Choices::NumberText;
using ZEPSandbox::DateValue;

std::vector<std::string> TypeNames(ZEPListValZEPIType_var const& types) {
  std::vector<std::string> names;
  for (int position = 1; position <= types.Size(); ++position) {
    names.push_back(!types[position] ? "<empty>" : types[position]->GetTypeName().ConvertToChar());
  }
  return names;
}

ZEPIType_var ProductType(std::string const& name) {
  ZEPIType_var type;
  ZEPITypeDictionary_var dictionary = ZEPGlobalFunctions::GetTypeDictionary();
  if (!!dictionary) dictionary->FindTypeByName(name.c_str(), type);
  return type;
}

// ---------------------------------------------------------------- the supported type

// What the two removals leave of a late type under each replacement: the
// name looked up (empty: none, E_FAIL) and whether the type dictionary,
// which knows "Bracket" alone, finds it.
struct TypeNameCase {
  char const* lateType;
  char const* everyLookup;
  char const* firstLookup;
};

TypeNameCase const kTypeNameCases[] = {
    // One occurrence of each part: both replacements strip it alike.
    {"PCCMemBracket", "Bracket", "Bracket"},
    {"OSM_PCCMemBracket", "Bracket", "Bracket"},
    // A second "PCCMem" survives a first-only replacement and is looked up.
    {"PCCMemOSM_PCCMemBracket", "Bracket", "PCCMemBracket"},
    {"OSM_OSM_Bracket", "Bracket", "OSM_Bracket"},
    {"PCCMemBracketPCCMem", "Bracket", "BracketPCCMem"},
    // A name that every-occurrence leaves empty is never looked up; the
    // first-only leftover is.
    {"PCCMemPCCMem", "", "PCCMem"},
    {"PCCMemOSM_OSM_", "", "OSM_"},
    // What the second removal joins is not removed again, either way.
    {"PCCOSM_MemBracket", "PCCMemBracket", "PCCMemBracket"},
};

void PrintTo(TypeNameCase const& row, std::ostream* out) {
  *out << row.lateType;
}

class SupportedTypeUnderReplacement : public Fixture, public ::testing::WithParamInterface<TypeNameCase> {};

// The late type name, stripped of "PCCMem" and then "OSM_" by the host's own
// ReplaceSubString, is what the dictionary is asked for; the lookup's answer
// is the result, and only a found type joins the caller's list, behind what
// it held.
TEST_P(SupportedTypeUnderReplacement, LooksUpWhatTheReplacementsLeave) {
  TypeNameCase const& row = GetParam();
  ASSERT_HR(S_OK, ZEPSandbox::DefineProductType("Bracket"));
  ASSERT_HR(S_OK, ZEPSandbox::DefineProductType("Bolt"));
  DefinePart(row.lateType);
  for (Replacement replacement : {Replacement::EveryOccurrence, Replacement::FirstOccurrence}) {
    Choices const choices = Replacing(replacement);
    SCOPED_TRACE(Describe(choices));
    ZEPSandbox::SetHostChoices(choices);
    ZEPBaseUnknown_var part = MakePart(row.lateType, false, true);
    auto* adapter = Find<ZEPPrdInstanceExtensionAdapter>(part, kInstanceExtension);
    ASSERT_NE(nullptr, adapter);
    ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
    ZEPListValZEPIType_var types;
    types.Append(ProductType("Bolt"));
    ZEPSandbox::ClearJournal();

    HRESULT const hr = adapter->ListSupportedTypes(types);
    std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();

    std::string const lookedUp = replacement == Replacement::EveryOccurrence ? row.everyLookup : row.firstLookup;
    std::vector<std::string> steps = {"ZEPGlobalFunctions::GetTypeDictionary", "ZEPBaseUnknown::GetImpl",
                                      "ZEPBaseUnknown::IsA"};
    std::vector<std::string> listed = {"Bolt"};
    if (lookedUp.empty()) {
      EXPECT_HR(E_FAIL, hr);
    } else if (lookedUp == "Bracket") {
      EXPECT_HR(S_OK, hr);
      listed.push_back("Bracket");
    } else {
      EXPECT_HR(S_FALSE, hr);
    }
    if (!lookedUp.empty()) steps.push_back("ZEPITypeDictionary::FindTypeByName(" + lookedUp + ")");
    EXPECT_EQ(listed, TypeNames(types));
    EXPECT_EQ(steps, ZEPJournal::Steps(ZEPJournal::Calls(journal))) << ZEPJournal::Describe(journal);
    types = ZEPListValZEPIType_var();
    ZEPExpectBalancedSince(mark);
  }
}

INSTANTIATE_TEST_SUITE_P(LateTypes, SupportedTypeUnderReplacement, ::testing::ValuesIn(kTypeNameCases),
                         [](::testing::TestParamInfo<TypeNameCase> const& info) {
                           std::string name = info.param.lateType;
                           for (char& c : name) {
                             if (c == '_') c = 'U';
                           }
                           return name;
                         });

// ---------------------------------------------------------------- dates read from text

// A text that the string setter refuses goes the date path through
// ConvertToNum: under the whole-text reading only a number with blanks
// around it is seconds; under the leading-number reading whatever follows
// the number is left unread, and a real or an exponent is cut at its first
// non-digit. Out of range fails under both, as does a time the host cannot
// make.
struct DateTextCase {
  char const* text;
  bool wholeReads;    // whole text: set as a date
  bool leadingReads;  // leading number: set as a date
  long long seconds;  // the date set, when it is
};

DateTextCase const kDateTextCases[] = {
    {"86400", true, true, 86400},
    {" 86400 ", true, true, 86400},
    {"86400abc", false, true, 86400},
    {"86400 seconds", false, true, 86400},
    {"  -3600h", false, true, -3600},
    {"+60s", false, true, 60},
    {"86400.9", false, true, 86400},
    {"1e5", false, true, 1},
    {"abc86400", false, false, 0},
    {"", false, false, 0},
    {"-", false, false, 0},
    {"+x1", false, false, 0},
    {"9223372036854775808x", false, false, 0},
    {"253402300800abc", false, false, 0},  // the year 10000: read, but no time the host knows
};

void PrintTo(DateTextCase const& row, std::ostream* out) {
  *out << '"' << row.text << '"';
}

class DateTextUnderReading : public Fixture, public ::testing::WithParamInterface<DateTextCase> {};

// Through InitialSetValue, as a string value the date attribute refuses
// (the string setter answers E_INVALIDARG, then the date path) and as a date
// value (straight to the date path): either the date is set with one event,
// or E_INVALIDARG with nothing set and no event.
TEST_P(DateTextUnderReading, SetsTheDateOnlyWhenTheTextReads) {
  DateTextCase const& row = GetParam();
  DefinePart();
  for (NumberText reading : {NumberText::WholeText, NumberText::LeadingNumber}) {
    Choices const choices = Reading(reading);
    bool const reads = reading == NumberText::WholeText ? row.wholeReads : row.leadingReads;
    for (bool dateTyped : {false, true}) {
      SCOPED_TRACE(Describe(choices) + (dateTyped ? ", a date value" : ", a string value"));
      ZEPSandbox::SetHostChoices(choices);
      ZEPBaseUnknown_var part = MakePart("Part", false);
      auto* attributes = Find<ZEPEPsiModelAttributesPsiAdaptor2>(part, kModelAttributes);
      ASSERT_NE(nullptr, attributes);
      ZEPIValue_var value = dateTyped ? ZEPSandbox::MakeDate(row.text) : ZEPSandbox::MakeString(row.text);
      std::size_t const events = ZEPSandbox::EventCount();
      ZEPSandbox::ClearJournal();

      EXPECT_HR(reads ? S_OK : E_INVALIDARG, attributes->InitialSetValue("V_due", value));

      std::vector<ZEPSandboxTesting::AttributeValue> expected;
      if (reads) expected.push_back(DateValue{row.seconds});
      EXPECT_EQ(expected, ZEPSandboxTesting::AttributeValues(part, "V_due"));
      EXPECT_EQ(events + (reads ? 1 : 0), ZEPSandbox::EventCount());
      std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
      EXPECT_EQ(dateTyped ? 0 : 1, ZEPJournal::Count(journal, "ZEPPLMClientCoreAttrMgr::SetString"))
          << ZEPJournal::Describe(journal);
      EXPECT_EQ(reads ? 1 : 0, ZEPJournal::Count(journal, "ZEPPLMClientCoreAttrMgr::SetDate"))
          << ZEPJournal::Describe(journal);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, DateTextUnderReading, ::testing::ValuesIn(kDateTextCases),
                         [](::testing::TestParamInfo<DateTextCase> const& info) {
                           std::string name = "text" + std::to_string(info.index) + "_";
                           for (char c : std::string(info.param.text)) {
                             name +=
                                 (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ? c : 'x';
                           }
                           return name;
                         });

class DateListTest : public Fixture {};

// A list of dates is set item by item: an item that does not read is
// skipped and leaves the old date at its position, while the call answers
// the last write's success; the leading-number reading writes it.
TEST_F(DateListTest, SkipsWhatDoesNotRead) {
  DefinePart();
  struct Case {
    NumberText reading;
    std::vector<ZEPSandboxTesting::AttributeValue> dates;
    int writes;
  };
  Case const cases[] = {
      {NumberText::WholeText, {DateValue{60}, DateValue{7}, DateValue{180}}, 2},
      {NumberText::LeadingNumber, {DateValue{60}, DateValue{120}, DateValue{180}}, 3},
  };
  for (Case const& row : cases) {
    Choices const choices = Reading(row.reading);
    SCOPED_TRACE(Describe(choices));
    ZEPSandbox::SetHostChoices(choices);
    ZEPBaseUnknown_var part = MakePart("Part", false);
    ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_dues", {DateValue{5}, DateValue{7}, DateValue{9}}));
    auto* attributes = Find<ZEPEPsiModelAttributesPsiAdaptor2>(part, kModelAttributes);
    ZEPIValue_var list =
        ZEPSandbox::MakeList({ZEPSandbox::MakeDate("60"), ZEPSandbox::MakeDate("120 s"), ZEPSandbox::MakeDate("180")});
    ZEPSandbox::ClearJournal();

    EXPECT_HR(S_OK, attributes->InitialSetValue("V_dues", list));

    EXPECT_EQ(row.dates, ZEPSandboxTesting::AttributeValues(part, "V_dues"));
    EXPECT_EQ(row.writes, ZEPJournal::Count(ZEPSandbox::Journal(), "ZEPPLMClientCoreAttrCollection::InsertDate"));
  }
}

}  // namespace
