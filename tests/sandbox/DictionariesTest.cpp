// The knowledge layer's static services: the parameter dictionary's basic
// types, the type dictionary's lookup, the discipline-type retrieval, and
// making them unavailable.

#include "KnowledgeTestSupport.h"
#include "ZEPSandboxTest.h"

#include "ZEPCkeGlobalFunctions.h"
#include "ZEPCkeTypeProtectedServices.h"
#include "ZEPGlobalFunctions.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using KnowledgeTest::Text;
using KnowledgeTest::TypeNamed;

namespace {

class DictionariesTest : public ZEPSandboxTest {};

// One row drives one getter: the member pointer to call, the operation name the journal must show
// for it, and the type name it must answer. The shared loop below can then check the getters
// alike.
struct BasicTypeCase {
  ZEPICkeType_var (ZEPIParmDictionary::*operation)() const;
  char const* journaled;
  char const* typeName;
};

TEST_F(DictionariesTest, TheParmDictionaryAnswersEachBasicType) {
  BasicTypeCase const cases[] = {
      {&ZEPIParmDictionary::GetRealType, "ZEPIParmDictionary::GetRealType", "Real"},
      {&ZEPIParmDictionary::GetIntegerType, "ZEPIParmDictionary::GetIntegerType", "Integer"},
      {&ZEPIParmDictionary::GetStringType, "ZEPIParmDictionary::GetStringType", "String"},
      {&ZEPIParmDictionary::GetBooleanType, "ZEPIParmDictionary::GetBooleanType", "Boolean"},
      {&ZEPIParmDictionary::GetStringFamilyType, "ZEPIParmDictionary::GetStringFamilyType", "StringFamily"},
      {&ZEPIParmDictionary::GetRealFamilyType, "ZEPIParmDictionary::GetRealFamilyType", "RealFamily"},
      {&ZEPIParmDictionary::GetDateType, "ZEPIParmDictionary::GetDateType", "Date"},
  };
  ZEPIParmDictionary_var dictionary = ZEPCkeGlobalFunctions::GetParmDictionary();
  // Stops the test on an empty handle, because the loop dereferences it.
  ASSERT_NE(nullptr, dictionary);
  for (BasicTypeCase const& row : cases) {
    SCOPED_TRACE(row.journaled);
    // Cleared for each row, so the count of one below covers this row's getter alone and not the
    // dictionary request or an earlier row.
    ZEPSandbox::ClearJournal();
    // The outer parentheses are needed: a call binds tighter than .*, so without them the compiler
    // would try to call row.operation itself.
    ZEPICkeType_var type = ((*dictionary).*row.operation)();
    // A copy taken before TypeNamed and GetTypeName run, so nothing those calls record can reach
    // the count.
    std::vector<ZEPSandbox::JournalEntry> const calls = ZEPJournal::Calls(ZEPSandbox::Journal());
    ASSERT_NE(nullptr, type);
    ASSERT_EQ(1u, calls.size()) << ZEPJournal::Describe(calls);
    EXPECT_EQ(row.journaled, calls[0].operation);
    EXPECT_EQ("ParmDictionary", calls[0].object);
    // The detail names the delivered type with a "Type:" prefix, for example "Type:Real" for
    // GetRealType.
    EXPECT_EQ(std::string("Type:") + row.typeName, calls[0].detail);
    EXPECT_TRUE(type == TypeNamed(row.typeName));
    EXPECT_EQ(row.typeName, Text(type->GetTypeName()));
  }
}

TEST_F(DictionariesTest, UnavailableDictionariesAnswerEmptyHandlesUntilReset) {
  ZEPSandbox::SetParmDictionaryAvailable(false);
  EXPECT_EQ(nullptr, ZEPCkeGlobalFunctions::GetParmDictionary());
  // The two switches are independent: with only the parameter dictionary off, the type dictionary
  // must still be there.
  EXPECT_NE(nullptr, ZEPGlobalFunctions::GetTypeDictionary());
  ZEPSandbox::SetTypeDictionaryAvailable(false);
  EXPECT_EQ(nullptr, ZEPGlobalFunctions::GetTypeDictionary());

  std::vector<ZEPSandbox::JournalEntry> const calls = ZEPJournal::Calls(ZEPSandbox::Journal());
  // A request that answers an empty handle is journaled too. The parameter dictionary was asked
  // for once, in vain; the type dictionary twice, once before and once after it was switched off.
  EXPECT_EQ(1, ZEPJournal::Count(calls, "ZEPCkeGlobalFunctions::GetParmDictionary"));
  EXPECT_EQ(2, ZEPJournal::Count(calls, "ZEPGlobalFunctions::GetTypeDictionary"));

  ZEPSandbox::Reset();

  ZEPIParmDictionary_var parm = ZEPCkeGlobalFunctions::GetParmDictionary();
  ZEPITypeDictionary_var types = ZEPGlobalFunctions::GetTypeDictionary();
  // The labels show more than non-null handles would: each function gives back its own dictionary
  // after Reset, not the other one.
  EXPECT_EQ("ParmDictionary", ZEPSandbox::LabelOf(parm));
  EXPECT_EQ("TypeDictionary", ZEPSandbox::LabelOf(types));
}

TEST_F(DictionariesTest, FindTypeByNameAnswersByExactName) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineProductType("Bolt"));
  ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
  // "bolt" and "Bolt " show that case and a trailing space count. An unknown name answers S_FALSE,
  // which SUCCEEDED accepts, so a caller has to look at the exact code or the handle; an empty
  // name is an error instead.
  struct Case {
    char const* name;
    HRESULT code;
    char const* found;  // empty: no type
  } const cases[] = {
      {"Bolt", S_OK, "Bolt"},     {"Integer", S_OK, "Integer"},
      {"Length", S_OK, "Length"}, {"MechanicalDiscipline", S_OK, "MechanicalDiscipline"},
      {"bolt", S_FALSE, ""},      {"Bolt ", S_FALSE, ""},
      {"Nut", S_FALSE, ""},       {"", E_INVALIDARG, ""},
  };
  ZEPITypeDictionary_var dictionary = ZEPGlobalFunctions::GetTypeDictionary();
  ASSERT_NE(nullptr, dictionary);
  for (Case const& row : cases) {
    SCOPED_TRACE(std::string("'") + row.name + "'");
    // Declared inside the loop so that each row starts with an empty handle; one still filled from
    // the row before would be refused with E_INVALIDARG.
    ZEPIType_var type;
    EXPECT_HR(row.code, dictionary->FindTypeByName(row.name, type));
    // A null handle is turned into an empty string, so one comparison covers both the rows that
    // find a type and those that must not.
    EXPECT_EQ(row.found, type != nullptr ? Text(type->GetTypeName()) : std::string());
  }
}

