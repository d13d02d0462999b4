// The kit's readers and matchers: which records they take, which they refuse
// and how they explain a mismatch; the printers that failure messages use.

#include "ZEPSandboxExtension.h"
#include "ZEPSandboxMatchers.h"
#include "ZEPSandboxTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using namespace ZEPSandboxTesting;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Matcher;
using ::testing::Not;

// Whether `matcher` takes `value`, and what it says about it.
template <class T>
std::pair<bool, std::string> Verdict(Matcher<T> const& matcher, std::decay_t<T> const& value) {
  ::testing::StringMatchResultListener listener;
  // T is deduced from the matcher alone, because std::decay_t<T> is a non-deduced context. That
  // lets a caller pass a braced list for the record, as several rows below do, and lets T be a
  // reference type while value stays a plain const reference. The match writes its reasons into
  // the listener as it runs.
  bool const matches = matcher.MatchAndExplain(value, &listener);
  // The text is read after the match has run, since the listener holds nothing before that. str()
  // returns a copy, so the pair outlives the listener.
  return {matches, listener.str()};
}

class ZEPSandboxMatchersTest : public ZEPSandboxTest {};

// The steps are the calls without AddRef and Release, each with its argument
// in parentheses when it carries one, in the journal's order.
TEST_F(ZEPSandboxMatchersTest, JournalStepsAreTheCallsInOrder) {
  // Five entries go in and three steps come out. The AddRef and Release entries sit between the
  // others, so a reader that dropped them but disturbed the order of the rest would be caught too.
  std::vector<ZEPSandbox::JournalEntry> const journal = {
      {"ZEPBaseUnknown::QueryInterface", "Part#1", "ZEPIPLMClientCoreSpecializedEntity", "", S_OK},
      {"ZEPBaseUnknown::AddRef", "Part#1", "", "2", std::nullopt},
      {"ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr", "Part#1", "", "", std::nullopt},
      {"ZEPBaseUnknown::Release", "Part#1", "", "1", std::nullopt},
      {"ZEPPLMClientCoreAttrMgr::SetInteger", "Part#1", "V_count", "3", S_OK},
  };
  // ElementsAre also fixes the number of steps, so an AddRef or Release that slipped through would
  // fail here. The write's detail, 3, is not part of its step: only the operation and the argument
  // V_count are.
  EXPECT_THAT(JournalSteps(journal), ElementsAre("ZEPBaseUnknown::QueryInterface(ZEPIPLMClientCoreSpecializedEntity)",
                                                 "ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr",
                                                 "ZEPPLMClientCoreAttrMgr::SetInteger(V_count)"));

  // The reader without a journal reads the sandbox's.
  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {}));
  ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("Part", {});
  // Cleared after the component is made, so that what its creation recorded cannot show up in the
  // two exact lists below.
  ZEPSandbox::ClearJournal();
  // This is the one call the journal is expected to show. Another sandbox call added between here
  // and the expectations may add a step and break them.
  ZEPBaseUnknown* implementation = part->GetImpl(0);
  // The implementation carries the same label as the part it was reached from, so journal entries
  // made through either pointer name the same object.
  EXPECT_EQ(ZEPSandbox::LabelOf(part), ZEPSandbox::LabelOf(implementation));
  EXPECT_THAT(JournalSteps(), ElementsAre("ZEPBaseUnknown::GetImpl"));
  // JournalCalls hands back whole entries, which the record matchers can inspect field by field,
  // where JournalSteps hands back text.
  EXPECT_THAT(JournalCalls(), ElementsAre(IsCall("ZEPBaseUnknown::GetImpl")));
}

