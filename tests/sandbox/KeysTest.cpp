// Access keys: issued new and secret each time, one live binding per
// modeler, checked on every read and write, revoked for good when their
// registration goes, kept across Reset. The fixture's product key is a
// take-over of "PRODUCT"; the registration rules are shown on "TOOLING",
// which nothing else binds.

#include "ClientCoreTestSupport.h"

#include "ZEPCkePLMCoreServices.h"
#include "ZEPPLMClientCoreAttrCollection.h"
#include "ZEPPLMClientCoreAttrMgr.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <memory>
#include <set>

namespace {

using namespace ClientCoreTest;

class KeysTest : public Fixture {
 protected:
  KeysTest() {
    ZEPSandbox::DefineLateType("Tool", {{"V_count", AttributeKind::Integer, false}}, "TOOLING");
    tool = ZEPSandbox::CreateComponent("Tool", {});
    toolEntity = SpecializedEntityOf(tool);
    ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline");
  }
  ~KeysTest() override {
    if (toolEntity != nullptr) toolEntity->Release();
  }

  static HRESULT WriteWith(ZEPIPLMClientCoreSpecializedEntity* on, ZEPUnicodeString const& key, int value = 1) {
    ZEPPLMClientCoreAttrMgr manager(on, key);
    return manager.SetInteger("V_count", value);
  }

  // What a key opens on the product object, each way the client core takes
  // a key: the manager's write, the base entity, the discipline.
  void ExpectProductRefuses(ZEPUnicodeString const& key) {
    ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_count", {7}));
    EXPECT_HR(E_ACCESSDENIED, WriteWith(entity, key, 8));
    ZEPIPLMClientCoreEntity* base = nullptr;
    EXPECT_HR(E_ACCESSDENIED, entity->GetBaseEntity(key, base));
    EXPECT_EQ(nullptr, base);
    if (base != nullptr) base->Release();
    EXPECT_HR(E_ACCESSDENIED, ZEPCkePLMCoreServices::AddDisciplineOntoObject(entity, key, "MechanicalDiscipline", 0));
    EXPECT_EQ(Scalars{7}, Values("V_count"));
    EXPECT_EQ("", ZEPSandbox::DisciplineOf(part));
  }

  ZEPBaseUnknown_var tool;
  ZEPIPLMClientCoreSpecializedEntity* toolEntity = nullptr;  // counted
};

// Every key is new, looks like none before it and is labelled by its rank;
// the journal shows the label, never the key.
TEST_F(KeysTest, EachCreationIssuesANewKeyShownOnlyByLabel) {
  ZEPSandbox::ClearJournal();
  std::vector<ZEPUnicodeString> keys;
  for (int i = 0; i < 20; ++i) keys.push_back(ZEPPLMClientCoreKeyCreation());
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();

  std::set<std::string> texts;
  std::set<std::string> labels;
  for (ZEPUnicodeString const& key : keys) {
    texts.insert(key.ConvertToChar());
    labels.insert(ZEPSandbox::KeyLabel(key));
    EXPECT_GE(key.GetLengthInChar(), 32);
    EXPECT_EQ("", ZEPSandbox::KeyModeler(key));  // issued, not yet registered
    for (ZEPSandbox::JournalEntry const& entry : journal) {
      EXPECT_EQ(std::string::npos, ZEPJournal::Describe(entry).find(key.ConvertToChar()));
    }
  }
  EXPECT_EQ(keys.size(), texts.size());
  EXPECT_EQ(keys.size(), labels.size());
  ASSERT_EQ(20, ZEPJournal::Count(journal, "ZEPPLMClientCoreKeyCreation"));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_EQ(ZEPSandbox::KeyLabel(keys[i]), journal[i].detail);
    EXPECT_EQ(0u, journal[i].detail.rfind("key#", 0));
  }
  EXPECT_EQ("unknown key", ZEPSandbox::KeyLabel("0123456789abcdef0123456789abcdef"));
  EXPECT_EQ("unknown key", ZEPSandbox::KeyLabel(""));
}

