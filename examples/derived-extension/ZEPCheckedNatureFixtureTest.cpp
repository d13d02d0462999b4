// The guide's fixture for an application-properties extension: a part whose
// late type carries the library's model attributes and the module's
// properties, each made by the name the test finds it back by.

#include "ZEPCheckedNatureProperties.h"
#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPPLMModelerEventActionType.h"
#include "ZEPSandboxTest.h"

#include <gmock/gmock.h>

#include <map>
#include <string>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ZEPSandboxTesting::HoldsAttribute;
using ZEPSandboxTesting::IsEvent;

class NaturesTest : public ZEPSandboxTest {
 protected:
  NaturesTest() {
    ZEPSandbox::DefineLateType("Part", {{"V_nature", ZEPSandbox::AttributeKind::String, false},
                                        {"V_discipline", ZEPSandbox::AttributeKind::String, false}});
    part = ZEPSandbox::CreateComponent(
        "Part", {ZEPSandbox::MakeExtension<ZEPEPsiModelAttributesPsiAdaptor2, ZEPIPsiModelAttributes>("Attributes"),
                 ZEPSandbox::MakeExtension<ZEPCheckedNatureProperties>("Natures")});
    // Not counted: the component holds its extensions while `part` lives.
    natures = ZEPSandbox::FindExtensionAs<ZEPCheckedNatureProperties>(part, "Natures");
  }

  ZEPBaseUnknown_var part;
  ZEPCheckedNatureProperties* natures = nullptr;
};

// A discipline the knowledge layer knows is added onto the part, whose
// "V_discipline" the client core writes with the type's name; the knowledge
// instance records the text, and the one event names the properties.
TEST_F(NaturesTest, KnownDisciplineIsAddedAndWritten) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
  ZEPIValue_var discipline = ZEPSandbox::MakeString("Mechanical");

  EXPECT_HR(S_OK, natures->SetDisciplineValue(discipline));

  EXPECT_EQ("MechanicalDiscipline", ZEPSandbox::DisciplineOf(part));
  EXPECT_THAT(part, HoldsAttribute("V_discipline", "MechanicalDiscipline"));
  EXPECT_EQ((std::map<std::string, std::string>{{"V_discipline", "Mechanical"}}), ZEPSandbox::InstanceValues(part));
  EXPECT_THAT(ZEPSandbox::Events(), ElementsAre(IsEvent("Product", "Natures", ZEPPLMModelerEventModifyAttribute)));
}

// An unknown text is forced through the model attributes' SetDiscipline,
// which the library's own refuse: nothing is written, added or recorded.
TEST_F(NaturesTest, UnknownDisciplineIsForcedAndRefusedByTheLibrarysModelAttributes) {
  ZEPIValue_var discipline = ZEPSandbox::MakeString("Electrical");

  EXPECT_HR(E_FAIL, natures->SetDisciplineValue(discipline));

  EXPECT_EQ("", ZEPSandbox::DisciplineOf(part));
  EXPECT_THAT(part, HoldsAttribute("V_discipline"));
  EXPECT_THAT(ZEPSandbox::InstanceValues(part), IsEmpty());
  EXPECT_THAT(ZEPSandbox::Events(), IsEmpty());
}

}  // namespace
