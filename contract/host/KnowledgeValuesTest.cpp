// The knowledge layer's values, lists and instances, the type dictionary's
// lookup, the discipline types, and the base of instance extensions.

#include "ZEPContractTest.h"

#include "ZEPCkeTypeProtectedServices.h"
#include "ZEPGlobalFunctions.h"
#include "ZEPIInstance.h"
#include "ZEPIList.h"
#include "ZEPIType.h"
#include "ZEPITypeDictionary.h"
#include "ZEPKweInstanceExtensionAdapter.h"
#include "ZEPListValZEPIType_var.h"

#include <string>
#include <vector>

namespace {

using namespace ZEPContract;

ZEPIValue_var Adopt(ZEPIValue* value) {
  return ZEPIValue_var(value, ZEPAdoptReference());
}

// Each read answers the value as its plain type; every value has a text
// form: decimal numbers, "true" or "false", the text itself.
TEST_F(KnowledgeLayer, ValuesReadAsTheirPlainTypeAndText) {
  struct Case {
    char const* description;
    ZEPIValue_var value;
    char const* text;
  };
  ZEPIValue_var integer = Host().MakeInteger(42);
  ZEPIValue_var negative = Host().MakeInteger(-7);
  ZEPIValue_var real = Host().MakeReal(2.5);
  ZEPIValue_var tenth = Host().MakeReal(0.1);
  ZEPIValue_var length = Host().MakeReal(3.25, "Length");
  ZEPIValue_var yes = Host().MakeBoolean(1);
  ZEPIValue_var no = Host().MakeBoolean(0);
  ASSERT_TRUE(integer != nullptr && negative != nullptr && real != nullptr && tenth != nullptr);
  ASSERT_TRUE(length != nullptr && yes != nullptr && no != nullptr);
  EXPECT_EQ(42, integer->GetIntegerValue());
  EXPECT_EQ(-7, negative->GetIntegerValue());
  EXPECT_EQ(2.5, real->GetRealValue());
  EXPECT_EQ(0.1, tenth->GetRealValue());
  EXPECT_EQ(3.25, length->GetRealValue());
  EXPECT_EQ(1, yes->GetBooleanValue());
  EXPECT_EQ(0, no->GetBooleanValue());
  Case const cases[] = {
      {"an integer", integer, "42"},
      {"a negative integer", negative, "-7"},
      {"a real", real, "2.5"},
      {"a real without an exact binary form", tenth, "0.1"},
      {"a length", length, "3.25"},
      {"true", yes, "true"},
      {"false", no, "false"},
      {"a string", Host().MakeString("Mechanical"), "Mechanical"},
      {"an identifier", Host().MakeString("ID-7", "Identifier"), "ID-7"},
      {"a date", Host().MakeDate("86400"), "86400"},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    ASSERT_TRUE(row.value != nullptr);
    EXPECT_STREQ(row.text, row.value->GetTextValue().ConvertToChar());
    EXPECT_EQ(0, ReferencesTakenBy([&] { row.value->GetTextValue(); }));
  }
}

// A list is a value whose list face holds the items at 1 to the count;
// other positions are refused and empty the caller's handle.
TEST_F(KnowledgeLayer, ListHoldsItsItemsAtPositionsOneToCount) {
  ZEPIValue_var value = Host().MakeList({Host().MakeInteger(10), Host().MakeInteger(20), Host().MakeInteger(30)});
  ASSERT_TRUE(value != nullptr);
  ZEPIList_var list(value);
  ASSERT_TRUE(list != nullptr);
  EXPECT_EQ(3, list->GetItemCount());
  for (int position = 1; position <= 3; ++position) {
    SCOPED_TRACE(position);
    ZEPIValue_var item;
    EXPECT_EQ(1, ReferencesTakenBy([&] { EXPECT_HR(S_OK, list->GetItem(position, item)); }));
    ASSERT_TRUE(item != nullptr);
    EXPECT_EQ(10 * position, item->GetIntegerValue());
  }
  for (int position : {0, 4, -1}) {
    SCOPED_TRACE(position);
    ZEPIValue_var item = Host().MakeInteger(99);
    EXPECT_HR(E_INVALIDARG, list->GetItem(position, item));
    EXPECT_TRUE(item == nullptr);
  }

  ZEPIList_var empty(Host().MakeList({}));
  ASSERT_TRUE(empty != nullptr);
  EXPECT_EQ(0, empty->GetItemCount());
  ZEPIValue_var item = Host().MakeInteger(99);
  EXPECT_HR(E_INVALIDARG, empty->GetItem(1, item));
  EXPECT_TRUE(item == nullptr);
}

// The entry of the dispatch tells lists from single values by the list
// face alone.
TEST_F(KnowledgeLayer, SingleValueHasNoListFace) {
  for (ZEPIValue_var const& value : {Host().MakeInteger(1), Host().MakeReal(1.5), Host().MakeString("a"),
                                     Host().MakeBoolean(1), Host().MakeDate("86400")}) {
    ASSERT_TRUE(value != nullptr);
    EXPECT_TRUE(ZEPIList_var(value) == nullptr) << value->GetTextValue().ConvertToChar();
  }
}

// An instance records a value under a name, keeps it after the caller let
// go of it, and hands it out counted; a new value replaces the old.
TEST_F(KnowledgeLayer, InstanceRecordsValuesUnderNames) {
  ZEPBaseUnknown_var part = MakePart();
  ZEPIInstance_var instance(part);
  ASSERT_TRUE(instance != nullptr);
  {
    ZEPIValue_var nature = Host().MakeString("Bought");
    EXPECT_HR(S_OK, instance->SetNamedValue("V_nature", nature));
  }
  long const before = Host().HeldReferences();
  ZEPIValue_var read = Adopt(instance->GetNamedValue("V_nature"));
  ASSERT_TRUE(read != nullptr);
  EXPECT_EQ(before + 1, Host().HeldReferences());
  EXPECT_STREQ("Bought", read->GetTextValue().ConvertToChar());
  read = nullptr;
  EXPECT_EQ(before, Host().HeldReferences());

  ZEPIValue_var made = Host().MakeString("Made");
  EXPECT_HR(S_OK, instance->SetNamedValue("V_nature", made));
  read = Adopt(instance->GetNamedValue("V_nature"));
  ASSERT_TRUE(read != nullptr);
  EXPECT_TRUE(read == made);

  EXPECT_EQ(nullptr, Adopt(instance->GetNamedValue("V_usage")).Get());

  ZEPIValue_var list = Host().MakeList({Host().MakeInteger(1)});
  EXPECT_HR(S_OK, instance->SetNamedListValue("V_counts", list));
  read = Adopt(instance->GetNamedValue("V_counts"));
  ASSERT_TRUE(read != nullptr);
  EXPECT_TRUE(ZEPIList_var(read) != nullptr);
}

TEST_F(KnowledgeLayer, InstanceRefusesAnEmptyNameAnEmptyValueOrAListWithoutListFace) {
  ZEPBaseUnknown_var part = MakePart();
  ZEPIInstance_var instance(part);
  ASSERT_TRUE(instance != nullptr);
  ZEPIValue_var nature = Host().MakeString("Bought");
  ASSERT_HR(S_OK, instance->SetNamedValue("V_nature", nature));
  ZEPIValue_var other = Host().MakeString("Made");
  EXPECT_HR(E_INVALIDARG, instance->SetNamedValue("", other));
  EXPECT_HR(E_INVALIDARG, instance->SetNamedValue("V_nature", ZEPIValue_var()));
  EXPECT_HR(E_INVALIDARG, instance->SetNamedListValue("V_nature", other));
  EXPECT_HR(E_INVALIDARG, instance->SetNamedListValue("", Host().MakeList({})));
  ZEPIValue_var read = Adopt(instance->GetNamedValue("V_nature"));
  ASSERT_TRUE(read != nullptr);
  EXPECT_STREQ("Bought", read->GetTextValue().ConvertToChar());
}

// The type dictionary finds product types by name: S_OK with the type,
// S_FALSE and nothing for an unknown name; an empty name or a filled handle
// is refused.
TEST_F(KnowledgeLayer, FindTypeByNameFindsProductTypes) {
  ASSERT_TRUE(Host().DefineProductType("Bracket"));
  ZEPITypeDictionary_var dictionary = ZEPGlobalFunctions::GetTypeDictionary();
  ASSERT_TRUE(dictionary != nullptr);
  ZEPIType_var found;
  EXPECT_EQ(1, ReferencesTakenBy([&] { EXPECT_HR(S_OK, dictionary->FindTypeByName("Bracket", found)); }));
  ASSERT_TRUE(found != nullptr);
  EXPECT_STREQ("Bracket", found->GetTypeName().ConvertToChar());

  ZEPIType_var unknown;
  EXPECT_HR(S_FALSE, dictionary->FindTypeByName("Widget", unknown));
  EXPECT_TRUE(unknown == nullptr);
  EXPECT_HR(E_INVALIDARG, dictionary->FindTypeByName("", unknown));
  EXPECT_TRUE(unknown == nullptr);

  ZEPIType_var const kept = found;
  EXPECT_HR(E_INVALIDARG, dictionary->FindTypeByName("Bracket", found));
  EXPECT_TRUE(found.Get() == kept.Get());
}

// A discipline type is found by the text of an attribute value: 0 with the
// type, 1 and nothing when there is none; an empty text or a filled handle
// is refused.
TEST_F(KnowledgeLayer, DisciplineTypeIsFoundByAttributeValueText) {
  ASSERT_TRUE(Host().DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
  ZEPIType_var found;
  EXPECT_EQ(0, ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue("Mechanical", found));
  ASSERT_TRUE(found != nullptr);
  EXPECT_STREQ("MechanicalDiscipline", found->GetTypeName().ConvertToChar());

  ZEPIType_var unknown;
  EXPECT_EQ(1, ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue("Electrical", unknown));
  EXPECT_TRUE(unknown == nullptr);
  EXPECT_EQ(E_INVALIDARG, ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue("", unknown));
  EXPECT_TRUE(unknown == nullptr);

  ZEPIType_var const kept = found;
  EXPECT_EQ(E_INVALIDARG, ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue("Mechanical", found));
  EXPECT_TRUE(found.Get() == kept.Get());
}

// The base of instance extensions knows no type and stores nothing; it reads
// what the object's knowledge instance holds.
TEST_F(KnowledgeLayer, InstanceExtensionBaseKnowsNoTypeStoresNothingAndReadsTheInstance) {
  ASSERT_TRUE(Host().DefineProductType("Bracket"));
  ZEPBaseUnknown_var part = MakePart();
  auto* base = static_cast<ZEPKweInstanceExtensionAdapter*>(Host().FindExtension(part, kInstanceExtension));
  ASSERT_NE(nullptr, base);

  ZEPListValZEPIType_var types;
  ZEPITypeDictionary_var dictionary = ZEPGlobalFunctions::GetTypeDictionary();
  ASSERT_TRUE(dictionary != nullptr);
  ZEPIType_var bracket;
  ASSERT_HR(S_OK, dictionary->FindTypeByName("Bracket", bracket));
  types.Append(bracket);
  EXPECT_HR(E_NOTIMPL, base->ListSupportedTypes(types));
  ASSERT_EQ(1, types.Size());
  EXPECT_TRUE(types[1] == bracket);

  ZEPIValue_var usage = Host().MakeString("Spare");
  EXPECT_HR(E_NOTIMPL, base->SetValue("V_usage", usage));
  EXPECT_EQ(nullptr, Adopt(base->GetValue("V_usage")).Get());

  ZEPIInstance_var instance(part);
  ASSERT_TRUE(instance != nullptr);
  ASSERT_HR(S_OK, instance->SetNamedValue("V_usage", usage));
  ZEPIValue_var read;
  EXPECT_EQ(1, ReferencesTakenBy([&] { read = Adopt(base->GetValue("V_usage")); }));
  ASSERT_TRUE(read != nullptr);
  EXPECT_STREQ("Spare", read->GetTextValue().ConvertToChar());
}

}  // namespace