// A registration opens the modeler's objects while it lives; its end revokes
// the key for good: registering it again gains nothing.
TEST_F(KeysTest, RegistrationBindsAndItsEndRevokes) {
  ZEPUnicodeString const key = ZEPPLMClientCoreKeyCreation();
  EXPECT_HR(E_ACCESSDENIED, WriteWith(toolEntity, key));
  {
    ZEPPLMClientCoreKeyRegistration const registration("TOOLING", key);
    EXPECT_EQ("TOOLING", ZEPSandbox::KeyModeler(key));
    EXPECT_HR(S_OK, WriteWith(toolEntity, key));
  }
  EXPECT_EQ("", ZEPSandbox::KeyModeler(key));
  EXPECT_HR(E_ACCESSDENIED, WriteWith(toolEntity, key));
  ZEPPLMClientCoreKeyRegistration const again("TOOLING", key);
  EXPECT_EQ("", ZEPSandbox::KeyModeler(key));
  EXPECT_HR(E_ACCESSDENIED, WriteWith(toolEntity, key));
}

// A second registration of a registered key gains nothing, and its end does
// not revoke the first one; one for an unknown key or an empty modeler gains
// nothing either.
TEST_F(KeysTest, OnlyTheFirstRegistrationOfAnIssuedKeyBinds) {
  ZEPUnicodeString const key = ZEPPLMClientCoreKeyCreation();
  ZEPPLMClientCoreKeyRegistration const first("TOOLING", key);
  { ZEPPLMClientCoreKeyRegistration const second("GAUGE", key); }
  EXPECT_EQ("TOOLING", ZEPSandbox::KeyModeler(key));
  EXPECT_HR(S_OK, WriteWith(toolEntity, key));

  ZEPUnicodeString const unknown = "0123456789abcdef0123456789abcdef";
  ZEPPLMClientCoreKeyRegistration const forUnknown("GAUGE", unknown);
  EXPECT_EQ("", ZEPSandbox::KeyModeler(unknown));

  ZEPUnicodeString const unnamed = ZEPPLMClientCoreKeyCreation();
  { ZEPPLMClientCoreKeyRegistration const noModeler("", unnamed); }
  ZEPPLMClientCoreKeyRegistration const named("GAUGE", unnamed);
  EXPECT_EQ("GAUGE", ZEPSandbox::KeyModeler(unnamed));  // the empty one bound nothing, so revoked nothing
}

// A modeler has one live binding. A key registered for a bound modeler
// binds nothing, opens nothing anywhere, stays dead after the first binding
// ends, and its registration's end leaves the first binding alone.
TEST_F(KeysTest, ASecondKeyForABoundModelerIsRefused) {
  ZEPUnicodeString const toolingKey = ZEPPLMClientCoreKeyCreation();
  auto tooling = std::make_unique<ZEPPLMClientCoreKeyRegistration>("TOOLING", toolingKey);
  ZEPUnicodeString const productRogue = ZEPPLMClientCoreKeyCreation();
  ZEPUnicodeString const toolingRogue = ZEPPLMClientCoreKeyCreation();
  {
    ZEPPLMClientCoreKeyRegistration const forProduct("PRODUCT", productRogue);
    ZEPPLMClientCoreKeyRegistration const forTooling("TOOLING", toolingRogue);
    EXPECT_EQ("", ZEPSandbox::KeyModeler(productRogue));
    EXPECT_EQ("", ZEPSandbox::KeyModeler(toolingRogue));
    ExpectProductRefuses(productRogue);
    EXPECT_HR(E_ACCESSDENIED, WriteWith(toolEntity, toolingRogue));
    EXPECT_HR(S_OK, WriteWith(entity, productKey));
  }
  // The refused registrations are gone; the first bindings are not.
  EXPECT_EQ("PRODUCT", ZEPSandbox::KeyModeler(productKey));
  EXPECT_EQ("TOOLING", ZEPSandbox::KeyModeler(toolingKey));
  EXPECT_HR(S_OK, WriteWith(entity, productKey, 2));
  EXPECT_HR(S_OK, WriteWith(toolEntity, toolingKey, 2));

  // Once the modeler is free, a refused key is still dead; a new one binds.
  tooling.reset();
  ZEPPLMClientCoreKeyRegistration const retried("TOOLING", toolingRogue);
  EXPECT_EQ("", ZEPSandbox::KeyModeler(toolingRogue));
  EXPECT_HR(E_ACCESSDENIED, WriteWith(toolEntity, toolingRogue));
  ZEPUnicodeString const fresh = ZEPPLMClientCoreKeyCreation();
  ZEPPLMClientCoreKeyRegistration const bound("TOOLING", fresh);
  EXPECT_EQ("TOOLING", ZEPSandbox::KeyModeler(fresh));
  EXPECT_HR(S_OK, WriteWith(toolEntity, fresh));
}