// Each field that a record matcher names must agree; a record that differs
// in one of them is refused and the field is named.
TEST_F(ZEPSandboxMatchersTest, RecordMatchersCheckEveryFieldTheyName) {
  // The write answers S_FALSE, a success code with the value 1, so that the rows for AnsweredWith
  // can tell a comparison of codes from a mere test for success.
  ZEPSandbox::JournalEntry const write{"ZEPPLMClientCoreAttrMgr::SetInteger", "Part#1", "V_count", "3", S_FALSE};
  // Names the operation, argument and detail, but neither the object nor the answer: the write is
  // accepted although its S_FALSE is mentioned nowhere here. Each refused row for this matcher
  // changes one of the three named fields.
  Matcher<ZEPSandbox::JournalEntry const&> const exactWrite =
      IsCall("ZEPPLMClientCoreAttrMgr::SetInteger", "V_count", "3");
  // IsEvent can be called with or without the object's id. The calls with three arguments leave it
  // out, so only the category, object type and action can decide those rows.
  ZEPSandbox::Event const event{"Product", "Part", "Part#1", 8};
  ZEPSandbox::TraceLine const line{"ZEPPsiPCCServices::GetBaseEntity", "no base entity: E_FAIL"};
  ZEPSandbox::ExtensionCall const record{"Part#1/Quantities", "SetIntegerSva(V_count, 3)"};
  // The verdicts are computed while this table is initialised, before the loop starts. Each row
  // owns its verdict, so the matchers and records made inside a row may be temporaries.
  struct {
    char const* name;
    std::pair<bool, std::string> verdict;
    // For codes the expected result depends on the literal's type. 0x80070057 is an unsigned int
    // and is read as the 32-bit code E_INVALIDARG, which is -2147024809 as a signed number.
    // 0x80070057L is the positive long 2147942487, a different code. Likewise 0x100000000L ends in
    // 32 zero bits, as S_OK does, but is refused because codes are compared whole.
    bool matches;
    char const* explanation;  // a part of it
  } const cases[] = {
      {"the write", Verdict(exactWrite, write), true, ""},
      {"another operation", Verdict(exactWrite, {"ZEPPLMClientCoreAttrMgr::SetReal", "Part#1", "V_count", "3", S_OK}),
       false, "field `operation`"},
      {"another attribute", Verdict(exactWrite, {write.operation, "Part#1", "V_counts", "3", S_OK}), false,
       "field `argument`"},
      {"another value", Verdict(exactWrite, {write.operation, "Part#1", "V_count", "4", S_OK}), false,
       "field `detail`"},
      {"the write's answer", Verdict(Matcher<ZEPSandbox::JournalEntry const&>(AnsweredWith(S_FALSE)), write), true,
       "which answered S_FALSE 0x00000001"},
      {"S_FALSE is not S_OK", Verdict(Matcher<ZEPSandbox::JournalEntry const&>(AnsweredWith(S_OK)), write), false,
       "which answered S_FALSE"},
      {"a wide code is not its low half",
       Verdict(Matcher<ZEPSandbox::JournalEntry const&>(AnsweredWith(S_OK)),
               ZEPSandbox::JournalEntry{"x", "", "", "", 0x100000000L}),
       false, "0x0000000100000000"},
      {"no answer", Verdict(Matcher<ZEPSandbox::JournalEntry const&>(AnsweredWith(S_OK)), {"x", "", "", "", {}}), false,
       "which answered no code"},
      {"a code written by its digits",
       Verdict(Matcher<ZEPSandbox::JournalEntry const&>(AnsweredWith(0x80070057)), {"x", "", "", "", E_INVALIDARG}),
       true, "which answered E_INVALIDARG"},
      {"a wide long is not the code it ends in",
       Verdict(Matcher<ZEPSandbox::JournalEntry const&>(AnsweredWith(0x80070057L)), {"x", "", "", "", E_INVALIDARG}),
       false, "which answered E_INVALIDARG"},
      {"the event", Verdict(IsEvent("Product", "Part", "Part#1", 8), event), true, ""},
      {"another category", Verdict(IsEvent("Tooling", "Part", 8), event), false, "field `category`"},
      {"another object type", Verdict(IsEvent("Product", "Tool", 8), event), false, "field `objectType`"},
      {"another object", Verdict(IsEvent("Product", "Part", "Part#2", 8), event), false, "field `objectId`"},
      {"another action", Verdict(IsEvent("Product", "Part", 7), event), false, "field `action`"},
      {"the line", Verdict(IsTraceLine("ZEPPsiPCCServices::GetBaseEntity", HasSubstr("E_FAIL")), line), true, ""},
      {"another heading", Verdict(IsTraceLine("ZEPPsiPCCServices::Other", line.text), line), false, "field `heading`"},
      {"another text", Verdict(IsTraceLine(line.heading, HasSubstr("E_NOINTERFACE")), line), false, "field `text`"},
      {"the record", Verdict(IsExtensionCall("Part#1/Quantities", "SetIntegerSva(V_count, 3)"), record), true, ""},
      {"another extension", Verdict(IsExtensionCall("Part#2/Quantities", record.call), record), false,
       "field `extension`"},
      {"another call", Verdict(IsExtensionCall(record.extension, "SetIntegerSva(V_count, 4)"), record), false,
       "field `call`"},
  };
  for (auto const& row : cases) {
    // Adds the row's name to a failure below, which would otherwise point at the same line for
    // every row.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.matches, row.verdict.first);
    // Only a part of the explanation is compared, so a row pins the field or code it is about and
    // leaves the surrounding wording free.
    EXPECT_THAT(row.verdict.second, HasSubstr(row.explanation));
  }
}

