// The checked natures' application properties on the sandbox host: a nature
// with text goes on to the product modeler, an empty one is refused before
// anything is written, also when the product modeler's
// SetApplicativeParameters calls the override.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPPLMModelerEventActionType.h"
#include "ZEPRecordedExtensions.h"
#include "ZEPSandboxTest.h"

#include <gmock/gmock.h>

#include <map>
#include <string>
#include <vector>

namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ZEPSandboxTesting::ExtensionCallsOf;
using ZEPSandboxTesting::HoldsAttribute;
using ZEPSandboxTesting::IsEvent;
using ZEPSandboxTesting::JournalSteps;

class CheckedNaturePropertiesTest : public ZEPSandboxTest {
 protected:
  CheckedNaturePropertiesTest() {
    ZEPSandbox::DefineLateType("Part", {{"V_nature", ZEPSandbox::AttributeKind::String, false},
                                        {"V_discipline", ZEPSandbox::AttributeKind::String, false},
                                        {"V_usage", ZEPSandbox::AttributeKind::String, false}});
    part = ZEPSandbox::CreateComponent(
        "Part", {ZEPSandbox::MakeExtension<ZEPEPsiModelAttributesPsiAdaptor2, ZEPIPsiModelAttributes>("Attributes"),
                 ZEPSandbox::MakeExtension<ZEPRecordedCheckedNatureProperties>("Natures")});
    properties = ZEPSandbox::FindExtensionAs<ZEPRecordedCheckedNatureProperties>(part, "Natures");
    ZEPSandbox::ClearJournal();
  }

  ZEPBaseUnknown_var part;
  ZEPRecordedCheckedNatureProperties* properties = nullptr;
};

// A nature with text is the product modeler's, once its text is read:
// written through the model attributes, logged, recorded on the knowledge
// instance.
TEST_F(CheckedNaturePropertiesTest, NatureWithTextIsSetByTheProductModeler) {
  ZEPIValue_var nature = ZEPSandbox::MakeString("Definition");

  ASSERT_HR(S_OK, properties->SetNatureValue(nature));
  EXPECT_THAT(ExtensionCallsOf(properties), ElementsAre("SetNatureValue(" + ZEPSandbox::LabelOf(nature) + ")"));
  std::vector<std::string> journal = JournalSteps();
  ASSERT_FALSE(journal.empty());
  EXPECT_EQ("ZEPIValue::GetTextValue", journal.front());
  EXPECT_THAT(journal, Contains("ZEPPLMClientCoreAttrMgr::SetString(V_nature)"));
  EXPECT_THAT(journal, Contains("ZEPIInstance::SetNamedValue(V_nature)"));
  EXPECT_THAT(part, HoldsAttribute("V_nature", "Definition"));
  EXPECT_THAT(ZEPSandbox::Events(), ElementsAre(IsEvent("Product", "Attributes", ZEPPLMModelerEventModifyAttribute)));
  EXPECT_EQ((std::map<std::string, std::string>{{"V_nature", "Definition"}}), ZEPSandbox::InstanceValues(part));
}

// An empty nature is refused after reading its text, and nothing else
// happens; a null one is the product modeler's refusal.
TEST_F(CheckedNaturePropertiesTest, RefusedNatureWritesNothing) {
  struct Case {
    char const* what;
    ZEPIValue_var nature;
    HRESULT result;
    std::vector<std::string> journal;
  } const cases[] = {
      {"empty", ZEPSandbox::MakeString(""), E_INVALIDARG, {"ZEPIValue::GetTextValue"}},
      {"null", ZEPIValue_var(), E_FAIL, {}},
  };
  for (Case const& c : cases) {
    SCOPED_TRACE(c.what);
    ZEPSandbox::ClearExtensionCalls();
    ZEPSandbox::ClearJournal();

    EXPECT_HR(c.result, properties->SetNatureValue(c.nature));
    std::string const recorded = c.nature == nullptr ? "null" : ZEPSandbox::LabelOf(c.nature);
    EXPECT_THAT(ExtensionCallsOf(properties), ElementsAre("SetNatureValue(" + recorded + ")"));
    EXPECT_EQ(c.journal, JournalSteps());
    EXPECT_THAT(part, HoldsAttribute("V_nature"));
    EXPECT_THAT(ZEPSandbox::Events(), IsEmpty());
    EXPECT_THAT(ZEPSandbox::InstanceValues(part), IsEmpty());
  }
}

// The product modeler's SetApplicativeParameters sets the discipline and
// the usage, then calls the override with the nature: refused, it fails the
// whole call with E_FAIL and leaves the first two set.
TEST_F(CheckedNaturePropertiesTest, ApplicativeParametersReachTheOverride) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
  ZEPIValue_var discipline = ZEPSandbox::MakeString("Mechanical");
  ZEPIValue_var usage = ZEPSandbox::MakeString("Assembly");
  ZEPIValue_var nature = ZEPSandbox::MakeString("");

  EXPECT_HR(E_FAIL, properties->SetApplicativeParameters(discipline, usage, nature));
  EXPECT_THAT(ExtensionCallsOf(properties), ElementsAre("SetNatureValue(" + ZEPSandbox::LabelOf(nature) + ")"));
  EXPECT_EQ("MechanicalDiscipline", ZEPSandbox::DisciplineOf(part));
  EXPECT_THAT(part, HoldsAttribute("V_discipline", "MechanicalDiscipline"));
  EXPECT_THAT(part, HoldsAttribute("V_usage", "Assembly"));
  EXPECT_THAT(part, HoldsAttribute("V_nature"));
  EXPECT_EQ((std::map<std::string, std::string>{{"V_discipline", "Mechanical"}, {"V_usage", "Assembly"}}),
            ZEPSandbox::InstanceValues(part));
}

}  // namespace