// Keys that are not the registered key, however close, open nothing.
TEST_F(KeysTest, ForgedKeysOpenNothing) {
  std::string const real = productKey.ConvertToChar();
  std::string oneDigitOff = real;
  oneDigitOff[31] = oneDigitOff[31] == '0' ? '1' : '0';
  std::string upper = real;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  struct Case {
    char const* what;
    std::string key;
  };
  Case const cases[] = {
      {"one digit off", oneDigitOff},
      {"upper case", upper},
      {"with a trailing space", real + " "},
      {"inside a longer text", "id=" + real},
      {"twice", real + real},
      {"all but its last digit", real.substr(0, 31)},
      {"empty", ""},
      {"of the right form, never issued", "0123456789abcdef0123456789abcdef"},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    ZEPUnicodeString const forged(row.key.c_str());
    EXPECT_EQ("unknown key", ZEPSandbox::KeyLabel(forged));
    ExpectProductRefuses(forged);
  }
  EXPECT_HR(S_OK, WriteWith(entity, productKey));
}

// A manager and a collection check the key on every operation: after the
// key's registration ends, what they were made with opens nothing, and
// neither the object nor the caller's out-values change.
TEST_F(KeysTest, RevokedKeyOpensNothingThroughWhatWasMadeWithIt) {
  ZEPSandbox::ModelerKey mine("PRODUCT", ZEPSandbox::ModelerKey::TakeOver);
  ZEPPLMClientCoreAttrMgr manager(entity, mine.Key());
  ZEPPLMClientCoreAttrCollection dates(manager, "V_dates", 1);
  ZEPPLMClientCoreAttrCollection counts(manager, "V_counts", 1);
  ZEPPLMClientCoreAttrCollection badFlag(manager, "V_counts", 2);
  ASSERT_HR(S_OK, manager.SetInteger("V_count", 5));
  ASSERT_HR(S_OK, counts.AppendInteger(5));
  ASSERT_HR(E_INVALIDARG, badFlag.AppendInteger(5));
  mine.Revoke();

  unsigned char flag = 0xCC;
  int integer = -777;
  double real = -7.75;
  ZEPUnicodeString text = "poison";
  int size = -777;
  struct Case {
    char const* what;
    std::function<HRESULT()> call;
  };
  Case const cases[] = {
      {"GetBoolean", [&] { return manager.GetBoolean("V_flag", flag); }},
      {"GetDouble", [&] { return manager.GetDouble("V_mass", real); }},
      {"GetInteger", [&] { return manager.GetInteger("V_count", integer); }},
      {"GetString", [&] { return manager.GetString("V_name", text); }},
      {"SetBoolean", [&] { return manager.SetBoolean("V_flag", 1); }},
      {"SetDouble", [&] { return manager.SetDouble("V_mass", 1.5); }},
      {"SetInteger", [&] { return manager.SetInteger("V_count", 6); }},
      {"SetString", [&] { return manager.SetString("V_name", "x"); }},
      {"SetDate", [&] { return manager.SetDate("V_created", TimeAt(86400)); }},
      {"GetSize", [&] { return counts.GetSize(size); }},
      {"AppendInteger", [&] { return counts.AppendInteger(6); }},
      {"AppendBoolean of another kind", [&] { return counts.AppendBoolean(1); }},
      {"AppendDouble of another kind", [&] { return counts.AppendDouble(1.5); }},
      {"AppendString of another kind", [&] { return counts.AppendString("x"); }},
      {"InsertDate", [&] { return dates.InsertDate(1, TimeAt(86400)); }},
      {"Remove", [&] { return counts.Remove(1); }},
      {"a collection refused for its flag", [&] { return badFlag.AppendInteger(6); }},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    EXPECT_HR(E_ACCESSDENIED, row.call());
  }
  EXPECT_EQ(0xCC, flag);
  EXPECT_EQ(-777, integer);
  EXPECT_EQ(-7.75, real);
  EXPECT_STREQ("poison", text.ConvertToChar());
  EXPECT_EQ(-777, size);
  EXPECT_EQ(Scalars{5}, Values("V_count"));
  EXPECT_EQ(Scalars{5}, Values("V_counts"));
  EXPECT_EQ(Scalars{}, Values("V_dates"));
  EXPECT_EQ(Scalars{}, Values("V_flag"));
  EXPECT_EQ(Scalars{}, Values("V_name"));
}