TEST_F(DictionariesTest, FindTypeByNameLeavesAFilledOutHandleAlone) {
  ZEPIType_var type = TypeNamed("Feature");
  ZEPIType_var const poison = type;
  // "Integer" is a name the lookup does find, so the refusal can only come from the handle being
  // filled already.
  EXPECT_HR(E_INVALIDARG, ZEPGlobalFunctions::GetTypeDictionary()->FindTypeByName("Integer", type));
  EXPECT_TRUE(type == poison);
}

TEST_F(DictionariesTest, ProductTypesAreRootsThatGoAtReset) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineProductType("Bolt"));
  // Refused are the empty name, the name just defined, and two names that are already types,
  // "Real" and "Feature". A product type therefore can't be defined twice or hide a known type.
  for (char const* name : {"", "Bolt", "Real", "Feature"}) {
    SCOPED_TRACE(std::string("'") + name + "'");
    EXPECT_HR(E_INVALIDARG, ZEPSandbox::DefineProductType(name));
  }
  ZEPIType_var bolt = TypeNamed("Bolt");
  ASSERT_NE(nullptr, bolt);
  EXPECT_EQ(0, bolt->IsKindOfType(TypeNamed("Feature")));
  // Lets go of the type before Reset, so the test holds no handle to it when the definitions go.
  bolt = nullptr;

  ZEPSandbox::Reset();

  EXPECT_EQ(nullptr, TypeNamed("Bolt"));
}