// An extension with nothing of its own, to record calls under its label.
class Recorder : public ZEPBaseUnknown {};

// An extension's calls are its own records, in the order it made them.
TEST_F(ZEPSandboxMatchersTest, ExtensionCallsOfOneExtension) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {}));
  // Both extensions are of the same class, so their records can be told apart only by the
  // extension that made them, not by its type.
  ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent(
      "Part", {ZEPSandbox::MakeExtension<Recorder>("First"), ZEPSandbox::MakeExtension<Recorder>("Second")});
  // These plain pointers are not released here; the handle `part` keeps the component while they
  // are used.
  ZEPBaseUnknown* first = ZEPSandbox::FindExtension(part, "First");
  ZEPBaseUnknown* second = ZEPSandbox::FindExtension(part, "Second");
  // The calls of the two extensions are interleaved: first, second, first. A reader that stopped
  // at the first record of another extension would lose "C".
  ZEPSandbox::RecordExtensionCall(first, "A(1)");
  ZEPSandbox::RecordExtensionCall(second, "B");
  ZEPSandbox::RecordExtensionCall(first, "C");

  // The reader for one extension gives the call texts without the label, while ExtensionCalls
  // below gives the records of both, in the order they were made.
  EXPECT_THAT(ExtensionCallsOf(first), ElementsAre("A(1)", "C"));
  EXPECT_THAT(ExtensionCallsOf(second), ElementsAre("B"));
  EXPECT_THAT(ZEPSandbox::ExtensionCalls(), ElementsAre(IsExtensionCall(ZEPSandbox::LabelOf(first), "A(1)"),
                                                        IsExtensionCall(ZEPSandbox::LabelOf(second), "B"),
                                                        IsExtensionCall(ZEPSandbox::LabelOf(first), "C")));
}

