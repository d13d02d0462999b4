// The client-core faces of a product object: the specialized entity that
// managers are built on, and the base entity that only a key opens.

#include "../object/ZEPAltComponent.h"
#include "../object/ZEPAltObject.h"
#include "ZEPAltClientCore.h"
#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"

namespace ZEPAlternateHostInternal {

namespace {

// Keeps no data of its own: each call finds the object's component from the face's own address, so
// a face only works once it belongs to such an object.
class SpecializedEntityFace : public ZEPIPLMClientCoreSpecializedEntity {
 public:
  HRESULT GetModelerName(ZEPUnicodeString& oModelerName) const override {
    oModelerName = ZEPUnicodeString(ComponentOf(this)->lateType->modeler.c_str());
    return S_OK;
  }

  HRESULT GetBaseEntity(ZEPUnicodeString const& key, ZEPIPLMClientCoreEntity*& oEntity) override {
    // The caller must pass a null pointer, so that a reference it still holds is not overwritten
    // and lost.
    if (oEntity != nullptr) return E_INVALIDARG;
    ZEPPLMClientCoreEntityData* component = ComponentOf(this);
    {
      // The lock covers only the key check, since a registration may end on another thread; it is
      // given up before the reference is added.
      std::lock_guard<std::mutex> guard(HostLock());
      if (!KeyOpens(FindKey(key.ConvertToChar()), component)) return E_ACCESSDENIED;
    }
    // This reference belongs to the caller, who must release it.
    component->baseEntity->AddRef();
    oEntity = static_cast<ZEPIPLMClientCoreEntity*>(component->baseEntity);
    return S_OK;
  }
};

class BaseEntityFace : public ZEPIPLMClientCoreEntity {
 public:
  HRESULT GetIdentifier(ZEPUnicodeString& oIdentifier) const override {
    ZEPPLMClientCoreEntityData const* component = ComponentOf(this);
    // An object that is not kept has no identifier to give; the argument is then left as it was.
    if (!component->kept) return E_FAIL;
    oIdentifier = ZEPUnicodeString(component->identifier.c_str());
    return S_OK;
  }
};

}  // namespace

ZEPBaseUnknown* NewSpecializedEntityFace() {
  return new SpecializedEntityFace();
}

ZEPBaseUnknown* NewBaseEntityFace() {
  return new BaseEntityFace();
}

// An object with a component but no specialized entity counts as no entity, so callers need to
// test only for null.
ZEPPLMClientCoreEntityData* EntityOf(ZEPBaseUnknown const* entity) {
  ZEPPLMClientCoreEntityData* component = entity == nullptr ? nullptr : ComponentOf(entity);
  return component != nullptr && component->specializedEntity != nullptr ? component : nullptr;
}

}  // namespace ZEPAlternateHostInternal
