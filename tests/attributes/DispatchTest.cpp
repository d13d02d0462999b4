// The knowledge entry and the dispatch of single knowledge values into the
// typed single-valued setters, seen through an extension derived from the
// adaptor so that the override is what runs.

#include "DispatchTestSupport.h"
#include "ZEPCkeGlobalFunctions.h"
#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPSandboxTest.h"
#include "ZEPValueType_internal.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

// The adaptor's private steps, for the cases that the public entry cannot
// reach. Only this suite defines it.
struct ZEPEPsiModelAttributesPsiAdaptor2Access {
  static HRESULT ConvertStringToDate(ZEPEPsiModelAttributesPsiAdaptor2& adaptor, ZEPUnicodeString const& text,
                                     ZEPTime& date) {
    return adaptor.ConvertStringToDate(text, date);
  }
  static HRESULT InitialSetSva(ZEPEPsiModelAttributesPsiAdaptor2& adaptor, ZEPString const& name, ZEPIValue* value) {
    return adaptor.InitialSetSva(name, value);
  }
  static HRESULT InitialSetMva(ZEPEPsiModelAttributesPsiAdaptor2& adaptor, ZEPString const& name, ZEPIList_var& list) {
    return adaptor.InitialSetMva(name, list);
  }
};

namespace {

using namespace DispatchTest;
using Access = ZEPEPsiModelAttributesPsiAdaptor2Access;

// The type tests of the last operation, in order: the dictionary's type
// operations by name and each kind-of test as "IsKindOfType(asked, given)".
std::vector<std::string> TypeTests() {
  std::string const dictionaryPrefix = "ZEPIParmDictionary::";
  std::vector<std::string> tests;
  for (ZEPSandbox::JournalEntry const& entry : ZEPSandbox::Journal()) {
    if (entry.operation.compare(0, dictionaryPrefix.size(), dictionaryPrefix) == 0) {
      tests.push_back(entry.operation.substr(dictionaryPrefix.size()));
    } else if (entry.operation == "ZEPIType::IsKindOfType") {
      tests.push_back("IsKindOfType(" + entry.object + ", Type:" + entry.argument + ")");
    }
  }
  return tests;
}

// ------------------------------------------------------------ type rows

struct SingleCase {
  char const* name;
  ValueSpec value;
  char const* attribute;
  std::vector<std::string> calls;
  HRESULT result;
  Values stored;
  std::vector<std::string> typeTests;
  std::vector<ZEPSandbox::Fault> faults = {};
};

// Names the case in failure messages instead of its bytes.
void PrintTo(SingleCase const& row, std::ostream* out) {
  *out << row.name;
}

std::string CaseName(::testing::TestParamInfo<SingleCase> const& info) {
  return info.param.name;
}

// The knowledge entry, or the single-value step it hands every value that
// is no list to.
using SingleEntry = HRESULT (*)(ZEPDispatchRecorder& recorder, char const* name, ZEPIValue* value);

class SingleValueRows : public DispatchFixture, public ::testing::WithParamInterface<SingleCase> {
 protected:
  void ExpectRow(SingleEntry entry) {
    SingleCase const& row = GetParam();
    ZEPDispatchRecorder* recorder = MakePart();
    ZEPIValue_var value = MakeValue(row.value);
    for (ZEPSandbox::Fault const& fault : row.faults) ASSERT_HR(S_OK, ZEPSandbox::InjectFault(fault));

    EXPECT_HR(row.result, entry(*recorder, row.attribute, value));

    EXPECT_EQ(row.calls, recorder->Calls());
    EXPECT_EQ(row.typeTests, TypeTests());
    EXPECT_EQ(Describe(row.stored), Describe(Read(row.attribute)));
    // The single-valued attributes start unset: a value stored is one write.
    EXPECT_EQ(row.stored.empty() ? 0U : 1U, ZEPSandbox::Events().size());
  }
};

// The first type test that holds chooses the setter, no later test is made,
// and the setter runs through the virtual table (the recorder's override).
TEST_P(SingleValueRows, ChooseTheSetterByTheFirstTypeTestThatHolds) {
  ExpectRow([](ZEPDispatchRecorder& recorder, char const* name, ZEPIValue* value) {
    return recorder.InitialSetValue(name, value);
  });
}

// The single-value step called on its own does what the entry does with a
// value that is no list.
TEST_P(SingleValueRows, TheSingleValueStepAloneDispatchesAsTheEntry) {
  ExpectRow([](ZEPDispatchRecorder& recorder, char const* name, ZEPIValue* value) {
    return Access::InitialSetSva(recorder, name, value);
  });
}

char const* const kI = "GetIntegerType";
char const* const kR = "GetRealType";
char const* const kRF = "GetRealFamilyType";
char const* const kS = "GetStringType";
char const* const kB = "GetBooleanType";
char const* const kD = "GetDateType";
char const* const kSF = "GetStringFamilyType";

// The parameter's type answers no ZEPIType face.
ZEPSandbox::Fault const kNoTypeFace{"ZEPBaseUnknown::QueryInterface", "ZEPIType", 1, E_NOINTERFACE, false};

std::string KindOf(std::string const& asked, std::string const& given) {
  return "IsKindOfType(Type:" + asked + ", Type:" + given + ")";
}

// The tests that a value of `type` goes through before the string family's.
std::vector<std::string> AllButStringFamily(std::string const& type) {
  return {kI, kR, kRF, KindOf(type, "RealFamily"), kS, kB, kD};
}

std::vector<std::string> Then(std::vector<std::string> tests, std::vector<std::string> const& more) {
  tests.insert(tests.end(), more.begin(), more.end());
  return tests;
}

INSTANTIATE_TEST_SUITE_P(
    Dispatch, SingleValueRows,
    ::testing::Values(
        SingleCase{"Integer", {ValueKind::Integer, "42"}, "V_count", {"SetIntegerSva(V_count)=42"}, S_OK, {42}, {kI}},
        SingleCase{"Real", {ValueKind::Real, "2.5"}, "V_length", {"SetDoubleSva(V_length)=2.5"}, S_OK, {2.5}, {kI, kR}},
        SingleCase{"KindOfRealFamily",
                   {ValueKind::Length, "3.25"},
                   "V_length",
                   {"SetDoubleSva(V_length)=3.25"},
                   S_OK,
                   {3.25},
                   {kI, kR, kRF, KindOf("Length", "RealFamily")}},
        SingleCase{"String",
                   {ValueKind::String, "hello"},
                   "V_name",
                   {"SetStringSva(V_name)=hello"},
                   S_OK,
                   {std::string("hello")},
                   {kI, kR, kRF, KindOf("String", "RealFamily"), kS}},
        SingleCase{"Boolean",
                   {ValueKind::Boolean, "1"},
                   "V_flag",
                   {"SetBooleanSva(V_flag)=1"},
                   S_OK,
                   {static_cast<unsigned char>(1)},
                   {kI, kR, kRF, KindOf("Boolean", "RealFamily"), kS, kB}},
        SingleCase{"Date",
                   {ValueKind::Date, "86400"},
                   "V_date",
                   {"SetDateSva(V_date)=86400"},
                   S_OK,
                   {ZEPSandbox::DateValue{86400}},
                   AllButStringFamily("Date")},
        SingleCase{"KindOfStringFamily",
                   {ValueKind::Identifier, "P-100"},
                   "V_name",
                   {"SetStringSva(V_name)=P-100"},
                   S_OK,
                   {std::string("P-100")},
                   Then(AllButStringFamily("Identifier"), {kSF, KindOf("Identifier", "StringFamily")})},
        SingleCase{"NoRow",
                   {ValueKind::Feature, "x"},
                   "V_name",
                   {},
                   E_INVALIDARG,
                   {},
                   Then(AllButStringFamily("Feature"), {kSF, KindOf("Feature", "StringFamily")})},
        SingleCase{"NoParmFace", {ValueKind::NoParm, "42"}, "V_count", {}, E_FAIL, {}, {}},
        SingleCase{"Untyped", {ValueKind::Untyped, "42"}, "V_count", {}, E_FAIL, {}, {}},
        SingleCase{"TypeWithoutTypeFace", {ValueKind::Integer, "42"}, "V_count", {}, E_FAIL, {}, {}, {kNoTypeFace}}),
    CaseName);

// ------------------------------------------------------------ setter answers and the date path

struct AnswerCase {
  char const* name;
  ValueSpec value;
  char const* attribute;
  std::vector<ScriptedAnswer> answers;
  std::vector<std::string> calls;
  HRESULT result;
  Values stored;
  std::vector<std::string> reads;  // of the value, in order
  std::vector<ZEPSandbox::Fault> faults = {};
};

// Names the case in failure messages instead of its bytes.
void PrintTo(AnswerCase const& row, std::ostream* out) {
  *out << row.name;
}

std::string AnswerCaseName(::testing::TestParamInfo<AnswerCase> const& info) {
  return info.param.name;
}

// The reads made of `value`, in order, without the class ("GetTextValue").
std::vector<std::string> ReadsOf(ZEPIValue const* value) {
  std::string const label = ZEPSandbox::LabelOf(value);
  std::string const prefix = "ZEPIValue::";
  std::vector<std::string> reads;
  for (ZEPSandbox::JournalEntry const& entry : ZEPSandbox::Journal()) {
    if (entry.object == label && entry.operation.compare(0, prefix.size(), prefix) == 0) {
      reads.push_back(entry.operation.substr(prefix.size()));
    }
  }
  return reads;
}

class SetterAnswers : public DispatchFixture, public ::testing::WithParamInterface<AnswerCase> {};

// The chosen setter's code is the result, unchanged; only a text that the
// string setter refuses with exactly E_INVALIDARG is read again and tried as
// a date.
TEST_P(SetterAnswers, PassTheSetterCodeOnAndTryARefusedTextAsADate) {
  AnswerCase const& row = GetParam();
  ZEPDispatchRecorder* recorder = MakePart();
  Script(*recorder, row.answers);
  ZEPIValue_var value = MakeValue(row.value);
  for (ZEPSandbox::Fault const& fault : row.faults) ASSERT_HR(S_OK, ZEPSandbox::InjectFault(fault));

  EXPECT_HR(row.result, recorder->InitialSetValue(row.attribute, value));

  EXPECT_EQ(row.calls, recorder->Calls());
  EXPECT_EQ(Describe(row.stored), Describe(Read(row.attribute)));
  EXPECT_EQ(row.reads, ReadsOf(value));
  // The single-valued attributes start unset: a value stored is one write.
  EXPECT_EQ(row.stored.empty() ? 0U : 1U, ZEPSandbox::Events().size());
}

std::vector<std::string> const kText{"GetTextValue"};
std::vector<std::string> const kTextTwice{"GetTextValue", "GetTextValue"};

INSTANTIATE_TEST_SUITE_P(
    Dispatch, SetterAnswers,
    ::testing::Values(
        // The client core refuses a text on a date attribute with E_INVALIDARG.
        AnswerCase{"RefusedTextOfSecondsBecomesADate",
                   {ValueKind::String, "86400"},
                   "V_date",
                   {},
                   {"SetStringSva(V_date)=86400", "SetDateSva(V_date)=86400"},
                   S_OK,
                   {ZEPSandbox::DateValue{86400}},
                   kTextTwice},
        AnswerCase{"DateSetterCodeIsTheResult",
                   {ValueKind::String, "86400"},
                   "V_date",
                   {{"SetStringSva", E_INVALIDARG, 0}, {"SetDateSva", S_FALSE, 0}},
                   {"SetStringSva(V_date)=86400", "SetDateSva(V_date)=86400"},
                   S_FALSE,
                   {},
                   kTextTwice},
        AnswerCase{"TextRefusedOtherwiseIsNoDate",
                   {ValueKind::String, "86400"},
                   "V_date",
                   {{"SetStringSva", E_FAIL, 0}},
                   {"SetStringSva(V_date)=86400"},
                   E_FAIL,
                   {},
                   kText},
        // Only the exact code takes the date path: not one that differs from
        // it in its last bit, nor the success code with its low bits.
        AnswerCase{"TextRefusedWithANeighbourCodeIsNoDate",
                   {ValueKind::String, "86400"},
                   "V_date",
                   {{"SetStringSva", static_cast<HRESULT>(0x80070056), 0}},
                   {"SetStringSva(V_date)=86400"},
                   static_cast<HRESULT>(0x80070056),
                   {},
                   kText},
        AnswerCase{"SuccessWithTheLowBitsOfInvalidArgumentIsNoDate",
                   {ValueKind::String, "86400"},
                   "V_date",
                   {{"SetStringSva", 0x00070057, 0}},
                   {"SetStringSva(V_date)=86400"},
                   0x00070057,
                   {},
                   kText},
        AnswerCase{"PositiveCodeOfTheStringSetter",
                   {ValueKind::String, "86400"},
                   "V_date",
                   {{"SetStringSva", S_FALSE, 0}},
                   {"SetStringSva(V_date)=86400"},
                   S_FALSE,
                   {},
                   kText},
        AnswerCase{"RefusedTextThatIsNoNumber",
                   {ValueKind::String, "soon"},
                   "V_date",
                   {},
                   {"SetStringSva(V_date)=soon"},
                   E_INVALIDARG,
                   {},
                   kTextTwice},
        AnswerCase{"StringFamilyTextIsNeverADate",
                   {ValueKind::Identifier, "86400"},
                   "V_date",
                   {},
                   {"SetStringSva(V_date)=86400"},
                   E_INVALIDARG,
                   {},
                   kText},
        AnswerCase{"DateWhoseTextIsNoNumber", {ValueKind::Date, "noon"}, "V_date", {}, {}, E_INVALIDARG, {}, kText},
        AnswerCase{
            "DateBeyondTheLastSecond", {ValueKind::Date, "253402300800"}, "V_date", {}, {}, E_INVALIDARG, {}, kText},
        AnswerCase{"RefusedDateIsNotRetried",
                   {ValueKind::Date, "86400"},
                   "V_date",
                   {{"SetDateSva", E_INVALIDARG, 0}},
                   {"SetDateSva(V_date)=86400"},
                   E_INVALIDARG,
                   {},
                   kText},
        AnswerCase{"RefusedIntegerIsNotRetried",
                   {ValueKind::Integer, "42"},
                   "V_count",
                   {{"SetIntegerSva", E_INVALIDARG, 0}},
                   {"SetIntegerSva(V_count)=42"},
                   E_INVALIDARG,
                   {},
                   {"GetIntegerValue"}},
        // The client core refuses a real on an integer attribute.
        AnswerCase{"RealOnAnIntegerAttribute",
                   {ValueKind::Real, "2.5"},
                   "V_count",
                   {},
                   {"SetDoubleSva(V_count)=2.5"},
                   E_INVALIDARG,
                   {},
                   {"GetRealValue"}},
        AnswerCase{"RefusedBooleanCode",
                   {ValueKind::Boolean, "0"},
                   "V_flag",
                   {{"SetBooleanSva", E_ACCESSDENIED, 0}},
                   {"SetBooleanSva(V_flag)=0"},
                   E_ACCESSDENIED,
                   {},
                   {"GetBooleanValue"}},
        // A positive code of any setter is success and is passed on as it is.
        AnswerCase{"PositiveCodeOfTheIntegerSetter",
                   {ValueKind::Integer, "42"},
                   "V_count",
                   {{"SetIntegerSva", 0x00000002, 0}},
                   {"SetIntegerSva(V_count)=42"},
                   0x00000002,
                   {},
                   {"GetIntegerValue"}},
        AnswerCase{"PositiveCodeOfTheClientCoreWrite",
                   {ValueKind::Real, "2.5"},
                   "V_length",
                   {},
                   {"SetDoubleSva(V_length)=2.5"},
                   S_FALSE,
                   {2.5},
                   {"GetRealValue"},
                   {{"ZEPPLMClientCoreAttrMgr::SetDouble", "V_length", 1, S_FALSE, true}}},
        AnswerCase{"PositiveCodeOfTheBooleanSetter",
                   {ValueKind::Boolean, "1"},
                   "V_flag",
                   {{"SetBooleanSva", S_FALSE, 0}},
                   {"SetBooleanSva(V_flag)=1"},
                   S_FALSE,
                   {},
                   {"GetBooleanValue"}},
        AnswerCase{"PositiveCodeOfTheStringFamilySetter",
                   {ValueKind::Identifier, "P-1"},
                   "V_name",
                   {{"SetStringSva", 0x00000002, 0}},
                   {"SetStringSva(V_name)=P-1"},
                   0x00000002,
                   {},
                   kText},
        AnswerCase{"PositiveCodeOfTheDateSetter",
                   {ValueKind::Date, "86400"},
                   "V_date",
                   {{"SetDateSva", 0x00000002, 0}},
                   {"SetDateSva(V_date)=86400"},
                   0x00000002,
                   {},
                   kText}),
    AnswerCaseName);

// ------------------------------------------------------------ the entry's arguments

using EntryArguments = DispatchFixture;

// An empty name or a null value is refused before anything is asked of the
// host.
TEST_F(EntryArguments, RefuseAnEmptyNameOrANullValueWithoutCallingTheHost) {
  ZEPDispatchRecorder* recorder = MakePart();
  ZEPIValue_var integer = ZEPSandbox::MakeInteger(42);
  ZEPIValue_var list = MakeList({{ValueKind::Integer, "1"}});
  struct Case {
    char const* label;
    char const* name;
    ZEPIValue* value;
  } const cases[] = {
      {"empty name", "", integer},
      {"empty name, list", "", list},
      {"null value", "V_count", nullptr},
  };
  for (Case const& entry : cases) {
    SCOPED_TRACE(entry.label);
    ZEPSandbox::ClearJournal();
    EXPECT_HR(E_INVALIDARG, recorder->InitialSetValue(entry.name, entry.value));
    EXPECT_EQ("", ZEPJournal::Describe(ZEPSandbox::Journal()));
  }
  EXPECT_TRUE(recorder->Calls().empty());
  EXPECT_EQ(Describe(OldValues("V_counts")), Describe(Read("V_counts")));
}

// The single-value dispatch refuses a null value once the dictionary is
// there.
TEST_F(EntryArguments, SingleValueDispatchRefusesANullValue) {
  ZEPDispatchRecorder* recorder = MakePart();
  EXPECT_HR(E_INVALIDARG, Access::InitialSetSva(*recorder, "V_count", nullptr));
  EXPECT_TRUE(recorder->Calls().empty());
}

// So does the list dispatch an empty list handle, asking nothing of the host
// once the dictionary is there.
TEST_F(EntryArguments, ListDispatchRefusesAnEmptyList) {
  ZEPDispatchRecorder* recorder = MakePart();
  ZEPIList_var noList;
  Access::InitialSetMva(*recorder, "V_counts", noList);  // the dictionary fetched, on a first call
  ZEPSandbox::ClearJournal();

  EXPECT_HR(E_INVALIDARG, Access::InitialSetMva(*recorder, "V_counts", noList));

  EXPECT_EQ("", ZEPJournal::Describe(ZEPSandbox::Journal()));
  EXPECT_TRUE(recorder->Calls().empty());
}

// ------------------------------------------------------------ seconds to a date

using DateConversion = DispatchFixture;

// A count of seconds since 1970-01-01 UTC within the years 1 to 9999 becomes
// the date; anything else fails and leaves the date as it was.
TEST_F(DateConversion, ReadSecondsAndLeaveTheDateAloneOnFailure) {
  ZEPDispatchRecorder* recorder = MakePart();
  long long const poison = 777;
  struct Case {
    char const* text;
    HRESULT result;
    long long seconds;
  } const cases[] = {
      {"0", S_OK, 0},
      {"86400", S_OK, 86400},
      {"-86400", S_OK, -86400},
      {"-62135596800", S_OK, -62135596800LL},  // 0001-01-01 00:00:00
      {"253402300799", S_OK, 253402300799LL},  // 9999-12-31 23:59:59
      {"-62135596801", E_FAIL, poison},
      {"253402300800", E_FAIL, poison},
      {"99999999999999999999", E_FAIL, poison},
      {"", E_FAIL, poison},
      {"soon", E_FAIL, poison},
      {"12abc", E_FAIL, poison},
      {"1.5", E_FAIL, poison},
  };
  for (Case const& entry : cases) {
    SCOPED_TRACE(entry.text);
    ZEPTime date;
    ASSERT_EQ(1, date.Settime_t(poison));
    EXPECT_HR(entry.result, Access::ConvertStringToDate(*recorder, entry.text, date));
    EXPECT_EQ(entry.seconds, date.Gettime_t());
  }
}

// ------------------------------------------------------------ the type of a value

using ValueType = DispatchFixture;

char const* const kParmFace = "ZEPBaseUnknown::QueryInterface(ZEPICkeParm)";
char const* const kParmType = "ZEPICkeParm::GetParmType";
std::vector<std::string> const kParmTypeFace = {kParmFace, kParmType, "ZEPBaseUnknown::QueryInterface(ZEPIType)"};

// The type comes from the knowledge-parameter face; a value without one, a
// parameter without a type or a type handle already holding something is
// refused, and the handle is left as it was, a handle already holding a type
// before anything is asked; a type without its type face is a general
// failure. A face query that ran out of memory is told apart (the face may
// be there), and one that answers a positive code with the face succeeds.
TEST_F(ValueType, ComesFromTheParameterFaceIntoAnEmptyHandle) {
  ZEPIParmDictionary_var dictionary = ZEPCkeGlobalFunctions::GetParmDictionary();
  ASSERT_TRUE(!!dictionary);
  ZEPIType_var const realType(dictionary->GetRealType());
  struct Case {
    char const* label;
    ValueSpec value;
    bool typeGivenFull;
    HRESULT result;
    char const* typeName;            // null: the handle is as it was given
    std::vector<std::string> steps;  // the host calls, AddRef and Release left out
    std::vector<ZEPSandbox::Fault> faults = {};
  } const cases[] = {
      {"integer", {ValueKind::Integer, "1"}, false, S_OK, "Integer", kParmTypeFace},
      {"length", {ValueKind::Length, "1"}, false, S_OK, "Length", kParmTypeFace},
      {"no parameter face", {ValueKind::NoParm, "1"}, false, E_INVALIDARG, nullptr, {kParmFace}},
      {"untyped", {ValueKind::Untyped, "1"}, false, E_INVALIDARG, nullptr, {kParmFace, kParmType}},
      {"empty value", {ValueKind::Missing, ""}, false, E_INVALIDARG, nullptr, {}},
      {"type handle not empty", {ValueKind::Integer, "1"}, true, E_INVALIDARG, nullptr, {}},
      {"type without the type face", {ValueKind::Integer, "1"}, false, E_FAIL, nullptr, kParmTypeFace, {kNoTypeFace}},
      {"parameter face out of memory",
       {ValueKind::Integer, "1"},
       false,
       E_OUTOFMEMORY,
       nullptr,
       {kParmFace},
       {{"ZEPBaseUnknown::QueryInterface", "ZEPICkeParm", 1, E_OUTOFMEMORY, false}}},
      {"parameter face refused after it was handed out",
       {ValueKind::Integer, "1"},
       false,
       E_INVALIDARG,
       nullptr,
       {kParmFace},
       {{"ZEPBaseUnknown::QueryInterface", "ZEPICkeParm", 1, E_NOINTERFACE, true}}},
      {"type face out of memory",
       {ValueKind::Integer, "1"},
       false,
       E_OUTOFMEMORY,
       nullptr,
       kParmTypeFace,
       {{"ZEPBaseUnknown::QueryInterface", "ZEPIType", 1, E_OUTOFMEMORY, false}}},
      {"both faces answer S_FALSE",
       {ValueKind::Integer, "1"},
       false,
       S_OK,
       "Integer",
       kParmTypeFace,
       {{"ZEPBaseUnknown::QueryInterface", "ZEPICkeParm", 1, S_FALSE, true},
        {"ZEPBaseUnknown::QueryInterface", "ZEPIType", 1, S_FALSE, true}}},
  };
  for (Case const& entry : cases) {
    SCOPED_TRACE(entry.label);
    ZEPSandbox::ClearFaults();
    ZEPIValue_var value = MakeValue(entry.value);
    for (ZEPSandbox::Fault const& fault : entry.faults) ASSERT_HR(S_OK, ZEPSandbox::InjectFault(fault));
    ZEPIType_var type = entry.typeGivenFull ? realType : ZEPIType_var();
    ZEPBaseUnknown_var const handle(value);
    ZEPSandbox::ClearJournal();
    EXPECT_HR(entry.result, ZEPKnowledgeDispatch::GetValueType(handle, type));
    EXPECT_EQ(entry.steps, ZEPSandboxTesting::JournalSteps());
    if (entry.typeName == nullptr) {
      EXPECT_TRUE(entry.typeGivenFull ? type == realType : !type);
    } else {
      ASSERT_TRUE(!!type);
      EXPECT_EQ(entry.typeName, std::string(type->GetTypeName().ConvertToChar()));
    }
  }
}

}  // namespace
