// The client core's access keys: issued distinct, bound to one modeler by a
// registration, checked on every manager, collection, base-entity and
// discipline call, dead once revoked.

#include "ZEPContractTest.h"

#include "ZEPCkePLMCoreServices.h"
#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPPLMClientCoreAttrCollection.h"
#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPPLMClientCoreKeyRegistration.h"
#include "ZEPTime.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace ZEPContract;
using ZEPHostSetup::Scalar;

std::optional<std::vector<Scalar>> Values(std::vector<Scalar> values) {
  return values;
}

class ClientCoreKeys : public ClientCore {
 protected:
  void SetUp() override {
    ClientCore::SetUp();
    ASSERT_TRUE(Host().DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
  }

  // A part of `lateType` with a starting value in each attribute the checks
  // below touch; its specialized entity in `entity` (counted).
  void MakeStartingPart(std::string const& lateType = kPartType) {
    part = lateType == kPartType ? MakePart() : Host().CreateObject(lateType, {});
    ASSERT_TRUE(part != nullptr);
    ASSERT_TRUE(Host().WriteAttribute(part, "V_count", {5}));
    ASSERT_TRUE(Host().WriteAttribute(part, "V_counts", {1, 2}));
    entity = QueryFace<ZEPIPLMClientCoreSpecializedEntity>(part);
    ASSERT_NE(nullptr, entity);
  }

  void TearDown() override {
    if (entity != nullptr) entity->Release();
  }

  // Every call that presents a key, with `key`, is denied and changes
  // nothing.
  void ExpectDenied(ZEPUnicodeString const& key) {
    EXPECT_EQ(0, ReferencesTakenBy([&] {
                ZEPPLMClientCoreAttrMgr manager(entity, key);
                int count = 77;
                EXPECT_HR(E_ACCESSDENIED, manager.GetInteger("V_count", count));
                EXPECT_EQ(77, count);
                EXPECT_HR(E_ACCESSDENIED, manager.SetInteger("V_count", 9));
                EXPECT_HR(E_ACCESSDENIED, manager.SetString("V_name", "denied"));
                ZEPTime date;
                ASSERT_EQ(1, date.Settime_t(86400));
                EXPECT_HR(E_ACCESSDENIED, manager.SetDate("V_date", date));

                ZEPPLMClientCoreAttrCollection collection(manager, "V_counts", 1);
                int size = 77;
                EXPECT_HR(E_ACCESSDENIED, collection.GetSize(size));
                EXPECT_EQ(77, size);
                EXPECT_HR(E_ACCESSDENIED, collection.AppendInteger(3));
                EXPECT_HR(E_ACCESSDENIED, collection.Remove(1));

                ZEPIPLMClientCoreEntity* baseEntity = nullptr;
                EXPECT_HR(E_ACCESSDENIED, entity->GetBaseEntity(key, baseEntity));
                EXPECT_EQ(nullptr, baseEntity);

                EXPECT_HR(E_ACCESSDENIED, ZEPCkePLMCoreServices::AddDisciplineOntoObject(
                                              entity, key, ZEPUnicodeString("MechanicalDiscipline"), 0));
              }));
    EXPECT_EQ(Values({5}), Host().ReadAttribute(part, "V_count"));
    EXPECT_EQ(Values({}), Host().ReadAttribute(part, "V_name"));
    EXPECT_EQ(Values({}), Host().ReadAttribute(part, "V_date"));
    EXPECT_EQ(Values({1, 2}), Host().ReadAttribute(part, "V_counts"));
    EXPECT_EQ("", Host().DisciplineOf(part));
  }

  // The same calls opened by `key`.
  void ExpectOpened(ZEPUnicodeString const& key) {
    ZEPPLMClientCoreAttrMgr manager(entity, key);
    int count = 77;
    EXPECT_HR(S_OK, manager.GetInteger("V_count", count));
    EXPECT_EQ(5, count);
    ZEPPLMClientCoreAttrCollection collection(manager, "V_counts", 1);
    int size = 77;
    EXPECT_HR(S_OK, collection.GetSize(size));
    EXPECT_EQ(2, size);
    ZEPIPLMClientCoreEntity* baseEntity = nullptr;
    EXPECT_HR(S_OK, entity->GetBaseEntity(key, baseEntity));
    ASSERT_NE(nullptr, baseEntity);
    baseEntity->Release();
  }

  ZEPBaseUnknown_var part;
  ZEPIPLMClientCoreSpecializedEntity* entity = nullptr;
};

TEST_F(ClientCoreKeys, KeyCreationIssuesDistinctNonEmptyKeys) {
  std::vector<ZEPUnicodeString> keys;
  for (int i = 0; i < 8; ++i) keys.push_back(ZEPPLMClientCoreKeyCreation());
  for (std::size_t i = 0; i < keys.size(); ++i) {
    EXPECT_GT(keys[i].GetLengthInChar(), 0) << i;
    EXPECT_TRUE(keys[i] != Key()) << i;
    for (std::size_t j = 0; j < i; ++j) EXPECT_TRUE(keys[i] != keys[j]) << i << " and " << j;
  }
}

// The suite's registration binds its key to its modeler: the key opens
// that modeler's objects, and no other's.
TEST_F(ClientCoreKeys, RegisteredKeyOpensItsModelersObjectsOnly) {
  ASSERT_NO_FATAL_FAILURE(MakeStartingPart());
  ExpectOpened(Key());
  if (entity != nullptr) entity->Release();
  entity = nullptr;
  ASSERT_TRUE(Host().DefineLateType("ContractOtherModelerPart",
                                    {{"V_count", ZEPHostSetup::Kind::Integer, false},
                                     {"V_name", ZEPHostSetup::Kind::String, false},
                                     {"V_date", ZEPHostSetup::Kind::Date, false},
                                     {"V_counts", ZEPHostSetup::Kind::Integer, true}},
                                    "CONTRACT-ELSEWHERE"));
  ASSERT_NO_FATAL_FAILURE(MakeStartingPart("ContractOtherModelerPart"));
  ExpectDenied(Key());
}

// A key that no live registration binds to the object's modeler opens
// nothing: not issued, issued and never registered, or bound to another
// modeler.
TEST_F(ClientCoreKeys, KeyWithoutBindingIsDeniedAndReadsOrWritesNothing) {
  ASSERT_NO_FATAL_FAILURE(MakeStartingPart());
  {
    SCOPED_TRACE("a text that was never issued");
    ExpectDenied(ZEPUnicodeString("not-a-key"));
  }
  {
    SCOPED_TRACE("the empty text");
    ExpectDenied(ZEPUnicodeString(""));
  }
  {
    SCOPED_TRACE("an issued key never registered");
    ExpectDenied(ZEPPLMClientCoreKeyCreation());
  }
  {
    SCOPED_TRACE("a key registered for another modeler");
    ZEPUnicodeString const key = ZEPPLMClientCoreKeyCreation();
    ZEPPLMClientCoreKeyRegistration registration(ZEPUnicodeString("CONTRACT-OTHER"), key);
    ExpectDenied(key);
  }
}

// The end of a registration revokes its key everywhere, also for a manager
// and a collection made while it lived.
TEST_F(ClientCoreKeys, RevokedKeyOpensNothingAnyMore) {
  ASSERT_TRUE(Host().DefineLateType("ContractRevokedPart",
                                    {{"V_count", ZEPHostSetup::Kind::Integer, false},
                                     {"V_name", ZEPHostSetup::Kind::String, false},
                                     {"V_date", ZEPHostSetup::Kind::Date, false},
                                     {"V_counts", ZEPHostSetup::Kind::Integer, true}},
                                    "CONTRACT-REVOKED"));
  ASSERT_NO_FATAL_FAILURE(MakeStartingPart("ContractRevokedPart"));
  ZEPUnicodeString const key = ZEPPLMClientCoreKeyCreation();
  std::unique_ptr<ZEPPLMClientCoreKeyRegistration> registration(
      new ZEPPLMClientCoreKeyRegistration(ZEPUnicodeString("CONTRACT-REVOKED"), key));
  ExpectOpened(key);
  ZEPPLMClientCoreAttrMgr manager(entity, key);
  ZEPPLMClientCoreAttrCollection collection(manager, "V_counts", 1);
  EXPECT_HR(S_OK, manager.SetInteger("V_count", 5));

  registration.reset();

  EXPECT_HR(E_ACCESSDENIED, manager.SetInteger("V_count", 9));
  int count = 77;
  EXPECT_HR(E_ACCESSDENIED, manager.GetInteger("V_count", count));
  EXPECT_EQ(77, count);
  EXPECT_HR(E_ACCESSDENIED, collection.AppendInteger(3));
  int size = 77;
  EXPECT_HR(E_ACCESSDENIED, collection.GetSize(size));
  EXPECT_EQ(77, size);
  ExpectDenied(key);
}

// A modeler has one binding at a time: a second registration for it binds
// nothing, and its end leaves the first binding alone.
TEST_F(ClientCoreKeys, SecondRegistrationForABoundModelerBindsNothing) {
  ASSERT_NO_FATAL_FAILURE(MakeStartingPart());
  ZEPUnicodeString const second = ZEPPLMClientCoreKeyCreation();
  {
    ZEPPLMClientCoreKeyRegistration registration(ZEPUnicodeString(kModeler), second);
    ExpectDenied(second);
    ExpectOpened(Key());
  }
  ExpectDenied(second);
  ExpectOpened(Key());
}

}  // namespace
