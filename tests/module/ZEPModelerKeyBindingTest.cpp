// The library's binding of "PRODUCT" is the modeler's only one: a key that
// another module registers for it opens nothing and leaves the library's
// binding alone; only an explicit take-over from the control surface
// suspends it, and its end gives it back.

#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPPLMClientCoreKeyRegistration.h"
#include "ZEPPsiPCCServices.h"
#include "ZEPPsiPrdModelerKeyRegistration.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"

#include <gtest/gtest.h>

namespace {

// Gives each test a new part whose "V_count" can be written through its specialized entity, so
// that the key decides whether a write succeeds.
class ZEPModelerKeyBindingTest : public ZEPSandboxTest {
 protected:
  ZEPModelerKeyBindingTest() {
    ZEPSandbox::DefineLateType("Part", {{"V_count", ZEPSandbox::AttributeKind::Integer, false}});
    part = ZEPSandbox::CreateComponent("Part", {});
    // If the query yields no pointer, the entity stays null; each test asserts that it is not
    // before using it.
    void* face = nullptr;
    part->QueryInterface(IID_ZEPIPLMClientCoreSpecializedEntity, &face);
    entity = static_cast<ZEPIPLMClientCoreSpecializedEntity*>(face);
  }
  ~ZEPModelerKeyBindingTest() override {
    // Gives back the reference taken by the constructor's query. The destructor body runs before
    // the members are destroyed, so the part's handle is still held here.
    if (entity != nullptr) entity->Release();
  }

  HRESULT WriteWith(ZEPUnicodeString const& key, int value) {
    // A new manager for each write presents the key again, so the result reflects the binding at
    // that moment.
    ZEPPLMClientCoreAttrMgr manager(entity, key);
    return manager.SetInteger("V_count", value);
  }

  // The library's own way in: its base-entity service under its key.
  HRESULT LibraryReachesTheBaseEntity() {
    ZEPIPLMClientCoreEntity* base = nullptr;
    HRESULT hr = ZEPPsiPCCServices::GetBaseEntity(part, base);
    // Goes by the pointer and not by the code, so a reference written by a failing call is given
    // back too.
    if (base != nullptr) base->Release();
    return hr;
  }

  // A reference to the library's own static key, not a copy made for the test.
  ZEPUnicodeString const& libraryKey = ZEPPsiPrdModelerKeyRegistration::PrdModelerKey;
  ZEPBaseUnknown_var part;
  ZEPIPLMClientCoreSpecializedEntity* entity = nullptr;  // counted
};

TEST_F(ZEPModelerKeyBindingTest, ASelfRegisteredProductKeyIsRefusedAndItsEndLeavesTheLibrarysBinding) {
  ASSERT_NE(nullptr, entity);
  ZEPUnicodeString const rogue = ZEPPLMClientCoreKeyCreation();
  {
    // The inner scope ends the registration, so the checks after it see what its destructor left
    // behind.
    ZEPPLMClientCoreKeyRegistration const registration("PRODUCT", rogue);
    EXPECT_EQ("", ZEPSandbox::KeyModeler(rogue));
    EXPECT_HR(E_ACCESSDENIED, WriteWith(rogue, 1));
    ZEPIPLMClientCoreEntity* base = nullptr;
    EXPECT_HR(E_ACCESSDENIED, entity->GetBaseEntity(rogue, base));
    EXPECT_EQ(nullptr, base);
    EXPECT_HR(S_OK, LibraryReachesTheBaseEntity());
  }
  EXPECT_EQ("PRODUCT", ZEPSandbox::KeyModeler(libraryKey));
  EXPECT_HR(S_OK, LibraryReachesTheBaseEntity());
  EXPECT_HR(S_OK, WriteWith(libraryKey, 2));
  EXPECT_HR(E_ACCESSDENIED, WriteWith(rogue, 3));
  // Only the write under the library's key got through: 2 is stored, while 1 and 3 were refused
  // under the other key.
  EXPECT_EQ(std::vector<ZEPSandbox::AttributeScalar>{2}, *ZEPSandbox::ReadAttribute(part, "V_count"));
}

TEST_F(ZEPModelerKeyBindingTest, ATakeOverSuspendsTheLibrarysBindingUntilItEnds) {
  ASSERT_NE(nullptr, entity);
  {
    // While this object lives, "PRODUCT" answers to its key and the library's key belongs to no
    // modeler; the end of the scope reverses both.
    ZEPSandbox::ModelerKey const mine("PRODUCT", ZEPSandbox::ModelerKey::TakeOver);
    EXPECT_EQ("", ZEPSandbox::KeyModeler(libraryKey));
    EXPECT_HR(E_ACCESSDENIED, LibraryReachesTheBaseEntity());
    EXPECT_HR(S_OK, WriteWith(mine.Key(), 1));
  }
  EXPECT_EQ("PRODUCT", ZEPSandbox::KeyModeler(libraryKey));
  EXPECT_HR(S_OK, LibraryReachesTheBaseEntity());
}

}  // namespace
