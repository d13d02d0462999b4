// The discipline service: a known discipline type put on an object under the
// modeler's key, mirrored in its "V_discipline" attribute, refusals that
// change nothing, and the flag that allows replacing one already set.

#include "ClientCoreTestSupport.h"

#include "ZEPCkePLMCoreServices.h"

#include <gtest/gtest.h>

namespace {

using namespace ClientCoreTest;

class DisciplineServiceTest : public Fixture {
 protected:
  DisciplineServiceTest() {
    ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline");
    ZEPSandbox::DefineDisciplineType("Electrical", "ElectricalDiscipline");
  }

  HRESULT Add(char const* typeName, unsigned char flag = 0) {
    return ZEPCkePLMCoreServices::AddDisciplineOntoObject(entity, productKey, typeName, flag);
  }
};

TEST_F(DisciplineServiceTest, PutsTheDisciplineAndItsAttribute) {
  ZEPSandbox::ClearJournal();
  EXPECT_HR(S_OK, Add("MechanicalDiscipline"));
  EXPECT_EQ("MechanicalDiscipline", ZEPSandbox::DisciplineOf(part));
  EXPECT_EQ(Scalars{std::string("MechanicalDiscipline")}, Values("V_discipline"));
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPJournal::Calls(ZEPSandbox::Journal());
  ASSERT_EQ(1u, journal.size()) << ZEPJournal::Describe(journal);
  EXPECT_EQ("ZEPCkePLMCoreServices::AddDisciplineOntoObject", journal[0].operation);
  EXPECT_EQ(ZEPSandbox::LabelOf(part), journal[0].object);
  EXPECT_EQ("MechanicalDiscipline", journal[0].argument);
  EXPECT_EQ(ZEPSandbox::KeyLabel(productKey), journal[0].detail);
}

// Each refusal answers its code and leaves discipline and attribute alone.
TEST_F(DisciplineServiceTest, RefusalsChangeNothing) {
  ZEPSandbox::ModelerKey const tooling("TOOLING");
  ZEPUnicodeString const& toolingKey = tooling.Key();
  struct Case {
    char const* what;
    bool nullEntity;
    ZEPUnicodeString key;
    char const* typeName;
    HRESULT expected;
  };
  Case const cases[] = {
      {"null entity", true, productKey, "MechanicalDiscipline", E_INVALIDARG},
      {"unknown key", false, ZEPUnicodeString("0123456789abcdef0123456789abcdef"), "MechanicalDiscipline",
       E_ACCESSDENIED},
      {"key of another modeler", false, toolingKey, "MechanicalDiscipline", E_ACCESSDENIED},
      {"unknown discipline type", false, productKey, "Hydraulic", E_INVALIDARG},
      {"attribute text instead of the type name", false, productKey, "Mechanical", E_INVALIDARG},
      {"empty type name", false, productKey, "", E_INVALIDARG},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_HR(row.expected, ZEPCkePLMCoreServices::AddDisciplineOntoObject(row.nullEntity ? nullptr : entity, row.key,
                                                                           row.typeName, 0));
    EXPECT_EQ("", ZEPSandbox::DisciplineOf(part));
    EXPECT_EQ(Scalars{}, Values("V_discipline"));
  }
}

// With flag 0 another discipline already set is kept (E_FAIL); the same one
// again is accepted; a non-zero flag replaces it.
TEST_F(DisciplineServiceTest, FlagDecidesWhetherToReplace) {
  struct Step {
    char const* typeName;
    unsigned char flag;
    HRESULT expected;
    char const* after;
  };
  Step const steps[] = {
      {"MechanicalDiscipline", 0, S_OK, "MechanicalDiscipline"},
      {"ElectricalDiscipline", 0, E_FAIL, "MechanicalDiscipline"},
      {"MechanicalDiscipline", 0, S_OK, "MechanicalDiscipline"},
      {"ElectricalDiscipline", 1, S_OK, "ElectricalDiscipline"},
  };
  for (Step const& step : steps) {
    SCOPED_TRACE(std::string(step.typeName) + " with flag " + std::to_string(step.flag));
    EXPECT_HR(step.expected, Add(step.typeName, step.flag));
    EXPECT_EQ(step.after, ZEPSandbox::DisciplineOf(part));
    EXPECT_EQ(Scalars{std::string(step.after)}, Values("V_discipline"));
  }
}

// A late type without a single-valued string "V_discipline" gets the
// discipline only; an attribute of that name of another kind is left alone.
TEST_F(DisciplineServiceTest, AttributeMirrorsOnlyASingleValuedString) {
  ZEPSandbox::DefineLateType("Plain", {});
  ZEPSandbox::DefineLateType("Counted", {{"V_discipline", AttributeKind::Integer, false}});
  for (char const* lateType : {"Plain", "Counted"}) {
    SCOPED_TRACE(lateType);
    ZEPBaseUnknown_var object = ZEPSandbox::CreateComponent(lateType, {});
    ZEPIPLMClientCoreSpecializedEntity* objectEntity = SpecializedEntityOf(object);
    EXPECT_HR(S_OK,
              ZEPCkePLMCoreServices::AddDisciplineOntoObject(objectEntity, productKey, "MechanicalDiscipline", 0));
    objectEntity->Release();
    EXPECT_EQ("MechanicalDiscipline", ZEPSandbox::DisciplineOf(object));
    std::optional<Scalars> const attribute = ZEPSandbox::ReadAttribute(object, "V_discipline");
    EXPECT_EQ(std::string(lateType) == "Counted", attribute.has_value());
    if (attribute) {
      EXPECT_EQ(Scalars{}, *attribute);
    }
  }
}

// Faultable like every host operation: without effect nothing is put on the
// object, with effect the discipline is there and the code answered.
TEST_F(DisciplineServiceTest, FaultsWithAndWithoutEffect) {
  ZEPSandbox::InjectFault({"ZEPCkePLMCoreServices::AddDisciplineOntoObject", "", 1, E_FAIL, false});
  EXPECT_HR(E_FAIL, Add("MechanicalDiscipline"));
  EXPECT_EQ("", ZEPSandbox::DisciplineOf(part));
  ZEPSandbox::InjectFault({"ZEPCkePLMCoreServices::AddDisciplineOntoObject", "", 1, 3, true});
  EXPECT_HR(3, Add("MechanicalDiscipline"));
  EXPECT_EQ("MechanicalDiscipline", ZEPSandbox::DisciplineOf(part));
}

}  // namespace
