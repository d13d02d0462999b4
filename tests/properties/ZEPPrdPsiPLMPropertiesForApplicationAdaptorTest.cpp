#include "ZEPPropertiesTestSupport.h"
#include "ZEPVirtualSlot.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Setter = HRESULT (ZEPPrdPsiPLMPropertiesForApplicationAdaptor::*)(ZEPIValue*);

// Pairs a setter with its property name, so one loop can cover several properties. The name serves
// as attribute name, knowledge instance name and trace label alike.
struct SetterCase {
  char const* name;
  Setter setter;
};

// Order matters: tests pick entries by index, taking 0 and 1 as the plain attributes and 2 as the
// discipline, which goes through the dictionary. Append new entries rather than inserting them.
SetterCase const kSetters[] = {
    {"V_nature", &ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetNatureValue},
    {"V_usage", &ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetUsageValue},
    {"V_discipline", &ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetDisciplineValue},
};

// Filter for StepsOf. An entry with parentheses picks one argument, an entry without them matches
// whatever the argument is. The discipline retrieval is listed although nature and usage should
// not reach it: if one did, it would appear as an extra step and break the comparison.
std::vector<std::string> const kOrderedOperations = {
    "ZEPBaseUnknown::QueryInterface(ZEPIPsiModelAttributes)",
    "ZEPBaseUnknown::QueryInterface(ZEPIInstance)",
    "ZEPBaseUnknown::QueryInterface(ZEPIPLMClientCoreSpecializedEntity)",
    "ZEPPLMClientCoreAttrMgr::SetString",
    "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue",
    "ZEPPLMCommonPrivateEventServices::LogPLMEvent",
    "ZEPIInstance::SetNamedValue",
};

using PropertiesTest = ZEPPropertiesTest;

// Nature and usage are written through the model attributes, then recorded
// on the knowledge instance; only the discipline is resolved.
TEST_F(PropertiesTest, NatureAndUsageGoThroughModelAttributesThenInstance) {
  // Index 2 is left out because the discipline takes a different route and would not produce the
  // steps expected below.
  for (SetterCase const& row : {kSetters[0], kSetters[1]}) {
    SCOPED_TRACE(row.name);
    Restart();
    Adaptor* adaptor = MakePart();
    ZEPIValue_var value = ZEPSandbox::MakeString("Assembly");
    ZEPSandbox::ClearJournal();

    // The inner parentheses are required, since a call binds tighter than ->*.
    EXPECT_HR(S_OK, (adaptor->*row.setter)(value));

    EXPECT_EQ("Assembly", AttributeText(row.name));
    EXPECT_EQ("Assembly", InstanceText(row.name));
    std::string const name = row.name;
    // The event sits between the attribute write and the record, so it has already been logged
    // when a record fails. Both faces are obtained before the specialized entity is queried for
    // the write.
    std::vector<std::string> expected = {
        "ZEPBaseUnknown::QueryInterface(ZEPIPsiModelAttributes)",
        "ZEPBaseUnknown::QueryInterface(ZEPIInstance)",
        "ZEPBaseUnknown::QueryInterface(ZEPIPLMClientCoreSpecializedEntity)",
        "ZEPPLMClientCoreAttrMgr::SetString(" + name + ")",
        "ZEPPLMCommonPrivateEventServices::LogPLMEvent(Product)",
        "ZEPIInstance::SetNamedValue(" + name + ")",
    };
    std::vector<ZEPSandbox::JournalEntry> journal = ZEPSandbox::Journal();
    EXPECT_EQ(expected, StepsOf(journal, kOrderedOperations)) << ZEPJournal::Describe(journal);
  }
}