// A take-over suspends the modeler's binding while it lives: what was made
// with the suspended key opens nothing until the take-over ends, and works
// again after. Take-overs nest, and one that ends out of order gives back
// the binding under it that is still registered.
TEST_F(KeysTest, TakeOverSuspendsTheBindingUntilItEnds) {
  ZEPPLMClientCoreAttrMgr before(entity, productKey);
  {
    ZEPSandbox::ModelerKey outer("PRODUCT", ZEPSandbox::ModelerKey::TakeOver);
    EXPECT_EQ("", ZEPSandbox::KeyModeler(productKey));
    EXPECT_EQ("PRODUCT", ZEPSandbox::KeyModeler(outer.Key()));
    EXPECT_HR(E_ACCESSDENIED, before.SetInteger("V_count", 1));
    EXPECT_HR(S_OK, WriteWith(entity, outer.Key(), 2));
    {
      ZEPSandbox::ModelerKey own("PRODUCT");  // not a take-over: refused
      EXPECT_NE("", std::string(own.Key().ConvertToChar()));
      EXPECT_EQ("", ZEPSandbox::KeyModeler(own.Key()));
      EXPECT_HR(E_ACCESSDENIED, WriteWith(entity, own.Key()));
    }
    auto inner = std::make_unique<ZEPSandbox::ModelerKey>("PRODUCT", ZEPSandbox::ModelerKey::TakeOver);
    EXPECT_HR(E_ACCESSDENIED, WriteWith(entity, outer.Key()));
    outer.Revoke();  // out of order: the inner stays live
    EXPECT_EQ("PRODUCT", ZEPSandbox::KeyModeler(inner->Key()));
    EXPECT_HR(S_OK, WriteWith(entity, inner->Key(), 3));
    EXPECT_HR(E_ACCESSDENIED, before.SetInteger("V_count", 1));
    inner.reset();
    EXPECT_HR(E_ACCESSDENIED, WriteWith(entity, outer.Key()));
  }
  EXPECT_EQ("PRODUCT", ZEPSandbox::KeyModeler(productKey));
  EXPECT_HR(S_OK, before.SetInteger("V_count", 4));
  EXPECT_EQ(Scalars{4}, Values("V_count"));
}

// Registrations are journaled with the modeler as argument and the key's
// label as detail, at construction and at destruction; the control
// surface's keys are not journaled.
TEST_F(KeysTest, RegistrationLifeIsJournaledWithModelerAndLabel) {
  ZEPUnicodeString const key = ZEPPLMClientCoreKeyCreation();
  std::string const label = ZEPSandbox::KeyLabel(key);
  ZEPSandbox::ClearJournal();
  {
    ZEPPLMClientCoreKeyRegistration const registration("TOOLING", key);
    ZEPPLMClientCoreKeyRegistration const unknown("TOOLING", "not a key");
    ZEPSandbox::ModelerKey const own("GAUGE");
  }
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  ASSERT_EQ(4u, journal.size()) << ZEPJournal::Describe(journal);
  char const construction[] = "ZEPPLMClientCoreKeyRegistration::ZEPPLMClientCoreKeyRegistration";
  char const destruction[] = "ZEPPLMClientCoreKeyRegistration::~ZEPPLMClientCoreKeyRegistration";
  std::vector<std::string> const expected = {
      std::string(construction) + " TOOLING=" + label,
      std::string(construction) + " TOOLING=unknown key",
      std::string(destruction) + " TOOLING=unknown key",
      std::string(destruction) + " TOOLING=" + label,
  };
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], ZEPJournal::Describe(journal[i]));
}

// Keys and registrations are a loaded module's: Reset keeps them.
TEST_F(KeysTest, KeysAndRegistrationsSurviveReset) {
  std::string const label = ZEPSandbox::KeyLabel(productKey);
  toolEntity->Release();
  toolEntity = nullptr;
  ZEPSandbox::Reset();
  EXPECT_EQ(label, ZEPSandbox::KeyLabel(productKey));
  EXPECT_EQ("PRODUCT", ZEPSandbox::KeyModeler(productKey));
  ZEPSandbox::DefineLateType("Part", PartAttributes());
  ZEPBaseUnknown_var fresh = ZEPSandbox::CreateComponent("Part", {});
  ZEPIPLMClientCoreSpecializedEntity* freshEntity = SpecializedEntityOf(fresh);
  {
    ZEPPLMClientCoreAttrMgr manager(freshEntity, productKey);
    EXPECT_HR(S_OK, manager.SetInteger("V_count", 1));
  }
  freshEntity->Release();
  entity->Release();  // the fixture's, of the component Reset destroyed
  entity = nullptr;
}

}  // namespace
