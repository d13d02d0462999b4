#include "ZEPPropertiesTestSupport.h"

#include "ZEPPLMModelerEventActionType.h"

#include <gtest/gtest.h>

namespace {

class DisciplineTest : public ZEPPropertiesTest {
 protected:
  void SetUp() override {
    ZEPPropertiesTest::SetUp();
    ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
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
// client core, with one event naming the properties adaptor; the forced
// path is not taken, and the event log's answer changes nothing.
TEST_F(DisciplineTest, FoundTypeIsAddedOntoTheObject) {
  struct Case {
    char const* description;
    HRESULT eventLog;
  };
  Case const cases[] = {{"the event is logged", S_OK}, {"the event log refuses", E_FAIL}};
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    Restart();
    ForcingProperties* adaptor = MakePart<ForcingProperties>();
    ZEPIValue_var value = ZEPSandbox::MakeString("Mechanical");
    if (FAILED(row.eventLog)) {
      ZEPSandbox::InjectFault({"ZEPPLMCommonPrivateEventServices::LogPLMEvent", "", 1, row.eventLog, false});
    }
    ZEPSandbox::ClearJournal();
    ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();

    EXPECT_HR(S_OK, SetDisciplineStep(adaptor, value));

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
        "ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices(Product)",
        "ZEPPLMCommonPrivateEventServices::LogPLMEvent(Product)",
        "ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices(Product)",
    };
    EXPECT_EQ(expected, StepsOf(journal, {"ZEPIValue::GetTextValue",
                                          "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue",
                                          "ZEPBaseUnknown::QueryInterface", "ZEPIType::GetTypeName",
                                          "ZEPCkePLMCoreServices::AddDisciplineOntoObject",
                                          "ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices",
                                          "ZEPPLMCommonPrivateEventServices::LogPLMEvent",
                                          "ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices"}))
        << ZEPJournal::Describe(journal);
    // The entity is given back after the event.
    int const logged = ZEPJournal::IndexOf(journal, "ZEPPLMCommonPrivateEventServices::LogPLMEvent");
    int released = -1;
    for (std::size_t i = 0; i < journal.size(); ++i) {
      if (journal[i].operation == "ZEPBaseUnknown::Release" &&
          journal[i].object.find("/ZEPIPLMClientCoreSpecializedEntity") != std::string::npos) {
        released = static_cast<int>(i);
      }
    }
    EXPECT_LT(logged, released) << ZEPJournal::Describe(journal);
    if (SUCCEEDED(row.eventLog)) {
      std::vector<ZEPSandbox::Event> const events = ZEPSandbox::Events();
      ASSERT_EQ(1u, events.size());
      EXPECT_EQ("Product", events[0].category);
      EXPECT_EQ(kPropertiesName, events[0].objectType);
      EXPECT_EQ(ZEPPLMModelerEventModifyAttribute, events[0].action);
    }
  }
}

// A positive code of the client core is the discipline's result, with the
// event and without the forced path; the single-property setter reports it
// as S_OK and records the value.
TEST_F(DisciplineTest, PositiveAddCodeIsPassedOn) {
  ForcingProperties* adaptor = MakePart<ForcingProperties>();
  ZEPIValue_var value = ZEPSandbox::MakeString("Mechanical");
  ZEPSandbox::InjectFault({"ZEPCkePLMCoreServices::AddDisciplineOntoObject", "", 0, S_FALSE, true});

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
// discipline's, unchanged. That includes a part without a specialized
// entity: it used to be reported as set with nothing written.
TEST_F(DisciplineTest, FallsBackToTheForcedDiscipline) {
  struct Case {
    char const* description;
    char const* text;
    std::vector<ZEPSandbox::Fault> faults;
    bool specializedEntity;
    bool addAttempted;
  };
  Case const cases[] = {
      {"no discipline type for the text", "Acoustics", {}, true, false},
      {"the retrieval answers a positive code with a type",
       "Mechanical",
       {{"ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue", "", 1, S_FALSE, true}},
       true,
       false},
      {"the retrieval answers S_OK without a type",
       "Mechanical",
       {{"ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue", "", 1, S_OK, false}},
       true,
       false},
      {"the retrieval fails",
       "Mechanical",
       {{"ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue", "", 1, E_ACCESSDENIED, false}},
       true,
       false},
      {"the client core refuses the discipline",
       "Mechanical",
       {{"ZEPCkePLMCoreServices::AddDisciplineOntoObject", "", 1, E_ACCESSDENIED, false}},
       true,
       true},
      {"the part has no specialized entity", "Mechanical", {}, false, false},
  };
  for (Case const& row : cases) {
    for (HRESULT forcedResult : {E_NOTIMPL, S_FALSE}) {
      SCOPED_TRACE(std::string(row.description) + ", forced " + ZEPSandbox::DescribeResult(forcedResult));
      Restart();
      ZEPSandbox::ComponentOptions options;
      options.specializedEntity = row.specializedEntity;
      ForcingProperties* adaptor = MakePart<ForcingProperties>(options);
      adaptor->forcedResult = forcedResult;
      ZEPIValue_var value = ZEPSandbox::MakeString(row.text);
      for (ZEPSandbox::Fault const& fault : row.faults) ZEPSandbox::InjectFault(fault);
      ZEPSandbox::ClearJournal();
      ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();

      EXPECT_HR(forcedResult, SetDisciplineStep(adaptor, value));

      EXPECT_TRUE(Unbalanced(mark).empty()) << Describe(Unbalanced(mark));
      EXPECT_EQ(std::vector<std::string>{row.text}, adaptor->forced);
      EXPECT_EQ("", ZEPSandbox::DisciplineOf(part));
      EXPECT_TRUE(ZEPSandbox::Events().empty());
      std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
      EXPECT_EQ(row.addAttempted ? 1 : 0, ZEPJournal::Count(journal, "ZEPCkePLMCoreServices::AddDisciplineOntoObject"))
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
    ZEPSandbox::InjectFault({"ZEPPLMClientCoreAttrMgr::SetString", "V_discipline", 1, S_FALSE, true});
    ZEPUnicodeString text("Acoustics");
    EXPECT_HR(S_FALSE, ForceSetDisciplineStep(adaptor, text));
    EXPECT_EQ("Acoustics", AttributeText("V_discipline"));
  }
}

}  // namespace