// Both faces are required before anything is written, whichever property;
// a null value is refused before the object is asked for anything.
TEST_F(PropertiesTest, RequiredFacesAndValueBeforeAnyWrite) {
  // The first two flags say which faces the part has. The null flag outranks them in the expected
  // code: E_FAIL for a null value, E_UNEXPECTED for a missing face.
  struct Case {
    char const* description;
    bool modelAttributes;
    bool knowledgeInstance;
    bool nullValue;
    HRESULT expected;
  };
  // The rows that combine a missing face with a null value fix the order of the checks. Without a
  // knowledge instance a real value gives E_UNEXPECTED, yet null gives E_FAIL, so the value must
  // be tested first.
  Case const cases[] = {
      {"complete part, null value", true, true, true, E_FAIL},
      {"no knowledge instance", true, false, false, E_UNEXPECTED},
      {"no knowledge instance, null value", true, false, true, E_FAIL},
      {"no model attributes", false, true, false, E_UNEXPECTED},
      {"no model attributes, null value", false, true, true, E_FAIL},
  };
  // Makes "Mechanical" resolvable, so that an empty discipline below shows an early refusal and
  // not a failed lookup. Once is enough here because the loops do not call Restart.
  ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline");
  for (Case const& row : cases) {
    for (SetterCase const& setter : kSetters) {
      SCOPED_TRACE(std::string(row.description) + ", " + setter.name);
      ZEPSandbox::ComponentOptions options;
      options.knowledgeInstance = row.knowledgeInstance;
      // The two faces are removed in different ways: the knowledge instance through the options,
      // the model attributes by passing void as their type.
      Adaptor* adaptor = row.modelAttributes ? MakePart(options) : MakePart<Adaptor, void>(options);
      ZEPIValue_var value = ZEPSandbox::MakeString("Mechanical");
      ZEPSandbox::ClearJournal();

      EXPECT_HR(row.expected, (adaptor->*setter.setter)(row.nullValue ? nullptr : value.Get()));

      // The model attributes are asked for first, the knowledge instance
      // only when they are there.
      std::vector<ZEPSandbox::JournalEntry> journal = ZEPSandbox::Journal();
      // Builds the queries expected for the row: none for a null value, the first alone when the
      // model attributes are missing, both when just the knowledge instance is missing.
      std::vector<std::string> faces;
      if (!row.nullValue) faces.push_back("ZEPBaseUnknown::QueryInterface(ZEPIPsiModelAttributes)");
      if (!row.nullValue && row.modelAttributes) faces.push_back("ZEPBaseUnknown::QueryInterface(ZEPIInstance)");
      EXPECT_EQ(faces, StepsOf(journal, {"ZEPBaseUnknown::QueryInterface"})) << ZEPJournal::Describe(journal);
      EXPECT_EQ(0, ZEPJournal::Count(journal, "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue"));
      // Counts constructions of the attribute manager rather than its writes, which also rules out
      // a manager that was created and then left unused.
      EXPECT_EQ(0, ZEPJournal::Count(journal, "ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr"));
      EXPECT_EQ(0, ZEPJournal::Count(journal, "ZEPIInstance::SetNamedValue"));
      EXPECT_EQ("<unset>", AttributeText(setter.name));
      EXPECT_EQ("", ZEPSandbox::DisciplineOf(part));
      EXPECT_TRUE(ZEPSandbox::InstanceValues(part).empty());
      EXPECT_TRUE(ZEPSandbox::Events().empty());
    }
  }
}

// The write and the record each decide the outcome; a positive code of
// either is success reported as S_OK. A record refused, even after it took,
// leaves the attribute written with its event.
TEST_F(PropertiesTest, WriteAndRecordOutcomes) {
  char const kWrite[] = "ZEPPLMClientCoreAttrMgr::SetString";
  char const kRecord[] = "ZEPIInstance::SetNamedValue";
  struct Case {
    char const* description;
    std::vector<ZEPSandbox::Fault> faults;
    HRESULT expected;
    char const* attribute;
    char const* recorded;
  };
  Case const cases[] = {
      {"the write is refused", {{kWrite, "V_nature", 1, E_ACCESSDENIED, false}}, E_FAIL, "<unset>", "<none>"},
      {"the write fails after writing", {{kWrite, "V_nature", 1, E_FAIL, true}}, E_FAIL, "Steel", "<none>"},
      {"the record is refused: the attribute stays written",
       {{kRecord, "V_nature", 1, E_OUTOFMEMORY, false}},
       E_FAIL,
       "Steel",
       "<none>"},
      {"the record fails after recording", {{kRecord, "V_nature", 1, E_FAIL, true}}, E_FAIL, "Steel", "Steel"},
      {"the write answers S_FALSE", {{kWrite, "V_nature", 1, S_FALSE, true}}, S_OK, "Steel", "Steel"},
      {"the write answers 0x00000002", {{kWrite, "V_nature", 1, 2, true}}, S_OK, "Steel", "Steel"},
      {"the record answers S_FALSE", {{kRecord, "V_nature", 1, S_FALSE, true}}, S_OK, "Steel", "Steel"},
      {"both answer positive codes",
       {{kWrite, "V_nature", 1, S_FALSE, true}, {kRecord, "V_nature", 1, 2, true}},
       S_OK,
       "Steel",
       "Steel"},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    Restart();
    Adaptor* adaptor = MakePart();
    ZEPIValue_var value = ZEPSandbox::MakeString("Steel");
    for (ZEPSandbox::Fault const& fault : row.faults) ASSERT_HR(S_OK, ZEPSandbox::InjectFault(fault));
    ZEPSandbox::ClearJournal();

    EXPECT_HR(row.expected, adaptor->SetNatureValue(value));

    EXPECT_EQ(row.attribute, AttributeText("V_nature"));
    EXPECT_EQ(row.recorded, InstanceText("V_nature"));
    // The write's event follows a write the model attributes took as done.
    bool const written = row.faults.front().operation != kWrite || row.faults.front().code >= 0;
    std::vector<std::string> expected = {std::string(kWrite) + "(V_nature)"};
    if (written) {
      expected.push_back("ZEPPLMCommonPrivateEventServices::LogPLMEvent(Product)");
      expected.push_back(std::string(kRecord) + "(V_nature)");
    }
    std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
    EXPECT_EQ(expected, StepsOf(journal, {kWrite, "ZEPPLMCommonPrivateEventServices::LogPLMEvent", kRecord}))
        << ZEPJournal::Describe(journal);
    std::vector<ZEPSandbox::Event> const events = ZEPSandbox::Events();
    ASSERT_EQ(written ? 1u : 0u, events.size());
    for (ZEPSandbox::Event const& event : events) EXPECT_EQ(kModelAttributesName, event.objectType);
  }
}

