// The knowledge layer's dictionaries and types: the parameter dictionary's
// basic types as the dispatch of knowledge values compares them, and the
// kind-of relations it tests.

#include "ZEPContractTest.h"

#include "ZEPCkeGlobalFunctions.h"
#include "ZEPGlobalFunctions.h"
#include "ZEPICkeParm.h"
#include "ZEPICkeType.h"
#include "ZEPIParmDictionary.h"
#include "ZEPIType.h"
#include "ZEPITypeDictionary.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ZEPContract;

using TypeGetter = ZEPICkeType_var (ZEPIParmDictionary::*)() const;

struct BasicType {
  char const* name;
  TypeGetter getter;
};

std::vector<BasicType> const kBasicTypes = {
    {"Real", &ZEPIParmDictionary::GetRealType},
    {"Integer", &ZEPIParmDictionary::GetIntegerType},
    {"String", &ZEPIParmDictionary::GetStringType},
    {"Boolean", &ZEPIParmDictionary::GetBooleanType},
    {"string family", &ZEPIParmDictionary::GetStringFamilyType},
    {"real family", &ZEPIParmDictionary::GetRealFamilyType},
    {"Date", &ZEPIParmDictionary::GetDateType},
};

// The type of a value, as the dispatch finds it: its parameter face's type,
// converted to a plain type handle.
ZEPIType_var TypeOf(ZEPIValue_var const& value) {
  ZEPICkeParm_var parm(value);
  if (parm == nullptr) return ZEPIType_var();
  return ZEPIType_var(parm->GetParmType());
}

TEST_F(KnowledgeLayer, BothDictionariesArePresent) {
  EXPECT_TRUE(ZEPCkeGlobalFunctions::GetParmDictionary() != nullptr);
  EXPECT_TRUE(ZEPGlobalFunctions::GetTypeDictionary() != nullptr);
}

// A type handle kept from one call equals the handle of every later call,
// through the same dictionary handle or a new one, whichever face it holds.
TEST_F(KnowledgeLayer, ParameterDictionaryAnswersTheSameTypeOnEveryCall) {
  ZEPIParmDictionary_var dictionary = ZEPCkeGlobalFunctions::GetParmDictionary();
  ASSERT_TRUE(dictionary != nullptr);
  for (BasicType const& basic : kBasicTypes) {
    SCOPED_TRACE(basic.name);
    ZEPICkeType_var first = (dictionary.Get()->*basic.getter)();
    ASSERT_TRUE(first != nullptr);
    ZEPICkeType_var again = (dictionary.Get()->*basic.getter)();
    EXPECT_TRUE(first == again);
    ZEPIParmDictionary_var later = ZEPCkeGlobalFunctions::GetParmDictionary();
    ASSERT_TRUE(later != nullptr);
    EXPECT_TRUE(first == (later.Get()->*basic.getter)());
    ZEPIType_var plain(first);
    ASSERT_TRUE(plain != nullptr);
    EXPECT_TRUE(plain == first);
    EXPECT_EQ(0, ReferencesTakenBy([&] { ZEPICkeType_var type = (dictionary.Get()->*basic.getter)(); }));
  }
}

// Each basic type is the type of its values, and no other basic type is:
// the dispatch chooses a value's setter by these equalities.
TEST_F(KnowledgeLayer, BasicTypesAreTheTypesOfTheirValuesAndDistinct) {
  ZEPIParmDictionary_var dictionary = ZEPCkeGlobalFunctions::GetParmDictionary();
  ASSERT_TRUE(dictionary != nullptr);
  struct Case {
    char const* description;
    ZEPIValue_var value;
    TypeGetter type;
  };
  Case const cases[] = {
      {"an integer", Host().MakeInteger(42), &ZEPIParmDictionary::GetIntegerType},
      {"a real", Host().MakeReal(2.5), &ZEPIParmDictionary::GetRealType},
      {"a string", Host().MakeString("abc"), &ZEPIParmDictionary::GetStringType},
      {"a boolean", Host().MakeBoolean(1), &ZEPIParmDictionary::GetBooleanType},
      {"a date", Host().MakeDate("86400"), &ZEPIParmDictionary::GetDateType},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    ASSERT_TRUE(row.value != nullptr);
    ZEPICkeParm_var parm(row.value);
    ASSERT_TRUE(parm != nullptr);
    ZEPICkeType_var type = parm->GetParmType();
    ASSERT_TRUE(type != nullptr);
    EXPECT_TRUE(type == (dictionary.Get()->*row.type)());
    EXPECT_TRUE(TypeOf(row.value) == (dictionary.Get()->*row.type)());
    for (Case const& other : cases) {
      if (other.type != row.type) {
        EXPECT_FALSE(type == (dictionary.Get()->*other.type)()) << other.description;
      }
    }
  }
}

// The kind-of relations the dispatch rests on: a Length is a real, an
// Identifier a text but not a String, and neither booleans, dates nor texts
// are reals.
TEST_F(KnowledgeLayer, KindOfRelationsOfTheValueTypes) {
  ZEPIParmDictionary_var dictionary = ZEPCkeGlobalFunctions::GetParmDictionary();
  ASSERT_TRUE(dictionary != nullptr);
  struct Case {
    char const* description;
    ZEPIValue_var value;
    TypeGetter of;
    bool kind;
  };
  Case const cases[] = {
      {"Real of the real family", Host().MakeReal(1.0), &ZEPIParmDictionary::GetRealFamilyType, true},
      {"Length of the real family", Host().MakeReal(1.0, "Length"), &ZEPIParmDictionary::GetRealFamilyType, true},
      {"String of the string family", Host().MakeString("a"), &ZEPIParmDictionary::GetStringFamilyType, true},
      {"Identifier of the string family", Host().MakeString("a", "Identifier"),
       &ZEPIParmDictionary::GetStringFamilyType, true},
      {"Identifier of String", Host().MakeString("a", "Identifier"), &ZEPIParmDictionary::GetStringType, false},
      {"Boolean of the real family", Host().MakeBoolean(1), &ZEPIParmDictionary::GetRealFamilyType, false},
      {"Date of the real family", Host().MakeDate("86400"), &ZEPIParmDictionary::GetRealFamilyType, false},
      {"String of the real family", Host().MakeString("1"), &ZEPIParmDictionary::GetRealFamilyType, false},
      {"Length of the string family", Host().MakeReal(1.0, "Length"), &ZEPIParmDictionary::GetStringFamilyType, false},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    ZEPIType_var type = TypeOf(row.value);
    ASSERT_TRUE(type != nullptr);
    ZEPIType_var family((dictionary.Get()->*row.of)());
    ASSERT_TRUE(family != nullptr);
    EXPECT_EQ(row.kind, type->IsKindOfType(family) != 0);
    EXPECT_EQ(0, ReferencesTakenBy([&] { type->IsKindOfType(family); }));
  }
  ZEPIType_var identifier = TypeOf(Host().MakeString("a", "Identifier"));
  ASSERT_TRUE(identifier != nullptr);
  EXPECT_FALSE(identifier == dictionary->GetStringType());
}

TEST_F(KnowledgeLayer, TypeIsAKindOfItselfAndOfNoEmptyType) {
  for (ZEPIValue_var const& value : {Host().MakeReal(1.0, "Length"), Host().MakeInteger(1)}) {
    ZEPIType_var type = TypeOf(value);
    ASSERT_TRUE(type != nullptr);
    EXPECT_NE(0, type->IsKindOfType(type));
    EXPECT_EQ(0, type->IsKindOfType(ZEPIType_var()));
  }
}

}  // namespace