// An attribute holds exactly the values given, in position order: numbers
// by value whatever their kind, any other value only as one of its kind, a
// mismatch of kinds named in the explanation; an undeclared name is a
// mismatch that says so, and the reader fails the test.
TEST_F(ZEPSandboxMatchersTest, AttributesHoldExactlyTheValuesOfTheirKind) {
  using Kind = ZEPSandbox::AttributeKind;
  // V_names is the only attribute declared with true and the only one written with two values.
  // V_date is declared but never written, which gives the table its unset attribute; V_none is not
  // declared at all.
  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {{"V_count", Kind::Integer, false},
                                                      {"V_flag", Kind::Boolean, false},
                                                      {"V_length", Kind::Real, false},
                                                      {"V_names", Kind::String, true},
                                                      {"V_date", Kind::Date, false},
                                                      {"V_mass", Kind::Real, false},
                                                      {"V_when", Kind::Date, false},
                                                      {"V_code", Kind::String, false}}));
  ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("Part", {});
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_count", {3}));
  // The cast gives the value a type of its own. A plain 1 would be an int, as in the write to
  // V_count above.
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_flag", {static_cast<unsigned char>(1)}));
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_length", {2.5}));
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_names", {std::string("a"), std::string("b")}));
  // Zero is equal as an integer and as a real, so this value serves both the row that matches it
  // with 0 and the one that checks it is still shown as 0.0.
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_mass", {0.0}));
  // The same number as in the row that expects the integer 86400, so only the difference in kind
  // can make that row fail. V_code below holds the text "3" for the same reason.
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_when", {ZEPSandbox::DateValue{86400}}));
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_code", {std::string("3")}));
  // Unlike the verdicts of the record test, these matchers are only stored here and run in the
  // loop, after all the attributes have been written.
  struct {
    char const* name;
    // One matcher type holds every row, whatever the number and types of the values given to
    // HoldsAttribute. It takes a pointer to a const object, so matching needs no write access.
    Matcher<ZEPBaseUnknown const* const&> matcher;
    // Integers and reals meet by number: 3.0 matches the integer 3, while 2 does not match the
    // real 2.5. Booleans, strings and dates match only their own kind, so 1 does not match true.
    bool matches;
    char const* explanation;
  } const cases[] = {
      {"the integer", HoldsAttribute("V_count", 3), true, "which is Part#"},
      {"another integer", HoldsAttribute("V_count", 4), false,
       "whose V_count holds { 3 (integer) }, whose element #0 doesn't match"},
      {"a real of the integer's number", HoldsAttribute("V_count", 3.0), true, ""},
      {"a real of another number", HoldsAttribute("V_count", 3.5), false, "whose V_count holds { 3 (integer) }"},
      {"the boolean", HoldsAttribute("V_flag", true), true, "{ true (boolean) }"},
      {"an integer is not a boolean", HoldsAttribute("V_flag", 1), false,
       "; V_flag holds boolean values, and 1 is an integer, which is equal to no value of another kind"},
      {"the real", HoldsAttribute("V_length", 2.5), true, ""},
      {"an integer of the real's number", HoldsAttribute("V_mass", 0), true, ""},
      {"an integer of another number", HoldsAttribute("V_length", 2), false, "whose V_length holds { 2.5 (real) }"},
      {"a whole real is shown as a real", HoldsAttribute("V_mass", 4), false, "whose V_mass holds { 0.0 (real) }"},
      {"a number is not a date", HoldsAttribute("V_when", 86400), false,
       "; V_when holds date values, and 86400 is an integer, which is equal to no value of another kind"},
      {"a date is not a number", HoldsAttribute("V_count", ZEPSandbox::DateValue{3}), false,
       "; V_count holds integer values, and date 3 is a date, which is equal to no value of another kind"},
      {"a number is not a text", HoldsAttribute("V_code", 3), false,
       "; V_code holds string values, and 3 is an integer, which is equal to no value of another kind"},
      {"a text is not a number", HoldsAttribute("V_count", "3"), false,
       "; V_count holds integer values, and \"3\" is a string, which is equal to no value of another kind"},
      {"a value of the kind says nothing of kinds", HoldsAttribute("V_flag", false), false, "whose element #0"},
      {"a matcher says nothing of kinds", HoldsAttribute("V_flag", Not(AttributeValue(true))), false,
       "whose element #0"},
      {"the texts in order", HoldsAttribute("V_names", "a", "b"), true, "{ \"a\" (string), \"b\" (string) }"},
      {"the texts the other way", HoldsAttribute("V_names", "b", "a"), false, ""},
      {"one text of two", HoldsAttribute("V_names", "a"), false, ""},
      {"a value matcher", HoldsAttribute("V_names", "a", Not(AttributeValue("a"))), true, ""},
      {"an unset date", HoldsAttribute("V_date"), true, "{}"},
      {"an undeclared name", HoldsAttribute("V_none"), false, "and has no attribute V_none"},
  };
  for (auto const& row : cases) {
    SCOPED_TRACE(row.name);
    // The matcher takes a plain pointer, so the handle is unwrapped by hand. The handle itself is
    // tried after the loop.
    std::pair<bool, std::string> const verdict = Verdict(row.matcher, part.operator->());
    EXPECT_EQ(row.matches, verdict.first);
    EXPECT_THAT(verdict.second, HasSubstr(row.explanation));
    // A row that does not expect the remark about kinds must not get it. For example, V_flag holds
    // true and is compared with false: both are booleans, so the explanation should stop at the
    // element that differs. HasSubstr alone would let a needless remark pass unnoticed.
    if (std::string(row.explanation).find("another kind") == std::string::npos) {
      EXPECT_THAT(verdict.second, Not(HasSubstr("another kind")));
    }
  }
  // What is expected shows its kind too: a value as written, a matcher as it describes itself.
  EXPECT_THAT(::testing::DescribeMatcher<ZEPBaseUnknown const*>(HoldsAttribute("V_mass", 4, 4.0, true, "4")),
              HasSubstr("is equal to 4 (integer),\nelement #1 is equal to 4.0 (real),\n"
                        "element #2 is equal to true (boolean),\nelement #3 is equal to \"4\" (string)"));
  // Describing a matcher involves no object, so the 0.0 stored in V_mass plays no part here or
  // above. A matcher given in place of a value supplies its own wording, negation included.
  EXPECT_THAT(::testing::DescribeMatcher<ZEPBaseUnknown const*>(HoldsAttribute("V_mass", Not(AttributeValue(4.0)))),
              HasSubstr("isn't equal to 4.0 (real)"));
  // A handle is taken as it is.
  EXPECT_THAT(part, HoldsAttribute("V_count", 3));
  // The refusal shows that a handle really leads to the stored value 3 and is not simply accepted.
  EXPECT_THAT(part, Not(HoldsAttribute("V_count", 4)));

  EXPECT_THAT(AttributeValues(part, "V_names"), ElementsAre("a", "b"));
  // V_mass holds the real 0.0 and is compared with the integer 0: the values the reader returns
  // follow the same rule of equal numbers as HoldsAttribute.
  EXPECT_THAT(AttributeValues(part, "V_mass"), ElementsAre(0));
  // The macro catches the failure the reader reports, so this test passes only if that one
  // non-fatal failure occurs and contains the text. The statement may use the local `part`; the
  // macro for fatal failures does not allow local variables.
  EXPECT_NONFATAL_FAILURE(AttributeValues(part, "V_none"), "has no attribute V_none");
}

