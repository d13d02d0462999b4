// The quantities' model attributes on the sandbox host: the product
// modeler's knowledge dispatch reaches the override, which writes through the
// product modeler's setter.

#include "ZEPPLMModelerEventActionType.h"
#include "ZEPRecordedExtensions.h"
#include "ZEPSandboxTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ZEPSandboxTesting::ExtensionCallsOf;
using ZEPSandboxTesting::HoldsAttribute;
using ZEPSandboxTesting::IsEvent;
using ZEPSandboxTesting::JournalSteps;

class QuantityModelAttributesTest : public ZEPSandboxTest {
 protected:
  QuantityModelAttributesTest() {
    ZEPSandbox::DefineLateType("Bracket", {{"V_quantity", ZEPSandbox::AttributeKind::Integer, false},
                                           {"V_mass", ZEPSandbox::AttributeKind::Real, false}});
    bracket = ZEPSandbox::CreateComponent(
        "Bracket",
        {ZEPSandbox::MakeExtension<ZEPRecordedQuantityModelAttributes, ZEPIPsiModelAttributes>("Quantities")});
    modelAttributes = bracket;
    quantities = ZEPSandbox::FindExtensionAs<ZEPRecordedQuantityModelAttributes>(bracket, "Quantities");
    ZEPSandbox::ClearJournal();
  }

  ZEPBaseUnknown_var bracket;
  ZEPIPsiModelAttributes_var modelAttributes;
  ZEPRecordedQuantityModelAttributes* quantities = nullptr;
};

// A negative quantity is written as zero; zero and above as they are.
TEST_F(QuantityModelAttributesTest, DispatchedIntegerReachesTheOverride) {
  struct Case {
    int given;
    int written;
  } const cases[] = {{-3, 0}, {-1, 0}, {0, 0}, {1, 1}, {12, 12}};
  for (Case const& c : cases) {
    SCOPED_TRACE("given " + std::to_string(c.given));
    ZEPSandbox::ClearExtensionCalls();
    ZEPSandbox::ClearJournal();
    ZEPIValue_var quantity = ZEPSandbox::MakeInteger(c.given);

    ASSERT_HR(S_OK, modelAttributes->InitialSetValue("V_quantity", quantity));
    EXPECT_THAT(ExtensionCallsOf(quantities),
                ElementsAre("SetIntegerSva(V_quantity, " + std::to_string(c.given) + ")"));
    EXPECT_THAT(bracket, HoldsAttribute("V_quantity", c.written));
  }
}

// The dispatch reads the integer; the override writes through the product
// modeler's setter: the client-core write, then the attribute-modification
// event of the extension. (Before the read, the dispatch finds the value's
// type; its first call in a process also makes the parameter dictionary.)
TEST_F(QuantityModelAttributesTest, WritesThroughTheProductModeler) {
  ZEPIValue_var quantity = ZEPSandbox::MakeInteger(-3);

  ASSERT_HR(S_OK, modelAttributes->InitialSetValue("V_quantity", quantity));
  std::vector<std::string> const journal = JournalSteps();
  auto const read = std::find(journal.begin(), journal.end(), "ZEPIValue::GetIntegerValue");
  ASSERT_NE(journal.end(), read) << ::testing::PrintToString(journal);
  EXPECT_THAT(
      std::vector<std::string>(read, journal.end()),
      ElementsAre("ZEPIValue::GetIntegerValue", "ZEPBaseUnknown::QueryInterface(ZEPIPLMClientCoreSpecializedEntity)",
                  "ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr", "ZEPPLMClientCoreAttrMgr::SetInteger(V_quantity)",
                  "ZEPPLMClientCoreAttrMgr::~ZEPPLMClientCoreAttrMgr",
                  "ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices(Product)",
                  "ZEPPLMCommonPrivateEventServices::LogPLMEvent(Product)",
                  "ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices(Product)"));
  EXPECT_THAT(ZEPSandbox::Events(), ElementsAre(IsEvent("Product", "Quantities", ZEPPLMModelerEventModifyAttribute)));
}

// A real knowledge value is not an integer: the product modeler writes it
// without the override.
TEST_F(QuantityModelAttributesTest, RealValueDoesNotReachTheOverride) {
  ZEPIValue_var mass = ZEPSandbox::MakeReal(-2.5);

  ASSERT_HR(S_OK, modelAttributes->InitialSetValue("V_mass", mass));
  EXPECT_THAT(ZEPSandbox::ExtensionCalls(), IsEmpty());
  EXPECT_THAT(bracket, HoldsAttribute("V_mass", -2.5));
}

// The client core refuses the write: the code comes back, nothing is
// written and no event is logged.
TEST_F(QuantityModelAttributesTest, RefusedWriteLeavesTheQuantity) {
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(bracket, "V_quantity", {5}));
  ASSERT_HR(S_OK, ZEPSandbox::InjectFault({"ZEPPLMClientCoreAttrMgr::SetInteger", "V_quantity", 1, E_ACCESSDENIED}));
  ZEPIValue_var quantity = ZEPSandbox::MakeInteger(-3);

  EXPECT_HR(E_ACCESSDENIED, modelAttributes->InitialSetValue("V_quantity", quantity));
  EXPECT_THAT(ExtensionCallsOf(quantities), ElementsAre("SetIntegerSva(V_quantity, -3)"));
  EXPECT_THAT(bracket, HoldsAttribute("V_quantity", 5));
  EXPECT_THAT(ZEPSandbox::Events(), IsEmpty());
}

}  // namespace