// The object's two faces are asked for before anything is written; the
// record's name text and then its value handle are made just before the
// record and given back after it, before the two faces.
TEST_F(PropertiesTest, RecordHandlesFollowTheWrite) {
  ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline");
  // One plain property and the discipline: their writes differ, but both must end in the same
  // record steps.
  for (SetterCase const& row : {kSetters[0], kSetters[2]}) {
    SCOPED_TRACE(row.name);
    Restart();
    // Defined again after Restart, so the lookup does not depend on what a restart keeps.
    ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline");
    Adaptor* adaptor = MakePart();
    std::string const label = ZEPSandbox::LabelOf(part);
    ZEPIValue_var value = ZEPSandbox::MakeString("Mechanical");
    ZEPSandbox::ClearJournal();
    // String lifetimes are journalled around this one call, otherwise strings made by the checks
    // could add steps. For the same reason the result is stored first and checked after the switch
    // is off.
    ZEPSandbox::JournalStringLifetimes(true);

    HRESULT const hr = (adaptor->*row.setter)(value);

    ZEPSandbox::JournalStringLifetimes(false);
    EXPECT_HR(S_OK, hr);
    // Labels depend on the part and value just made. Mapping them to fixed words lets one expected
    // list serve both rows.
    std::map<std::string, std::string> const roles = {{ZEPSandbox::LabelOf(value), "value"},
                                                      {label + "/ZEPIInstance", "instance"},
                                                      {label + "/" + kModelAttributesName, "model attributes"}};
    std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
    std::vector<std::string> const steps = LifetimeSteps(journal, roles);
    std::vector<std::string> const faces = {"ZEPBaseUnknown::QueryInterface(ZEPIPsiModelAttributes)",
                                            "ZEPBaseUnknown::QueryInterface(ZEPIInstance)"};
    // Guards the begin() + 2 below, which would run past the end of a shorter list.
    ASSERT_LE(faces.size(), steps.size());
    EXPECT_EQ(faces, std::vector<std::string>(steps.begin(), steps.begin() + 2)) << ZEPJournal::Describe(journal);

    std::string const name = row.name;
    // Finds the first creation of the name text. If there is none, the range below is empty and
    // the comparison fails cleanly. If the text were made earlier as well, the range would start
    // there and hold extra steps.
    auto const nameMade = std::find(steps.begin(), steps.end(), "ZEPUnicodeString::ZEPUnicodeString(" + name + ")");
    // The handles are given back in reverse order of acquisition: value, name text, knowledge
    // instance, model attributes. The comparison runs to the end of the journal, so a late extra
    // release would fail it too.
    std::vector<std::string> const record = {
        "ZEPUnicodeString::ZEPUnicodeString(" + name + ")",
        "ZEPBaseUnknown::QueryInterface(ZEPIValue)",
        "ZEPIInstance::SetNamedValue(" + name + ")",
        "Release value",
        "ZEPUnicodeString::~ZEPUnicodeString(" + name + ")",
        "Release instance",
        "Release model attributes",
    };
    EXPECT_EQ(record, std::vector<std::string>(nameMade, steps.end())) << ZEPJournal::Describe(journal);
  }
}

