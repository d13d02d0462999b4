// The knowledge types: the kind-of hierarchy, handle identity across faces
// and across Reset, and the types a test adds.

#include "KnowledgeTestSupport.h"
#include "ZEPSandboxTest.h"

#include "ZEPCkeGlobalFunctions.h"
#include "ZEPICkeType.h"

#include <gtest/gtest.h>

using KnowledgeTest::Text;
using KnowledgeTest::TypeNamed;

namespace {

// Looks types up by name with TypeNamed and asks IsKindOfType in one direction at a time,
// comparing the answer with exactly 1 or 0. The table below drives the first test and the name
// array after it the second. Later tests add types with DefineKnowledgeType, and ZEPSandbox::Reset
// drops those again while handles on predefined types stay equal to fresh ones. The last test
// reads such calls back from the sandbox's journal, so it makes its lookups first and clears the
// journal just before the calls it counts.
struct KindOfCase {
  char const* type;
  char const* of;
  bool expected;
};

// The dispatch of single values and lists relies on this relation, row by
// row: a wrong answer sends a value to the wrong setter.
KindOfCase const kKindOfCases[] = {
    {"Integer", "Integer", true},
    {"Real", "Real", true},
    {"Real", "RealFamily", true},
    {"Length", "Real", true},
    {"Length", "RealFamily", true},
    {"Angle", "RealFamily", true},
    {"RealFamily", "RealFamily", true},
    {"String", "StringFamily", true},
    {"Identifier", "StringFamily", true},
    {"Feature", "Feature", true},
    {"Real", "Length", false},
    {"RealFamily", "Real", false},
    {"Length", "Angle", false},
    {"Identifier", "String", false},
    {"String", "Identifier", false},
    {"StringFamily", "String", false},
    {"Integer", "RealFamily", false},
    {"Integer", "Real", false},
    {"Boolean", "Integer", false},
    {"Date", "StringFamily", false},
    {"String", "RealFamily", false},
    {"Feature", "RealFamily", false},
    {"Feature", "StringFamily", false},
    {"Length", "StringFamily", false},
};

// The empty-handle test walks this array and not the table above, so a type added to the table is
// not covered there until its name is listed here too.
char const* const kPredefinedTypes[] = {"Integer",      "Real",   "String",     "Boolean", "Date",   "RealFamily",
                                        "StringFamily", "Length", "Identifier", "Angle",   "Feature"};

class KnowledgeTypesTest : public ZEPSandboxTest {};

TEST_F(KnowledgeTypesTest, IsKindOfTypeFollowsTheHierarchy) {
  for (KindOfCase const& row : kKindOfCases) {
    SCOPED_TRACE(std::string(row.type) + " kind of " + row.of);
    ZEPIType_var type = TypeNamed(row.type);
    ZEPIType_var of = TypeNamed(row.of);
    // Dereferencing an empty handle ends the process, so an unknown name has to stop the test
    // here. The check on the second handle matters as well: an empty argument answers 0, which
    // would let a row that expects false pass on a misspelt name.
    ASSERT_NE(nullptr, type);
    ASSERT_NE(nullptr, of);
    // The row's type is asked about its `of`, not the reverse: Length asked about Real answers 1,
    // while Real asked about Length answers 0.
    EXPECT_EQ(row.expected ? 1 : 0, type->IsKindOfType(of));
  }
}

TEST_F(KnowledgeTypesTest, NoTypeIsAKindOfAnEmptyHandle) {
  for (char const* name : kPredefinedTypes) {
    SCOPED_TRACE(name);
    ZEPIType_var type = TypeNamed(name);
    ASSERT_NE(nullptr, type);
    EXPECT_EQ(0, type->IsKindOfType(ZEPIType_var()));
  }
}

TEST_F(KnowledgeTypesTest, AnAddedTypeIsAKindOfItsAncestors) {
  // This builds the chain Distance, Length, Real, RealFamily. The definition has to come before
  // the lookup, because TypeNamed answers an empty handle for a name that is not defined.
  ASSERT_HR(S_OK, ZEPSandbox::DefineKnowledgeType("Distance", "Length"));
  ZEPIType_var distance = TypeNamed("Distance");
  ASSERT_NE(nullptr, distance);
  EXPECT_EQ(1, distance->IsKindOfType(TypeNamed("Length")));
  EXPECT_EQ(1, distance->IsKindOfType(TypeNamed("RealFamily")));
  // The parent does not become a kind of its new child.
  EXPECT_EQ(0, TypeNamed("Length")->IsKindOfType(distance));

  // An empty parent is accepted and makes a root type, which belongs to neither Length's chain nor
  // the real family.
  ASSERT_HR(S_OK, ZEPSandbox::DefineKnowledgeType("Sketch", ""));
  EXPECT_EQ(0, TypeNamed("Sketch")->IsKindOfType(TypeNamed("RealFamily")));
}

TEST_F(KnowledgeTypesTest, DefineKnowledgeTypeRefusesNamesInUseAndUnknownParents) {
  // The first two rows fail on the empty name whatever the parent. Real and Length are taken, and
  // Length is refused even under Real, of which it is already a kind. Orphan is a free name and
  // fails on its parent alone.
  struct Case {
    char const* name;
    char const* parent;
  } const cases[] = {{"", ""}, {"", "Real"}, {"Real", ""}, {"Length", "Real"}, {"Orphan", "NoSuchType"}};
  for (Case const& row : cases) {
    SCOPED_TRACE(std::string("'") + row.name + "' under '" + row.parent + "'");
    EXPECT_HR(E_INVALIDARG, ZEPSandbox::DefineKnowledgeType(row.name, row.parent));
  }
  // The refusal must leave nothing behind: a type registered before its parent was checked would
  // show up here.
  EXPECT_EQ(nullptr, TypeNamed("Orphan"));
  // A refused redefinition leaves the predefined type where it was.
  EXPECT_EQ(1, TypeNamed("Length")->IsKindOfType(TypeNamed("Real")));
}

TEST_F(KnowledgeTypesTest, OnlyTheDictionaryTypesAreBasic) {
  char const* const basic[] = {"Integer", "Real", "String", "Boolean", "Date", "RealFamily", "StringFamily"};
  for (char const* name : basic) {
    SCOPED_TRACE(name);
    // IsBasicType is called through the ZEPICkeType face, so the ZEPIType handle that TypeNamed
    // gives is converted first.
    EXPECT_EQ(1, ZEPICkeType_var(TypeNamed(name))->IsBasicType());
  }
  ASSERT_HR(S_OK, ZEPSandbox::DefineKnowledgeType("Distance", "Length"));
  // Being a kind of a basic type does not make a type basic: Length descends from Real and
  // Distance from Length, yet both answer 0.
  for (char const* name : {"Length", "Angle", "Identifier", "Feature", "Distance"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(0, ZEPICkeType_var(TypeNamed(name))->IsBasicType());
  }
}

// operator== must hold whichever face each handle holds and wherever it came
// from: the dispatch compares a value's type with the dictionary's.
TEST_F(KnowledgeTypesTest, HandlesOnOneTypeAreEqualAcrossFaces) {
  ZEPIParmDictionary_var dictionary = ZEPCkeGlobalFunctions::GetParmDictionary();
  ASSERT_NE(nullptr, dictionary);
  ZEPICkeType_var real = dictionary->GetRealType();
  ZEPIType_var realAsType(real);
  ZEPICkeType_var ofValue = ZEPICkeParm_var(ZEPSandbox::MakeReal(2.5))->GetParmType();
  // The text "x" is no number, but the value still carries Real: its type comes from the name
  // given to the maker, not from the text.
  ZEPICkeType_var ofText = ZEPICkeParm_var(ZEPSandbox::MakeValueOfType("Real", "x"))->GetParmType();
  ASSERT_NE(nullptr, realAsType);

  // Four sources are compared: the dictionary, a value made from a number, a value made from a
  // type name, and a lookup by name. The left operand changes between the two handle types, so the
  // comparison is tried from either side.
  EXPECT_TRUE(real == realAsType);
  EXPECT_TRUE(realAsType == ofValue);
  EXPECT_TRUE(ofValue == ofText);
  EXPECT_TRUE(TypeNamed("Real") == real);
  EXPECT_FALSE(real == dictionary->GetRealFamilyType());
  // Equality is identity, not kinship: Length is a kind of Real, but its handle does not equal
  // Real's.
  EXPECT_FALSE(ZEPIType_var(ZEPICkeParm_var(ZEPSandbox::MakeReal(1.0, "Length"))->GetParmType()) == real);
}

// A loaded module keeps its dictionary handle in a static across tests: the
// types it hands out must still be the ones values carry after a Reset.
TEST_F(KnowledgeTypesTest, HandlesKeptFromBeforeAResetStayEqual) {
  ZEPIParmDictionary_var kept = ZEPCkeGlobalFunctions::GetParmDictionary();
  ASSERT_NE(nullptr, kept);
  ZEPICkeType_var keptInteger = kept->GetIntegerType();
  ZEPIType_var keptLength = TypeNamed("Length");

  ZEPSandbox::Reset();

  EXPECT_TRUE(kept == ZEPCkeGlobalFunctions::GetParmDictionary());
  // The value is made after the Reset while the type handle dates from before it, so the two agree
  // only if Reset keeps the same Integer type.
  EXPECT_TRUE(keptInteger == ZEPICkeParm_var(ZEPSandbox::MakeInteger(7))->GetParmType());
  EXPECT_TRUE(keptInteger == kept->GetIntegerType());
  EXPECT_TRUE(keptLength == TypeNamed("Length"));
}

TEST_F(KnowledgeTypesTest, AddedTypesGoAtResetAndMayBeDefinedAgain) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineKnowledgeType("Distance", "Length"));
  ASSERT_NE(nullptr, TypeNamed("Distance"));