// Failure messages show the records as the host names them.
TEST_F(ZEPSandboxMatchersTest, RecordsPrintAsTheHostNamesThem) {
  // The two HeldReference rows show how the sign chooses the wording: 2 is printed as references
  // held, and -1 as 1 more given back than taken, without the minus.
  struct {
    // A std::string, because PrintToString returns a temporary; a char pointer into it would
    // dangle once the row was built.
    std::string printed;
    char const* expected;
  } const cases[] = {
      {::testing::PrintToString(
           ZEPSandbox::JournalEntry{"ZEPPLMClientCoreAttrMgr::SetInteger", "Part#1", "V_count", "3", E_ACCESSDENIED}),
       "ZEPPLMClientCoreAttrMgr::SetInteger Part#1 V_count=3 -> E_ACCESSDENIED 0x80070005 access denied"},
      {::testing::PrintToString(ZEPSandbox::Event{"Product", "Part", "Part#1", 8}),
       "Product event on Part#1 (Part), action 8"},
      {::testing::PrintToString(ZEPSandbox::TraceLine{"ZEPPsiPCCServices::GetBaseEntity", "no entity"}),
       "ZEPPsiPCCServices::GetBaseEntity: \"no entity\""},
      {::testing::PrintToString(ZEPSandbox::ExtensionCall{"Part#1/Quantities", "SetIntegerSva(V_count, 3)"}),
       "Part#1/Quantities.SetIntegerSva(V_count, 3)"},
      {::testing::PrintToString(ZEPSandbox::HeldReference{"Part#1", 2}), "Part#1 holds 2 references"},
      {::testing::PrintToString(ZEPSandbox::HeldReference{"Part#1", -1}), "Part#1 gave back 1 more than it took"},
      {::testing::PrintToString(std::vector<AttributeValue>{true, 3, 2.5, "a", ZEPSandbox::DateValue{86400}}),
       "{ true (boolean), 3 (integer), 2.5 (real), \"a\" (string), date 86400 }"},
      // A whole real keeps its point, so that it never reads as an integer.
      {::testing::PrintToString(std::vector<AttributeValue>{4.0, 4, -0.0, 1e20, false}),
       "{ 4.0 (real), 4 (integer), -0.0 (real), 1e+20 (real), false (boolean) }"},
  };
  // The whole text is compared here, not a part of it, so a change to a printer's wording must be
  // repeated in the table. A failure shows both texts, which is enough to identify the row.
  for (auto const& row : cases) EXPECT_EQ(row.expected, row.printed);
}

}  // namespace
