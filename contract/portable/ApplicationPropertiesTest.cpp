// The application-properties adaptor on any host: nature, usage and
// discipline written as attributes and recorded on the knowledge instance;
// the discipline through a discipline type, forced otherwise.

#include "ZEPPortableTest.h"

#include "ZEPIInstance.h"

#include <string>
#include <vector>

namespace {

using namespace ZEPPortable;

class ApplicationProperties : public PortableTest {
 protected:
  void SetUp() override {
    PortableTest::SetUp();
    ASSERT_TRUE(Host().DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
    part = MakePart();
    ASSERT_TRUE(part != nullptr);
    properties = AdaptorOf<ZEPPrdPsiPLMPropertiesForApplicationAdaptor>(part, kProperties);
    ASSERT_NE(nullptr, properties);
  }

  // The text of the value the knowledge instance records under the name;
  // "<none>" when it records none.
  std::string Recorded(char const* name) const {
    ZEPIInstance_var instance(part);
    if (instance == nullptr) return "<no instance>";
    ZEPIValue_var value(instance->GetNamedValue(name), ZEPAdoptReference());
    return value != nullptr ? value->GetTextValue().ConvertToChar() : "<none>";
  }

  ZEPBaseUnknown_var part;
  ZEPPrdPsiPLMPropertiesForApplicationAdaptor* properties = nullptr;
};

// Nature and usage go through the model attributes: the attribute written
// with its event, then the value recorded on the knowledge instance.
TEST_F(ApplicationProperties, NatureAndUsageAreWrittenAndRecorded) {
  ZEPIValue_var nature = Host().MakeString("Bought");
  ZEPIValue_var usage = Host().MakeString("Spare");
  EXPECT_HR(S_OK, properties->SetNatureValue(nature));
  EXPECT_HR(S_OK, properties->SetUsageValue(usage));
  EXPECT_EQ(Values({std::string("Bought")}), Host().ReadAttribute(part, "V_nature"));
  EXPECT_EQ(Values({std::string("Spare")}), Host().ReadAttribute(part, "V_usage"));
  EXPECT_EQ("Bought", Recorded("V_nature"));
  EXPECT_EQ("Spare", Recorded("V_usage"));
  std::string const modification = std::string("Product ") + kModelAttributes + " 8";
  EXPECT_EQ(std::vector<std::string>({modification, modification}),
            EventsNaming(Host().FindExtension(part, kModelAttributes)));
}

// A discipline whose text is a discipline type goes onto the object through
// the client core, with one event naming the properties adaptor.
TEST_F(ApplicationProperties, DisciplineOfADisciplineTypeGoesOntoTheObject) {
  ZEPIValue_var discipline = Host().MakeString("Mechanical");
  EXPECT_HR(S_OK, properties->SetDisciplineValue(discipline));
  EXPECT_EQ("MechanicalDiscipline", Host().DisciplineOf(part));
  EXPECT_EQ(Values({std::string("MechanicalDiscipline")}), Host().ReadAttribute(part, "V_discipline"));
  EXPECT_EQ("Mechanical", Recorded("V_discipline"));
  EXPECT_EQ(std::vector<std::string>({std::string("Product ") + kProperties + " 8"}), EventsNaming(properties));
}

// Without a discipline type the discipline is forced through the model
// attributes, which refuse it: nothing written, nothing recorded.
TEST_F(ApplicationProperties, DisciplineWithoutADisciplineTypeIsForcedAndRefused) {
  ZEPIValue_var discipline = Host().MakeString("Hydraulic");
  EXPECT_HR(E_FAIL, properties->SetDisciplineValue(discipline));
  EXPECT_EQ("", Host().DisciplineOf(part));
  EXPECT_EQ(Values({}), Host().ReadAttribute(part, "V_discipline"));
  EXPECT_EQ("<none>", Recorded("V_discipline"));
  EXPECT_TRUE(Host().Events().empty());
}

// All three at once, discipline first; a null value among them sets
// nothing.
TEST_F(ApplicationProperties, ApplicativeParametersSetAllThreeOrNothing) {
  ZEPIValue_var discipline = Host().MakeString("Mechanical");
  ZEPIValue_var usage = Host().MakeString("Spare");
  ZEPIValue_var nature = Host().MakeString("Bought");
  EXPECT_HR(E_FAIL, properties->SetApplicativeParameters(discipline, usage, nullptr));
  EXPECT_EQ(Values({}), Host().ReadAttribute(part, "V_usage"));
  EXPECT_EQ("", Host().DisciplineOf(part));
  EXPECT_TRUE(Host().Events().empty());

  EXPECT_HR(S_OK, properties->SetApplicativeParameters(discipline, usage, nature));
  EXPECT_EQ("MechanicalDiscipline", Host().DisciplineOf(part));
  EXPECT_EQ(Values({std::string("Spare")}), Host().ReadAttribute(part, "V_usage"));
  EXPECT_EQ(Values({std::string("Bought")}), Host().ReadAttribute(part, "V_nature"));
  EXPECT_EQ("Mechanical", Recorded("V_discipline"));
  EXPECT_EQ("Spare", Recorded("V_usage"));
  EXPECT_EQ("Bought", Recorded("V_nature"));
  EXPECT_EQ(3u, Host().Events().size());
}

// Every property call gives back all it takes but the knowledge instance's
// own reference on the value it records.
TEST_F(ApplicationProperties, PropertiesGiveBackWhatTheyTakeButTheRecordedValue) {
  ZEPIValue_var nature = Host().MakeString("Bought");
  ZEPIValue_var discipline = Host().MakeString("Mechanical");
  ZEPIValue_var forced = Host().MakeString("Hydraulic");
  EXPECT_EQ(1, ReferencesTakenBy([&] { EXPECT_HR(S_OK, properties->SetNatureValue(nature)); }));
  EXPECT_EQ(1, ReferencesTakenBy([&] { EXPECT_HR(S_OK, properties->SetDisciplineValue(discipline)); }));
  EXPECT_EQ(0, ReferencesTakenBy([&] { EXPECT_HR(E_FAIL, properties->SetUsageValue(nullptr)); }));
  EXPECT_EQ(0, ReferencesTakenBy([&] { EXPECT_HR(E_FAIL, properties->SetDisciplineValue(forced)); }));
}

// An object without a knowledge instance, or without model attributes, is
// not one the properties can be set on: nothing is written.
TEST_F(ApplicationProperties, ObjectWithoutKnowledgeInstanceOrModelAttributesIsUnexpected) {
  ZEPBaseUnknown_var bare = MakePart(ZEPHostSetup::Faces{true, false});
  ASSERT_TRUE(bare != nullptr);
  auto* bareProperties = AdaptorOf<ZEPPrdPsiPLMPropertiesForApplicationAdaptor>(bare, kProperties);
  ASSERT_NE(nullptr, bareProperties);
  ZEPIValue_var nature = Host().MakeString("Bought");
  EXPECT_EQ(0, ReferencesTakenBy([&] { EXPECT_HR(E_UNEXPECTED, bareProperties->SetNatureValue(nature)); }));
  EXPECT_EQ(Values({}), Host().ReadAttribute(bare, "V_nature"));

  ZEPBaseUnknown_var alone = Host().CreateObject(
      kPartType, {ZEPHostSetup::MakeExtension<ZEPPrdPsiPLMPropertiesForApplicationAdaptor>(kProperties)});
  ASSERT_TRUE(alone != nullptr);
  auto* aloneProperties = AdaptorOf<ZEPPrdPsiPLMPropertiesForApplicationAdaptor>(alone, kProperties);
  ASSERT_NE(nullptr, aloneProperties);
  EXPECT_HR(E_UNEXPECTED, aloneProperties->SetUsageValue(nature));
  EXPECT_EQ(Values({}), Host().ReadAttribute(alone, "V_usage"));
  EXPECT_TRUE(Host().Events().empty());
}

}  // namespace