  ZEPSandbox::Reset();

  EXPECT_EQ(nullptr, TypeNamed("Distance"));
  // Success shows that the name is free again, since a name in use is refused with E_INVALIDARG.
  // The new parent differs on purpose: the 0 below shows that the old link to Length did not
  // survive.
  EXPECT_HR(S_OK, ZEPSandbox::DefineKnowledgeType("Distance", ""));
  EXPECT_EQ(0, TypeNamed("Distance")->IsKindOfType(TypeNamed("Real")));
}

// A value outliving the Reset that dropped its type still answers that type.
TEST_F(KnowledgeTypesTest, AValueKeepsItsDroppedTypeAlive) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineKnowledgeType("Distance", "Length"));
  ZEPIValue_var value = ZEPSandbox::MakeValueOfType("Distance", "4");
  ASSERT_NE(nullptr, value);

  ZEPSandbox::Reset();

  // The test no longer holds a type handle of its own here, so the type is reached through the
  // value.
  ZEPICkeType_var type = ZEPICkeParm_var(value)->GetParmType();
  ASSERT_NE(nullptr, type);
  EXPECT_EQ("Distance", Text(type->GetTypeName()));
  // The dropped type still knows its ancestors, from Distance through Length to Real, and its
  // Length leads to the same Real that a lookup after the Reset finds.
  EXPECT_EQ(1, type->IsKindOfType(TypeNamed("Real")));
}