// Only the name "V_discipline" itself is resolved as a discipline; a name
// that merely starts like it, or differs in case, goes to the model
// attributes (the part declares none of these, so the write fails).
TEST_F(PropertiesTest, OnlyTheDisciplineNameIsResolved) {
  struct Case {
    char const* name;
    bool resolved;
  };
  // Each near miss defeats a looser comparison. Matching the first 12 characters would accept
  // "V_disciplineX" and the trailing blank, matching up to the shorter length would accept
  // "V_disciplin", and ignoring case would accept "v_discipline".
  Case const cases[] = {{"V_discipline", true},
                        {"V_disciplineX", false},
                        {"V_disciplin", false},
                        {"v_discipline", false},
                        {"V_discipline ", false}};
  for (Case const& row : cases) {
    SCOPED_TRACE(std::string("\"") + row.name + "\"");
    Restart();
    // Present in the unresolved rows too, so their empty discipline comes from the name and not
    // from an unknown type.
    ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
    Adaptor* adaptor = MakePart();
    ZEPIValue_var value = ZEPSandbox::MakeString("Mechanical");
    ZEPSandbox::ClearJournal();

    // The step is called directly through a member pointer because the public setters pass fixed
    // names and could not supply the near misses.
    EXPECT_HR(row.resolved ? S_OK : E_FAIL,
              (adaptor->*ZEPPropertiesSteps::SetApplicativePropertyValue())(row.name, value));

    EXPECT_EQ(row.resolved ? "MechanicalDiscipline" : "", ZEPSandbox::DisciplineOf(part));
    std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
    EXPECT_EQ(row.resolved ? 1 : 0,
              ZEPJournal::Count(journal, "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue"))
        << ZEPJournal::Describe(journal);
    std::vector<std::string> const writes = StepsOf(journal, {"ZEPPLMClientCoreAttrMgr::SetString"});
    // An unresolved name still reaches the attribute manager once and is refused there; the
    // resolved one bypasses it.
    EXPECT_EQ(row.resolved ? 0u : 1u, writes.size()) << ZEPJournal::Describe(journal);
    // The check above does not end the test on failure, so the first element is read only when
    // there is one.
    if (!row.resolved && !writes.empty()) {
      EXPECT_EQ(std::string("ZEPPLMClientCoreAttrMgr::SetString(") + row.name + ")", writes[0]);
    }
    EXPECT_EQ(row.resolved ? "Mechanical" : "<none>", InstanceText(row.name));
  }
}

// A derived extension that replaces how one property is written receives
// every single-property setter's call with its name, the value as given
// (null too), and its answer goes back unchanged.
TEST_F(PropertiesTest, DerivedPropertyWriterReceivesTheThreeNames) {
  RecordingProperties* adaptor = MakePart<RecordingProperties>();
  // Answers are used up in call order. The 7 and S_FALSE must come back as they are: turning
  // positive codes into S_OK belongs to the replaced step, not to the setters.
  adaptor->answers = {S_FALSE, E_ACCESSDENIED, 7, E_INVALIDARG};
  ZEPIValue_var nature = ZEPSandbox::MakeString("Assembly");
  ZEPIValue_var discipline = ZEPSandbox::MakeString("Mechanical");
  ZEPIValue_var usage = ZEPSandbox::MakeString("Design");
  ZEPSandbox::ClearJournal();

  EXPECT_HR(S_FALSE, adaptor->SetNatureValue(nature));
  EXPECT_HR(E_ACCESSDENIED, adaptor->SetDisciplineValue(discipline));
  EXPECT_HR(7, adaptor->SetUsageValue(usage));
  EXPECT_HR(E_INVALIDARG, adaptor->SetNatureValue(nullptr));

  ASSERT_EQ(4u, adaptor->calls.size());
  EXPECT_EQ("V_nature", adaptor->calls[0].name);
  EXPECT_EQ(nature.Get(), adaptor->calls[0].value);
  EXPECT_EQ("V_discipline", adaptor->calls[1].name);
  EXPECT_EQ(discipline.Get(), adaptor->calls[1].value);
  EXPECT_EQ("V_usage", adaptor->calls[2].name);
  EXPECT_EQ(usage.Get(), adaptor->calls[2].value);
  EXPECT_EQ("V_nature", adaptor->calls[3].name);
  EXPECT_EQ(nullptr, adaptor->calls[3].value);
  // With the writing step replaced nothing is journalled, so the setters themselves neither query
  // faces nor reject null; both happen inside that step.
  EXPECT_TRUE(ZEPJournal::Calls(ZEPSandbox::Journal()).empty());
}