struct RetrievalCase {
  char const* text;
  long code;
  char const* found;  // empty: no type
};

TEST_F(DictionariesTest, DisciplineRetrievalAnswersByExactText) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
  ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Sheet", "Feature"));
  // The key is the attribute text, not the type's name: "Mechanical" finds MechanicalDiscipline,
  // while "MechanicalDiscipline" used as text finds nothing. "Sheet" leads to the existing type
  // Feature, so text and type name need not be alike.
  RetrievalCase const cases[] = {
      {"Mechanical", S_OK, "MechanicalDiscipline"}, {"Sheet", S_OK, "Feature"},  {"mechanical", S_FALSE, ""},
      {"MechanicalDiscipline", S_FALSE, ""},        {"Electrical", S_FALSE, ""}, {"", E_INVALIDARG, ""},
  };
  for (RetrievalCase const& row : cases) {
    SCOPED_TRACE(std::string("'") + row.text + "'");
    ZEPIType_var type;
    EXPECT_HR(row.code, ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue(row.text, type));
    EXPECT_EQ(row.found, type != nullptr ? Text(type->GetTypeName()) : std::string());
  }
  // A discipline type made for its text is a kind of nothing; one named after
  // a known type is that type.
  ZEPIType_var mechanical = TypeNamed("MechanicalDiscipline");
  ASSERT_NE(nullptr, mechanical);
  EXPECT_EQ(0, mechanical->IsKindOfType(TypeNamed("StringFamily")));
  ZEPIType_var sheet;
  ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue("Sheet", sheet);
  EXPECT_TRUE(sheet == TypeNamed("Feature"));
}

TEST_F(DictionariesTest, DisciplineRetrievalLeavesAFilledOutHandleAlone) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
  ZEPIType_var type = TypeNamed("Feature");
  ZEPIType_var const poison = type;
  // The text is defined and would be found, so the code is the answer to the filled handle.
  EXPECT_HR(E_INVALIDARG, ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue("Mechanical", type));
  EXPECT_TRUE(type == poison);
}

TEST_F(DictionariesTest, TheDisciplineTableIsReplacedByTextAndGoesAtReset) {
  // The first pair spells out its type because the bare braces of the second give auto nothing to
  // deduce from. The rows leave out first the text, then the type name.
  for (auto const& refused : {std::pair<char const*, char const*>{"", "X"}, {"Mechanical", ""}}) {
    EXPECT_HR(E_INVALIDARG, ZEPSandbox::DefineDisciplineType(refused.first, refused.second));
  }
  ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "First"));
  // Unlike a product type, a text may be defined again: the later type name, "Second", takes the
  // place of "First".
  ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "Second"));
  ZEPIType_var type;
  ASSERT_HR(S_OK, ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue("Mechanical", type));
  EXPECT_EQ("Second", Text(type->GetTypeName()));
  // Needed for the retrieval after Reset as well: with the handle still filled it would answer
  // E_INVALIDARG, not the S_FALSE expected there.
  type = nullptr;

  ZEPSandbox::Reset();

  EXPECT_HR(S_FALSE, ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue("Mechanical", type));
  EXPECT_EQ(nullptr, type);
  // Reset removes the type that was made for the text, not just the table entry that led to it.
  EXPECT_EQ(nullptr, TypeNamed("Second"));
}