TEST_F(KnowledgeTypesTest, TypeOperationsAreJournaled) {
  ZEPIType_var length = TypeNamed("Length");
  ZEPIType_var real = TypeNamed("Real");
  // The lookups above come before this line so that nothing they journal can shift the entries
  // indexed below.
  ZEPSandbox::ClearJournal();

  EXPECT_EQ("Length", Text(length->GetTypeName()));
  EXPECT_EQ(1, length->IsKindOfType(real));
  EXPECT_EQ(0, real->IsKindOfType(length));
  EXPECT_EQ(0, real->IsKindOfType(ZEPIType_var()));

  // A kind-of test shows the type tested, the type asked and the answer, so
  // a reader of the journal sees which way a value went.
  std::vector<ZEPSandbox::JournalEntry> const calls = ZEPJournal::Calls(ZEPSandbox::Journal());
  ASSERT_EQ(4u, calls.size()) << ZEPJournal::Describe(calls);
  EXPECT_EQ("ZEPIType::GetTypeName", calls[0].operation);
  EXPECT_EQ("Type:Length", calls[0].object);
  EXPECT_EQ("Length", calls[0].detail);
  struct KindOfRow {
    char const* object;
    char const* argument;
    char const* detail;
  };
  KindOfRow const rows[] = {{"Type:Length", "Real", "yes"}, {"Type:Real", "Length", "no"}, {"Type:Real", "", "no"}};
  // Entry 0 is the GetTypeName call, so row 0 is matched with entry 1 and row 2 with entry 3. The
  // last row shows that an empty handle is journaled as an empty argument.
  for (std::size_t index = 0; index < 3; ++index) {
    SCOPED_TRACE(ZEPJournal::Describe(calls[index + 1]));
    EXPECT_EQ("ZEPIType::IsKindOfType", calls[index + 1].operation);
    EXPECT_EQ(rows[index].object, calls[index + 1].object);
    EXPECT_EQ(rows[index].argument, calls[index + 1].argument);
    EXPECT_EQ(rows[index].detail, calls[index + 1].detail);
  }
}

}  // namespace
