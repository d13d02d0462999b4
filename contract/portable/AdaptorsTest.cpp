// The instance extension adapter and the action-notification adaptor on
// any host.

#include "ZEPPortableTest.h"

#include "ZEPGlobalFunctions.h"
#include "ZEPITypeDictionary.h"
#include "ZEPListValZEPIType_var.h"

#include <string>
#include <vector>

namespace {

using namespace ZEPPortable;

class InstanceAdapter : public PortableTest {};
class ActionAdaptor : public PortableTest {};

// The part supports the product type its late type names without "PCCMem"
// and "OSM_". Each late type here holds each part at most once, so the
// answer is the same whether the host's replacement takes every occurrence
// or the first.
TEST_F(InstanceAdapter, ListSupportedTypesAppendsTheProductTypeOfTheLateType) {
  ASSERT_TRUE(Host().DefineProductType(kProductType));
  struct Case {
    char const* lateType;
    HRESULT expected;
    bool appended;
  };
  Case const cases[] = {
      {"PCCMemBracket", S_OK, true}, {"OSM_Bracket", S_OK, true},      {"OSM_PCCMemBracket", S_OK, true},
      {"Bracket", S_OK, true},       {"PCCMemWidget", S_FALSE, false}, {"PCCMem", E_FAIL, false},
      {"OSM_", E_FAIL, false},       {"PCCMemOSM_", E_FAIL, false},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.lateType);
    ASSERT_TRUE(row.lateType == std::string(kPartType) || DefinePartType(row.lateType));
    ZEPBaseUnknown_var part = MakePart(ZEPHostSetup::Faces(), row.lateType);
    ASSERT_TRUE(part != nullptr);
    auto* adapter = AdaptorOf<ZEPPrdInstanceExtensionAdapter>(part, kInstanceAdapter);
    ASSERT_NE(nullptr, adapter);
    ZEPListValZEPIType_var types;
    // The list holds its own reference on the type it is given.
    EXPECT_EQ(row.appended ? 1 : 0,
              ReferencesTakenBy([&] { EXPECT_HR(row.expected, adapter->ListSupportedTypes(types)); }));
    ASSERT_EQ(row.appended ? 1 : 0, types.Size());
    if (row.appended) {
      ASSERT_TRUE(types[1] != nullptr);
      EXPECT_STREQ(kProductType, types[1]->GetTypeName().ConvertToChar());
    }
  }
}

// The types already in the caller's list stay in front.
TEST_F(InstanceAdapter, ListSupportedTypesKeepsTheEntriesBefore) {
  ASSERT_TRUE(Host().DefineProductType(kProductType));
  ASSERT_TRUE(Host().DefineProductType("Widget"));
  ZEPITypeDictionary_var dictionary = ZEPGlobalFunctions::GetTypeDictionary();
  ASSERT_TRUE(dictionary != nullptr);
  ZEPIType_var widget;
  ASSERT_HR(S_OK, dictionary->FindTypeByName("Widget", widget));
  ZEPBaseUnknown_var part = MakePart();
  auto* adapter = AdaptorOf<ZEPPrdInstanceExtensionAdapter>(part, kInstanceAdapter);
  ASSERT_NE(nullptr, adapter);
  ZEPListValZEPIType_var types;
  types.Append(widget);
  EXPECT_HR(S_OK, adapter->ListSupportedTypes(types));
  ASSERT_EQ(2, types.Size());
  EXPECT_TRUE(types[1] == widget);
  ASSERT_TRUE(types[2] != nullptr);
  EXPECT_STREQ(kProductType, types[2]->GetTypeName().ConvertToChar());
}

TEST_F(InstanceAdapter, SetValueIsRefused) {
  ZEPBaseUnknown_var part = MakePart();
  auto* adapter = AdaptorOf<ZEPPrdInstanceExtensionAdapter>(part, kInstanceAdapter);
  ASSERT_NE(nullptr, adapter);
  ZEPIValue_var value = Host().MakeString("Spare");
  EXPECT_EQ(0, ReferencesTakenBy([&] {
              EXPECT_HR(E_FAIL, adapter->SetValue("V_usage", value));
              EXPECT_HR(E_FAIL, adapter->SetValue("", ZEPIValue_var()));
            }));
}

// An attribute modification logs one event naming the object's
// implementation, and answers the log's result.
TEST_F(ActionAdaptor, AfterAttributeModificationLogsOneEventNamingTheImplementation) {
  ZEPBaseUnknown_var part = MakeActionPart();
  ASSERT_TRUE(part != nullptr);
  auto* adaptor = AdaptorOf<ZEPPrdPLMClientCoreInformSEOnActionAdaptor>(part, kActionAdaptor);
  ASSERT_NE(nullptr, adaptor);
  for (char const* attribute : {"V_name", ""}) {
    SCOPED_TRACE(std::string("\"") + attribute + "\"");
    std::size_t const logged = Host().Events().size();
    EXPECT_EQ(0, ReferencesTakenBy([&] { EXPECT_HR(S_OK, adaptor->AfterAttributeModification(attribute)); }));
    EXPECT_EQ(std::vector<std::string>({std::string("Product ") + kPartType + " 8"}), EventsNaming(part, logged));
  }
}

// Deletion in context is accepted, whatever the context; the other
// notifications are the client core's.
TEST_F(ActionAdaptor, DeletionInContextIsAccepted) {
  ZEPBaseUnknown_var part = MakeActionPart();
  auto* adaptor = AdaptorOf<ZEPPrdPLMClientCoreInformSEOnActionAdaptor>(part, kActionAdaptor);
  ASSERT_NE(nullptr, adaptor);
  for (short context : {static_cast<short>(0), static_cast<short>(1), static_cast<short>(-1)}) {
    SCOPED_TRACE(context);
    EXPECT_HR(S_OK, adaptor->BeforeDeleteInContext(context));
    EXPECT_HR(S_OK, adaptor->CheckBeforeDeleteInContext(context));
  }
  EXPECT_HR(S_OK, adaptor->BeforeDelete());
  EXPECT_TRUE(Host().Events().empty());
}

}  // namespace