// A positive code together with a type is the retrieval that a caller must
// not take for found; the sandbox makes it with an effective fault.
TEST_F(DictionariesTest, LookupsAreJournaledAndFaultable) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
  ZEPSandbox::InjectFault(
      {"ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue", "Mechanical", 1, S_FALSE, true});
  // With 0 in the third field the fault strikes both "Integer" lookups in the loop below. It is
  // tied to that argument, so the lookup of "Real" still succeeds.
  ZEPSandbox::InjectFault({"ZEPITypeDictionary::FindTypeByName", "Integer", 0, E_FAIL, false});
  // Fixes the indexes used below: 0 is the retrieval, 1 the dictionary request, 2 and 3 the
  // faulted "Integer" lookups, 4 the lookup of "Real".
  ZEPSandbox::ClearJournal();

  ZEPIType_var discipline;
  EXPECT_HR(S_FALSE, ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue("Mechanical", discipline));
  EXPECT_NE(nullptr, discipline);
  ZEPITypeDictionary_var dictionary = ZEPGlobalFunctions::GetTypeDictionary();
  for (int call = 0; call < 2; ++call) {
    ZEPIType_var type;
    EXPECT_HR(E_FAIL, dictionary->FindTypeByName("Integer", type));
    EXPECT_EQ(nullptr, type);
  }
  ZEPIType_var real;
  EXPECT_HR(S_OK, dictionary->FindTypeByName("Real", real));

  std::vector<ZEPSandbox::JournalEntry> const calls = ZEPJournal::Calls(ZEPSandbox::Journal());
  ASSERT_EQ(5u, calls.size()) << ZEPJournal::Describe(calls);
  EXPECT_EQ("ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue", calls[0].operation);
  // The retrieval is a static function, so there is no object to name.
  EXPECT_EQ("", calls[0].object);
  EXPECT_EQ("Mechanical", calls[0].argument);
  // The type is recorded because the fault took effect, even though the code is S_FALSE.
  EXPECT_EQ("Type:MechanicalDiscipline", calls[0].detail);
  EXPECT_EQ(std::optional<HRESULT>(S_FALSE), calls[0].result);
  EXPECT_EQ("ZEPGlobalFunctions::GetTypeDictionary", calls[1].operation);
  EXPECT_EQ("TypeDictionary", calls[1].detail);
  EXPECT_EQ("ZEPITypeDictionary::FindTypeByName", calls[4].operation);
  EXPECT_EQ("TypeDictionary", calls[4].object);
  EXPECT_EQ("Real", calls[4].argument);
  EXPECT_EQ("Type:Real", calls[4].detail);
  EXPECT_EQ(std::optional<HRESULT>(S_OK), calls[4].result);
}

}  // namespace

// The retrieval answers a long: an injected wide code comes back whole, in
// the answer and the journal, with the type delivered only when it takes
// effect. 0x100000000 ends in the 32 bits of S_OK and 0x0000000080070057 in
// those of E_INVALIDARG; neither may read as them.
TEST_F(DictionariesTest, DisciplineRetrievalAnswersAWideCodeWhole) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
  struct Case {
    // Has to be a 64-bit long. Cut to 32 bits, 0x100000000 would be 0, and 0x80070057, here the
    // positive 2147942487, would turn into the negative E_INVALIDARG, -2147024809.
    long code;
    bool takesEffect;
  };
  Case const cases[] = {
      {0x100000000L, false}, {0x100000000L, true}, {0x80070057L, false},
      {-0x100000000L, true}, {S_FALSE, true},      {2, false},
  };
  char const* const kRetrieve = "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue";
  for (Case const& row : cases) {
    SCOPED_TRACE(ZEPSandbox::DescribeResult(row.code) + (row.takesEffect ? " with effect" : " without effect"));
    // Removes whatever the previous row injected, so that only this row's fault can answer the
    // call.
    ZEPSandbox::ClearFaults();
    ASSERT_HR(S_OK, ZEPSandbox::InjectFault({kRetrieve, "Mechanical", 1, row.code, row.takesEffect}));
    ZEPSandbox::ClearJournal();
    ZEPIType_var type;
    // Kept in a long and compared as one, so the test itself can't narrow the code before checking
    // it.
    long const answered = ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue("Mechanical", type);
    std::vector<ZEPSandbox::JournalEntry> const calls = ZEPJournal::Calls(ZEPSandbox::Journal());
    EXPECT_EQ(row.code, answered) << ZEPSandbox::DescribeResult(answered);
    // Delivery follows takesEffect and not the sign of the code: -0x100000000 with effect still
    // brings the type, while 2 without effect brings none.
    EXPECT_EQ(row.takesEffect ? "MechanicalDiscipline" : "", type != nullptr ? Text(type->GetTypeName()) : "");
    ASSERT_EQ(1u, calls.size()) << ZEPJournal::Describe(calls);
    EXPECT_EQ(std::optional<long>(row.code), calls[0].result);
  }
}
