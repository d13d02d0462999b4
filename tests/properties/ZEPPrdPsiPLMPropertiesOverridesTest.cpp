// The steps of the application properties that a derived extension replaces
// and that the adaptor reaches only through a virtual table: its own three
// single-property setters from SetApplicativeParameters, its own discipline
// step from the discipline property, and the model attributes' knowledge
// entry from the nature and the usage. Each override receives the call with
// the value given, and its answer, not the adaptor's own step, decides.

#include "ZEPPropertiesTestSupport.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Call {
  std::string step;
  ZEPIValue* value;

  bool operator==(Call const& other) const { return step == other.step && value == other.value; }
};

void PrintTo(Call const& call, std::ostream* out) {
  *out << call.step << "(" << static_cast<void const*>(call.value) << ")";
}

// Answers the queued codes in turn, S_OK once they run out.
class Answers {
 public:
  std::vector<Call> calls;
  std::vector<HRESULT> answers;

 protected:
  HRESULT Record(std::string step, ZEPIValue* value) {
    calls.push_back(Call{std::move(step), value});
    return calls.size() <= answers.size() ? answers[calls.size() - 1] : S_OK;
  }
};

// Replaces the three public single-property setters, writing nothing.
class SetterProperties : public ZEPPrdPsiPLMPropertiesForApplicationAdaptor, public Answers {
 public:
  HRESULT SetNatureValue(ZEPIValue* nature) override { return Record("SetNatureValue", nature); }
  HRESULT SetDisciplineValue(ZEPIValue* discipline) override { return Record("SetDisciplineValue", discipline); }
  HRESULT SetUsageValue(ZEPIValue* usage) override { return Record("SetUsageValue", usage); }
};

// Replaces how the discipline is resolved, writing nothing.
class DisciplineProperties : public ZEPPrdPsiPLMPropertiesForApplicationAdaptor, public Answers {
 private:
  HRESULT SetDiscipline(ZEPIValue* discipline) override { return Record("SetDiscipline", discipline); }
};

// Model attributes whose knowledge entry records and answers, writing
// nothing.
class EntryModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2, public Answers {
 public:
  HRESULT InitialSetValue(ZEPString const& name, ZEPIValue* value) override {
    return Record(std::string("InitialSetValue(") + name.CastToCharPtr() + ")", value);
  }
};

using PropertiesOverrides = ZEPPropertiesTest;

// All three properties at once go through the extension's own setters,
// discipline, usage, nature; the first refusal stops the sequence with
// E_FAIL and positive codes are success.
TEST_F(PropertiesOverrides, ApplicativeParametersCallTheDerivedSetters) {
  struct Case {
    char const* description;
    std::vector<HRESULT> answers;
    std::size_t calls;
    HRESULT expected;
  };
  Case const cases[] = {
      {"every setter succeeds", {S_FALSE, 2, S_OK}, 3, S_OK},
      {"the usage is refused", {S_OK, E_ACCESSDENIED}, 2, E_FAIL},
  };
  ZEPIValue_var discipline = ZEPSandbox::MakeString("Mechanical");
  ZEPIValue_var usage = ZEPSandbox::MakeString("Design");
  ZEPIValue_var nature = ZEPSandbox::MakeString("Assembly");
  std::vector<Call> const all = {
      {"SetDisciplineValue", discipline.Get()}, {"SetUsageValue", usage.Get()}, {"SetNatureValue", nature.Get()}};
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    Restart();
    SetterProperties* adaptor = MakePart<SetterProperties>();
    adaptor->answers = row.answers;
    ZEPSandbox::ClearJournal();

    EXPECT_HR(row.expected, adaptor->SetApplicativeParameters(discipline, usage, nature));

    EXPECT_EQ(std::vector<Call>(all.begin(), all.begin() + row.calls), adaptor->calls);
    EXPECT_TRUE(ZEPJournal::Calls(ZEPSandbox::Journal()).empty()) << ZEPJournal::Describe(ZEPSandbox::Journal());
  }
}

// The discipline property hands its value to the extension's discipline
// step instead of the adaptor's own (which would add the known discipline
// type onto the part); the step's answer decides whether the value is
// recorded on the knowledge instance. The other properties never reach it.
TEST_F(PropertiesOverrides, DisciplinePropertyCallsTheDerivedDisciplineStep) {
  struct Case {
    char const* description;
    HRESULT answer;
    HRESULT expected;
    char const* recorded;
  };
  Case const cases[] = {
      {"the step answers S_FALSE", S_FALSE, S_OK, "Mechanical"},
      {"the step refuses", E_ACCESSDENIED, E_FAIL, "<none>"},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    Restart();
    ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
    DisciplineProperties* adaptor = MakePart<DisciplineProperties>();
    adaptor->answers = {row.answer};
    ZEPIValue_var discipline = ZEPSandbox::MakeString("Mechanical");

    EXPECT_HR(row.expected, adaptor->SetDisciplineValue(discipline));

    EXPECT_EQ((std::vector<Call>{{"SetDiscipline", discipline.Get()}}), adaptor->calls);
    EXPECT_EQ("", ZEPSandbox::DisciplineOf(part));
    EXPECT_TRUE(ZEPSandbox::Events().empty());
    EXPECT_EQ(row.recorded, InstanceText("V_discipline"));
  }

  DisciplineProperties* adaptor = MakePart<DisciplineProperties>();
  ZEPIValue_var nature = ZEPSandbox::MakeString("Assembly");
  EXPECT_HR(S_OK, adaptor->SetNatureValue(nature));
  EXPECT_TRUE(adaptor->calls.empty());
  EXPECT_EQ("Assembly", AttributeText("V_nature"));
}

// The nature and the usage go to the knowledge entry of whatever model
// attributes the part carries, with the property's name and the value as
// given; the entry's answer decides whether the value is recorded.
TEST_F(PropertiesOverrides, NatureAndUsageCallTheDerivedKnowledgeEntry) {
  using Setter = HRESULT (ZEPPrdPsiPLMPropertiesForApplicationAdaptor::*)(ZEPIValue*);
  struct Case {
    char const* name;
    Setter setter;
    HRESULT answer;
    HRESULT expected;
    char const* recorded;
  };
  Case const cases[] = {
      {"V_nature", &ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetNatureValue, S_FALSE, S_OK, "Assembly"},
      {"V_usage", &ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetUsageValue, E_ACCESSDENIED, E_FAIL, "<none>"},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.name);
    Restart();
    ZEPPrdPsiPLMPropertiesForApplicationAdaptor* adaptor =
        MakePart<ZEPPrdPsiPLMPropertiesForApplicationAdaptor, EntryModelAttributes>();
    EntryModelAttributes* modelAttributes = ModelAttributesOf<EntryModelAttributes>();
    modelAttributes->answers = {row.answer};
    ZEPIValue_var value = ZEPSandbox::MakeString("Assembly");

    EXPECT_HR(row.expected, (adaptor->*row.setter)(value));

    std::vector<Call> const expected = {{std::string("InitialSetValue(") + row.name + ")", value.Get()}};
    EXPECT_EQ(expected, modelAttributes->calls);
    EXPECT_EQ("<unset>", AttributeText(row.name));
    EXPECT_EQ(row.recorded, InstanceText(row.name));
  }
}

}  // namespace