// Any null value among the three sets nothing at all.
TEST_F(PropertiesTest, ApplicativeParametersWithANullValueSetNothing) {
  // One adaptor serves all the rows, so a call recorded by an earlier row would also show in the
  // later ones.
  RecordingProperties* adaptor = MakePart<RecordingProperties>();
  ZEPIValue_var value = ZEPSandbox::MakeString("Mechanical");
  ZEPIValue* const given = value.Get();
  struct Case {
    char const* description;
    ZEPIValue* discipline;
    ZEPIValue* usage;
    ZEPIValue* nature;
  };
  // The null nature row is the telling one. Nature is written last, so checking each value just
  // before its own write would already have recorded two calls.
  Case const cases[] = {
      {"null discipline", nullptr, given, given},
      {"null usage", given, nullptr, given},
      {"null nature", given, given, nullptr},
      {"all null", nullptr, nullptr, nullptr},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    EXPECT_HR(E_FAIL, adaptor->SetApplicativeParameters(row.discipline, row.usage, row.nature));
    EXPECT_TRUE(adaptor->calls.empty());
  }
}

// Discipline, usage, nature, each through the single-property setter; the
// first failure stops the sequence with E_FAIL, whatever its own code.
TEST_F(PropertiesTest, ApplicativeParametersOrderAndStops) {
  // The answers list is as long as the number of calls expected, since the sequence stops at the
  // first failure.
  struct Case {
    char const* description;
    std::vector<HRESULT> answers;
    std::size_t calls;
    HRESULT expected;
  };
  // For "usage fails" the discipline gets S_OK, usage gets E_UNEXPECTED, and the sequence ends
  // after 2 calls with E_FAIL in place of that code.
  Case const cases[] = {
      {"all succeed", {S_OK, S_OK, S_OK}, 3, S_OK},
      {"positive codes are success", {S_FALSE, 2, S_FALSE}, 3, S_OK},
      {"discipline fails", {E_ACCESSDENIED}, 1, E_FAIL},
      {"usage fails", {S_OK, E_UNEXPECTED}, 2, E_FAIL},
      {"nature fails", {S_OK, S_OK, E_INVALIDARG}, 3, E_FAIL},
  };
  ZEPIValue_var discipline = ZEPSandbox::MakeString("Mechanical");
  ZEPIValue_var usage = ZEPSandbox::MakeString("Design");
  ZEPIValue_var nature = ZEPSandbox::MakeString("Assembly");
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    // A new adaptor for each row, so the recorded calls start empty.
    RecordingProperties* adaptor = MakePart<RecordingProperties>();
    adaptor->answers = row.answers;

    EXPECT_HR(row.expected, adaptor->SetApplicativeParameters(discipline, usage, nature));

    std::vector<RecordingProperties::Call> const expected = {
        {"V_discipline", discipline.Get()}, {"V_usage", usage.Get()}, {"V_nature", nature.Get()}};
    // Stops the test on a wrong count, because the loop below indexes the recorded calls up to
    // that number.
    ASSERT_EQ(row.calls, adaptor->calls.size());
    for (std::size_t i = 0; i < row.calls; ++i) {
      EXPECT_EQ(expected[i].name, adaptor->calls[i].name);
      EXPECT_EQ(expected[i].value, adaptor->calls[i].value);
    }
  }
}

