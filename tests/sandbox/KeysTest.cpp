// Access keys: issued new and secret each time, bound to one modeler by one
// registration, revoked for good when it goes, kept across Reset.

#include "ClientCoreTestSupport.h"

#include "ZEPPLMClientCoreAttrMgr.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using namespace ClientCoreTest;

class KeysTest : public Fixture {
 protected:
  HRESULT WriteWith(ZEPUnicodeString const& key) {
    ZEPPLMClientCoreAttrMgr manager(entity, key);
    return manager.SetInteger("V_count", 1);
  }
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
  EXPECT_HR(E_ACCESSDENIED, WriteWith(key));
  {
    ZEPPLMClientCoreKeyRegistration const registration("PRODUCT", key);
    EXPECT_EQ("PRODUCT", ZEPSandbox::KeyModeler(key));
    EXPECT_HR(S_OK, WriteWith(key));
  }
  EXPECT_EQ("", ZEPSandbox::KeyModeler(key));
  EXPECT_HR(E_ACCESSDENIED, WriteWith(key));
  ZEPPLMClientCoreKeyRegistration const again("PRODUCT", key);
  EXPECT_EQ("", ZEPSandbox::KeyModeler(key));
  EXPECT_HR(E_ACCESSDENIED, WriteWith(key));
}

// A second registration of a registered key gains nothing, and its end does
// not revoke the first one; one for an unknown key or an empty modeler gains
// nothing either.
TEST_F(KeysTest, OnlyTheFirstRegistrationOfAnIssuedKeyBinds) {
  ZEPUnicodeString const key = ZEPPLMClientCoreKeyCreation();
  ZEPPLMClientCoreKeyRegistration const first("PRODUCT", key);
  { ZEPPLMClientCoreKeyRegistration const second("TOOLING", key); }
  EXPECT_EQ("PRODUCT", ZEPSandbox::KeyModeler(key));
  EXPECT_HR(S_OK, WriteWith(key));

  ZEPUnicodeString const unknown = "0123456789abcdef0123456789abcdef";
  ZEPPLMClientCoreKeyRegistration const forUnknown("PRODUCT", unknown);
  EXPECT_EQ("", ZEPSandbox::KeyModeler(unknown));
  EXPECT_HR(E_ACCESSDENIED, WriteWith(unknown));

  ZEPUnicodeString const unnamed = ZEPPLMClientCoreKeyCreation();
  { ZEPPLMClientCoreKeyRegistration const noModeler("", unnamed); }
  ZEPPLMClientCoreKeyRegistration const named("PRODUCT", unnamed);
  EXPECT_EQ("PRODUCT", ZEPSandbox::KeyModeler(unnamed));  // the empty one bound nothing, so revoked nothing
}

// Registrations are journaled with the modeler as argument and the key's
// label as detail, at construction and at destruction.
TEST_F(KeysTest, RegistrationLifeIsJournaledWithModelerAndLabel) {
  ZEPUnicodeString const key = ZEPPLMClientCoreKeyCreation();
  std::string const label = ZEPSandbox::KeyLabel(key);
  ZEPSandbox::ClearJournal();
  {
    ZEPPLMClientCoreKeyRegistration const registration("PRODUCT", key);
    ZEPPLMClientCoreKeyRegistration const unknown("PRODUCT", "not a key");
  }
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  ASSERT_EQ(4u, journal.size()) << ZEPJournal::Describe(journal);
  char const construction[] = "ZEPPLMClientCoreKeyRegistration::ZEPPLMClientCoreKeyRegistration";
  char const destruction[] = "ZEPPLMClientCoreKeyRegistration::~ZEPPLMClientCoreKeyRegistration";
  std::vector<std::string> const expected = {
      std::string(construction) + " PRODUCT=" + label,
      std::string(construction) + " PRODUCT=unknown key",
      std::string(destruction) + " PRODUCT=unknown key",
      std::string(destruction) + " PRODUCT=" + label,
  };
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], ZEPJournal::Describe(journal[i]));
}

// Keys and registrations are a loaded module's: Reset keeps them.
TEST_F(KeysTest, KeysAndRegistrationsSurviveReset) {
  std::string const label = ZEPSandbox::KeyLabel(productKey);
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
