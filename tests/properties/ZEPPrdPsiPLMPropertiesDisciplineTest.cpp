#include "ZEPPropertiesTestSupport.h"

#include "ZEPPLMModelerEventActionType.h"
#include "ZEPPsiPrdModelerKeyRegistration.h"

#include <gtest/gtest.h>

namespace {

class DisciplineTest : public ZEPPropertiesTest {
 protected:
  void SetUp() override {
    ZEPPropertiesTest::SetUp();
    ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
    ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Electrical", "ElectricalDiscipline"));
  }

  static std::vector<ZEPSandbox::HeldReference> Unbalanced(ZEPSandbox::LedgerMark const& mark) {
    return ZEPSandbox::UnbalancedSince(mark);
  }
};

std::string Describe(std::vector<ZEPSandbox::HeldReference> const& held) {
  std::string text;
  for (ZEPSandbox::HeldReference const& reference : held) {
    text += reference.object + " " + std::to_string(reference.references) + "\n";
  }
  return text;
}

// A discipline type found for the text goes onto the part through the
// client core with the product key, with one event naming the properties
// adaptor, held for the event log's call; the forced path is not taken.
// A positive code of the entity query or of the client core is success, the
// client core's the discipline's result; the event log's answer changes
// nothing, and the single-property setter records the value.
TEST_F(DisciplineTest, FoundTypeIsAddedOntoTheObject) {
  char const kAdd[] = "ZEPCkePLMCoreServices::AddDisciplineOntoObject";
  char const kLog[] = "ZEPPLMCommonPrivateEventServices::LogPLMEvent";
  struct Case {
    char const* description;
    std::vector<ZEPSandbox::Fault> faults;
    HRESULT expected;
    std::size_t events;
  };
  Case const cases[] = {
      {"the retrieval answers 0 with a type", {}, S_OK, 1},
      {"the entity query answers a positive code with the entity",
       {{"ZEPBaseUnknown::QueryInterface", "ZEPIPLMClientCoreSpecializedEntity", 1, S_FALSE, true}},
       S_OK,
       1},
      {"the client core answers S_FALSE", {{kAdd, "", 1, S_FALSE, true}}, S_FALSE, 1},
      {"the client core answers 0x00000002", {{kAdd, "", 1, 2, true}}, 2, 1},
      {"the event log refuses", {{kLog, "", 1, E_FAIL, false}}, S_OK, 0},
      {"the event log fails after logging", {{kLog, "", 1, E_ACCESSDENIED, true}}, S_OK, 1},
      {"the event log answers S_FALSE", {{kLog, "", 1, S_FALSE, true}}, S_OK, 1},
      {"the event log answers 0x00000002 without logging", {{kLog, "", 1, 2, false}}, S_OK, 0},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    Restart();
    ForcingProperties* adaptor = MakePart<ForcingProperties>();
    std::string const label = ZEPSandbox::LabelOf(part);
    ZEPIValue_var value = ZEPSandbox::MakeString("Mechanical");
    for (ZEPSandbox::Fault const& fault : row.faults) ASSERT_HR(S_OK, ZEPSandbox::InjectFault(fault));
    ZEPSandbox::ClearJournal();
    ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();

    EXPECT_HR(row.expected, SetDisciplineStep(adaptor, value));

    EXPECT_TRUE(Unbalanced(mark).empty()) << Describe(Unbalanced(mark));
    EXPECT_TRUE(adaptor->forced.empty());
    EXPECT_EQ("MechanicalDiscipline", ZEPSandbox::DisciplineOf(part));
    std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
    std::vector<std::string> const expected = {
        "ZEPIValue::GetTextValue",
        "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue(Mechanical)",
        "ZEPBaseUnknown::QueryInterface(ZEPIPLMClientCoreSpecializedEntity)",
        "ZEPIType::GetTypeName",
        "ZEPCkePLMCoreServices::AddDisciplineOntoObject(MechanicalDiscipline)",
        "AddRef adaptor",
        "ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices(Product)",
        "ZEPPLMCommonPrivateEventServices::LogPLMEvent(Product)",
        "ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices(Product)",
        "Release adaptor",
        "Release entity",
        "Release type",
    };
    std::map<std::string, std::string> const roles = {{ZEPSandbox::LabelOf(adaptor), "adaptor"},
                                                      {label + "/ZEPIPLMClientCoreSpecializedEntity", "entity"},
                                                      {"Type:MechanicalDiscipline", "type"}};
    EXPECT_EQ(expected, LifetimeSteps(journal, roles)) << ZEPJournal::Describe(journal);
    int const added = ZEPJournal::IndexOf(journal, kAdd);
    ASSERT_LE(0, added);
    EXPECT_EQ(label, journal[added].object);
    EXPECT_EQ(ZEPSandbox::KeyLabel(ZEPPsiPrdModelerKeyRegistration::PrdModelerKey), journal[added].detail);
    EXPECT_THAT(ZEPSandbox::Events(), ::testing::AllOf(::testing::SizeIs(row.events),
                                                       ::testing::Each(ZEPSandboxTesting::IsEvent(
                                                           "Product", kPropertiesName, ZEPSandbox::LabelOf(adaptor),
                                                           ZEPPLMModelerEventModifyAttribute))));

    // Through the single-property setter, any of these is a discipline set.
    Restart();
    adaptor = MakePart<ForcingProperties>();
    value = ZEPSandbox::MakeString("Mechanical");
    for (ZEPSandbox::Fault const& fault : row.faults) ASSERT_HR(S_OK, ZEPSandbox::InjectFault(fault));

    EXPECT_HR(S_OK, adaptor->SetDisciplineValue(value));

    EXPECT_EQ("MechanicalDiscipline", ZEPSandbox::DisciplineOf(part));
    EXPECT_EQ("Mechanical", InstanceText("V_discipline"));
    EXPECT_EQ(row.events, ZEPSandbox::Events().size());
    EXPECT_TRUE(adaptor->forced.empty());
  }
}

// A positive code of the client core is the discipline's result, with the
// event and without the forced path; the single-property setter reports it
// as S_OK and records the value.
TEST_F(DisciplineTest, PositiveAddCodeIsPassedOn) {
  ForcingProperties* adaptor = MakePart<ForcingProperties>();
  ZEPIValue_var value = ZEPSandbox::MakeString("Mechanical");
  ASSERT_HR(S_OK, ZEPSandbox::InjectFault({"ZEPCkePLMCoreServices::AddDisciplineOntoObject", "", 0, S_FALSE, true}));

  EXPECT_HR(S_FALSE, SetDisciplineStep(adaptor, value));
  EXPECT_EQ("MechanicalDiscipline", ZEPSandbox::DisciplineOf(part));
  EXPECT_EQ(1u, ZEPSandbox::Events().size());

  EXPECT_HR(S_OK, adaptor->SetDisciplineValue(value));
  EXPECT_EQ("Mechanical", InstanceText("V_discipline"));
  EXPECT_EQ(2u, ZEPSandbox::Events().size());
  EXPECT_TRUE(adaptor->forced.empty());
}

// Every outcome of the dictionary path but a type found and added forces the
// discipline with the text of the value, and the forced result is the
// discipline's, unchanged: a retrieval code other than exactly 0, no type,
// no entity (also when the query claims success without one, or fails after
// delivering one, which is then given back), a client core that refuses
// (also after it did add, or because the part holds another discipline and
// the discipline is added without replacing it). No event then.
TEST_F(DisciplineTest, FallsBackToTheForcedDiscipline) {
  char const kRetrieve[] = "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue";
  char const kQuery[] = "ZEPBaseUnknown::QueryInterface";
  char const kEntity[] = "ZEPIPLMClientCoreSpecializedEntity";
  char const kAdd[] = "ZEPCkePLMCoreServices::AddDisciplineOntoObject";
  enum Reached { Retrieval, EntityQuery, Addition };
  struct Case {
    char const* description;
    char const* text;
    std::vector<ZEPSandbox::Fault> faults;
    bool specializedEntity;
    Reached reached;
    char const* prior;       // the text of a discipline set before, or null
    char const* discipline;  // the part's discipline afterwards
  };
  Case const cases[] = {
      {"no discipline type for the text", "Acoustics", {}, true, Retrieval, nullptr, ""},
      {"the retrieval answers S_FALSE with a type",
       "Mechanical",
       {{kRetrieve, "", 1, S_FALSE, true}},
       true,
       Retrieval,
       nullptr,
       ""},
      {"the retrieval answers 0x00000002 with a type",
       "Mechanical",
       {{kRetrieve, "", 1, 2, true}},
       true,
       Retrieval,
       nullptr,
       ""},
      // The retrieval's code is a long: one whose low 32 bits are 0 is no 0.
      {"the retrieval answers 0x100000000 with a type",
       "Mechanical",
       {{kRetrieve, "", 1, 0x100000000L, true}},
       true,
       Retrieval,
       nullptr,
       ""},
      {"the retrieval answers 0xFFFFFFFF00000000 with a type",
       "Mechanical",
       {{kRetrieve, "", 1, static_cast<long>(0xFFFFFFFF00000000ull), true}},
       true,
       Retrieval,
       nullptr,
       ""},
      {"the retrieval answers S_OK without a type",
       "Mechanical",
       {{kRetrieve, "", 1, S_OK, false}},
       true,
       Retrieval,
       nullptr,
       ""},
      {"the retrieval fails", "Mechanical", {{kRetrieve, "", 1, E_ACCESSDENIED, false}}, true, Retrieval, nullptr, ""},
      {"the retrieval fails after delivering a type",
       "Mechanical",
       {{kRetrieve, "", 1, E_FAIL, true}},
       true,
       Retrieval,
       nullptr,
       ""},
      {"the part has no specialized entity", "Mechanical", {}, false, EntityQuery, nullptr, ""},
      {"the entity query succeeds without an entity",
       "Mechanical",
       {{kQuery, kEntity, 1, S_OK, false}},
       true,
       EntityQuery,
       nullptr,
       ""},
      {"the entity query fails after delivering the entity",
       "Mechanical",
       {{kQuery, kEntity, 1, E_FAIL, true}},
       true,
       EntityQuery,
       nullptr,
       ""},
      {"the client core refuses the discipline",
       "Mechanical",
       {{kAdd, "", 1, E_ACCESSDENIED, false}},
       true,
       Addition,
       nullptr,
       ""},
      {"the client core fails after adding the discipline",
       "Mechanical",
       {{kAdd, "", 1, E_FAIL, true}},
       true,
       Addition,
       nullptr,
       "MechanicalDiscipline"},
      {"the part holds another discipline", "Mechanical", {}, true, Addition, "Electrical", "ElectricalDiscipline"},
  };
  for (Case const& row : cases) {
    for (HRESULT forcedResult : {E_NOTIMPL, S_FALSE}) {
      SCOPED_TRACE(std::string(row.description) + ", forced " + ZEPSandbox::DescribeResult(forcedResult));
      Restart();
      ZEPSandbox::ComponentOptions options;
      options.specializedEntity = row.specializedEntity;
      ForcingProperties* adaptor = MakePart<ForcingProperties>(options);
      adaptor->forcedResult = forcedResult;
      if (row.prior != nullptr) {
        ZEPIValue_var prior = ZEPSandbox::MakeString(row.prior);
        ASSERT_HR(S_OK, SetDisciplineStep(adaptor, prior));
      }
      std::size_t const eventsBefore = ZEPSandbox::Events().size();
      ZEPIValue_var value = ZEPSandbox::MakeString(row.text);
      for (ZEPSandbox::Fault const& fault : row.faults) ASSERT_HR(S_OK, ZEPSandbox::InjectFault(fault));
      ZEPSandbox::ClearJournal();
      ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();

      EXPECT_HR(forcedResult, SetDisciplineStep(adaptor, value));

      EXPECT_TRUE(Unbalanced(mark).empty()) << Describe(Unbalanced(mark));
      EXPECT_EQ(std::vector<std::string>{row.text}, adaptor->forced);
      EXPECT_EQ(row.discipline, ZEPSandbox::DisciplineOf(part));
      EXPECT_EQ(eventsBefore, ZEPSandbox::Events().size());
      std::vector<std::string> expected = {"ZEPIValue::GetTextValue", std::string(kRetrieve) + "(" + row.text + ")"};
      if (row.reached >= EntityQuery) expected.push_back(std::string(kQuery) + "(" + kEntity + ")");
      if (row.reached >= Addition) {
        expected.push_back("ZEPIType::GetTypeName");
        expected.push_back(std::string(kAdd) + "(MechanicalDiscipline)");
      }
      std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
      EXPECT_EQ(expected, StepsOf(journal, {"ZEPIValue::GetTextValue", kRetrieve, kQuery, "ZEPIType::GetTypeName", kAdd,
                                            "ZEPPLMCommonPrivateEventServices::LogPLMEvent"}))
          << ZEPJournal::Describe(journal);
    }
  }
}

// The single-property setter turns the forced discipline's result into the
// property's: a refusal leaves the knowledge instance untouched.
TEST_F(DisciplineTest, ForcedResultDecidesTheProperty) {
  struct Case {
    HRESULT forced;
    HRESULT expected;
    char const* recorded;
  };
  Case const cases[] = {{E_NOTIMPL, E_FAIL, "<none>"}, {S_FALSE, S_OK, "Acoustics"}};
  for (Case const& row : cases) {
    SCOPED_TRACE(ZEPSandbox::DescribeResult(row.forced));
    Restart();
    ForcingProperties* adaptor = MakePart<ForcingProperties>();
    adaptor->forcedResult = row.forced;
    ZEPIValue_var value = ZEPSandbox::MakeString("Acoustics");

    EXPECT_HR(row.expected, adaptor->SetDisciplineValue(value));
    EXPECT_EQ(row.recorded, InstanceText("V_discipline"));
  }
}

// The product modeler's own model attributes refuse a forced discipline: a
// text without a discipline type sets nothing.
TEST_F(DisciplineTest, DefaultModelAttributesRefuseTheForcedDiscipline) {
  struct Case {
    char const* description;
    char const* text;
    bool specializedEntity;
  };
  Case const cases[] = {{"no discipline type", "Acoustics", true},
                        {"a discipline type, no specialized entity", "Mechanical", false}};
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    Restart();
    ZEPSandbox::ComponentOptions options;
    options.specializedEntity = row.specializedEntity;
    Adaptor* adaptor = MakePart(options);
    ZEPIValue_var value = ZEPSandbox::MakeString(row.text);

    EXPECT_HR(E_FAIL, adaptor->SetDisciplineValue(value));

    EXPECT_EQ("<unset>", AttributeText("V_discipline"));
    EXPECT_EQ("", ZEPSandbox::DisciplineOf(part));
    EXPECT_TRUE(ZEPSandbox::InstanceValues(part).empty());
    EXPECT_TRUE(ZEPSandbox::Events().empty());
  }
}