// Through the sandbox: all three land on the part, discipline first; a
// failed usage leaves the discipline set and the nature unattempted.
TEST_F(PropertiesTest, ApplicativeParametersThroughTheHost) {
  ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
  ZEPIValue_var discipline = ZEPSandbox::MakeString("Mechanical");
  ZEPIValue_var usage = ZEPSandbox::MakeString("Design");
  ZEPIValue_var nature = ZEPSandbox::MakeString("Assembly");
  {
    SCOPED_TRACE("all succeed");
    Adaptor* adaptor = MakePart();
    ZEPSandbox::ClearJournal();

    EXPECT_HR(S_OK, adaptor->SetApplicativeParameters(discipline, usage, nature));

    EXPECT_EQ("MechanicalDiscipline", ZEPSandbox::DisciplineOf(part));
    EXPECT_EQ("Design", AttributeText("V_usage"));
    EXPECT_EQ("Assembly", AttributeText("V_nature"));
    // Compares the whole map, so an additional recorded value would fail as well. A map is sorted
    // by name and says nothing about order, which the journal check below covers.
    std::map<std::string, std::string> const recorded = {
        {"V_discipline", "Mechanical"}, {"V_usage", "Design"}, {"V_nature", "Assembly"}};
    EXPECT_EQ(recorded, ZEPSandbox::InstanceValues(part));
    std::vector<std::string> const expected = {"ZEPIInstance::SetNamedValue(V_discipline)",
                                               "ZEPIInstance::SetNamedValue(V_usage)",
                                               "ZEPIInstance::SetNamedValue(V_nature)"};
    EXPECT_EQ(expected, StepsOf(ZEPSandbox::Journal(), {"ZEPIInstance::SetNamedValue"}));
  }
  {
    SCOPED_TRACE("usage fails");
    // A second part, still without values, so "<unset>" below cannot be confused with the texts
    // written in the first block.
    Adaptor* adaptor = MakePart();
    // The fault is bound to V_usage, so a nature write would succeed if it were attempted; its
    // absence shows that the sequence stopped.
    ASSERT_HR(S_OK,
              ZEPSandbox::InjectFault({"ZEPPLMClientCoreAttrMgr::SetString", "V_usage", 1, E_ACCESSDENIED, false}));
    ZEPSandbox::ClearJournal();

    EXPECT_HR(E_FAIL, adaptor->SetApplicativeParameters(discipline, usage, nature));

    EXPECT_EQ("MechanicalDiscipline", ZEPSandbox::DisciplineOf(part));
    EXPECT_EQ("<unset>", AttributeText("V_usage"));
    EXPECT_EQ("<unset>", AttributeText("V_nature"));
    std::map<std::string, std::string> const recorded = {{"V_discipline", "Mechanical"}};
    EXPECT_EQ(recorded, ZEPSandbox::InstanceValues(part));
    // The discipline was set through its type and is therefore missing from these writes, which
    // leaves the refused usage alone.
    std::vector<std::string> const writes = {"ZEPPLMClientCoreAttrMgr::SetString(V_usage)"};
    EXPECT_EQ(writes, StepsOf(ZEPSandbox::Journal(), {"ZEPPLMClientCoreAttrMgr::SetString"}));
  }
}

// The class's own operations follow ZEPBaseUnknown's slots in the declared
// order; derived extensions built elsewhere depend on it.
TEST(PropertiesVirtualTable, DeclaredOrder) {
  using ZEPVirtualSlot::Of;
  using Adaptor = ZEPPrdPsiPLMPropertiesForApplicationAdaptor;
  // Spelling out the full signature selects this particular overload when the address is taken.
  HRESULT (ZEPBaseUnknown::*queryById)(IID const&, void**) = &ZEPBaseUnknown::QueryInterface;
  // Anchors at the start, inside and at the end of the base class's slots. They are assertions
  // because the offsets below mean nothing if the base slot count is wrong.
  ASSERT_EQ(0, Of(queryById));
  ASSERT_EQ(10, Of(&ZEPBaseUnknown::GetMetaObject));
  ASSERT_EQ(ZEPVirtualSlot::kBaseUnknownSlots - 1, Of(&ZEPBaseUnknown::ChangeComponentState));

  std::ptrdiff_t const first = ZEPVirtualSlot::kBaseUnknownSlots;
  // Seven consecutive slots, the three inner steps included. Inserting or moving a virtual
  // operation shifts those after it: one added before SetUsageValue would move that from first + 2
  // to first + 3, and callers built against the old order would reach a different function.
  EXPECT_EQ(first + 0, Of(&Adaptor::SetNatureValue));
  EXPECT_EQ(first + 1, Of(&Adaptor::SetDisciplineValue));
  EXPECT_EQ(first + 2, Of(&Adaptor::SetUsageValue));
  EXPECT_EQ(first + 3, Of(&Adaptor::SetApplicativeParameters));
  EXPECT_EQ(first + 4, Of(ZEPPropertiesSteps::SetApplicativePropertyValue()));
  EXPECT_EQ(first + 5, Of(ZEPPropertiesSteps::ForceSetDiscipline()));
  EXPECT_EQ(first + 6, Of(ZEPPropertiesSteps::SetDiscipline()));
}

}  // namespace