// Model attributes that take a forced discipline make the property succeed:
// the text goes to their discipline property (the fourth of the nine), not
// to the custom discipline.
TEST_F(DisciplineTest, DerivedModelAttributesTakeTheForcedDiscipline) {
  Adaptor* adaptor = MakePart<Adaptor, AcceptingModelAttributes>();
  AcceptingModelAttributes* modelAttributes = ModelAttributesOf<AcceptingModelAttributes>();
  ZEPIValue_var value = ZEPSandbox::MakeString("Acoustics");

  EXPECT_HR(S_OK, adaptor->SetDisciplineValue(value));

  EXPECT_EQ(std::vector<std::string>{"Acoustics"}, modelAttributes->disciplines);
  EXPECT_TRUE(modelAttributes->customDisciplines.empty());
  EXPECT_EQ("Acoustics", AttributeText("V_discipline"));
  EXPECT_EQ("Acoustics", InstanceText("V_discipline"));
  std::vector<ZEPSandbox::Event> const events = ZEPSandbox::Events();
  ASSERT_EQ(1u, events.size());
  EXPECT_EQ(kModelAttributesName, events[0].objectType);
}

// The private steps' own answers: a null discipline value is an invalid
// argument; forcing needs the model attributes and answers theirs.
TEST_F(DisciplineTest, PrivateStepAnswers) {
  {
    SCOPED_TRACE("null discipline value");
    Adaptor* adaptor = MakePart();
    ZEPSandbox::ClearJournal();
    EXPECT_HR(E_INVALIDARG, SetDisciplineStep(adaptor, nullptr));
    EXPECT_TRUE(ZEPJournal::Calls(ZEPSandbox::Journal()).empty());
  }
  {
    SCOPED_TRACE("forcing without model attributes");
    Adaptor* adaptor = MakePart<Adaptor, void>();
    ZEPUnicodeString text("Acoustics");
    EXPECT_HR(E_UNEXPECTED, ForceSetDisciplineStep(adaptor, text));
  }
  {
    SCOPED_TRACE("forcing through the default model attributes");
    Adaptor* adaptor = MakePart();
    ZEPUnicodeString text("Acoustics");
    EXPECT_HR(E_FAIL, ForceSetDisciplineStep(adaptor, text));
    EXPECT_EQ("<unset>", AttributeText("V_discipline"));
  }
  {
    SCOPED_TRACE("forcing through model attributes that write");
    Adaptor* adaptor = MakePart<Adaptor, AcceptingModelAttributes>();
    ASSERT_HR(S_OK, ZEPSandbox::InjectFault({"ZEPPLMClientCoreAttrMgr::SetString", "V_discipline", 1, S_FALSE, true}));
    ZEPUnicodeString text("Acoustics");
    EXPECT_HR(S_FALSE, ForceSetDisciplineStep(adaptor, text));
    EXPECT_EQ("Acoustics", AttributeText("V_discipline"));
  }
}

}  // namespace
