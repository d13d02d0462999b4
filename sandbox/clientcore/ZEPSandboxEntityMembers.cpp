// The client core's faces of a product object: the specialized entity that
// managers and the discipline service are built on, and the base entity.

#include "ZEPBaseUnknownAccess.h"
#include "ZEPSandboxCall.h"
#include "ZEPSandboxClientCore.h"
#include "ZEPSandboxKeyLabels.h"
#include "ZEPSandboxObjects.h"

namespace {

char const kSpecializedEntityName[] = "ZEPIPLMClientCoreSpecializedEntity";
char const kBaseEntityName[] = "ZEPIPLMClientCoreEntity";

// Each member holds the entity data for its own lifetime, so it can answer
// (with E_FAIL) after its component is gone.
class ZEPSandboxSpecializedEntity : public ZEPIPLMClientCoreSpecializedEntity {
 public:
  explicit ZEPSandboxSpecializedEntity(ZEPPLMClientCoreEntityData* data) : _data(data) { ZEPSandboxHoldEntity(_data); }
  ~ZEPSandboxSpecializedEntity() override { ZEPSandboxReleaseEntity(_data); }

  HRESULT GetModelerName(ZEPUnicodeString& oModelerName) const override {
    return ZEPSandboxAnswer([&] {
      ZEPSandboxCall call("ZEPIPLMClientCoreSpecializedEntity::GetModelerName", ZEPSandboxObjects::LabelOf(this));
      if (call.Refused()) return call.Result();
      bool gone;
      {
        std::lock_guard<std::mutex> lock(_data->mutex);
        gone = _data->GoneLocked();
      }
      if (gone) return call.Finish(E_FAIL);
      call.SetDetail(_data->type->modeler);
      oModelerName = ZEPUnicodeString(_data->type->modeler.c_str());
      return call.Finish(S_OK);
    });
  }

  HRESULT GetBaseEntity(ZEPUnicodeString const& key, ZEPIPLMClientCoreEntity*& oEntity) override {
    return ZEPSandboxAnswer([&] {
      ZEPSandboxCall call("ZEPIPLMClientCoreSpecializedEntity::GetBaseEntity", ZEPSandboxObjects::LabelOf(this),
                          std::string(),
                          ZEPSandboxJournalOn() ? ZEPSandboxKeyLabel(key.ConvertToChar()) : std::string());
      if (call.Refused()) return call.Result();
      HRESULT hr = ZEPSandboxCheckKey(key, _data->type->modeler);
      if (FAILED(hr)) return call.Finish(hr);
      if (oEntity != nullptr) return call.Finish(E_INVALIDARG);
      ZEPIPLMClientCoreEntity* base = nullptr;
      {
        std::lock_guard<std::mutex> lock(_data->mutex);
        if (!_data->GoneLocked()) base = _data->baseEntity;
      }
      if (base == nullptr) return call.Finish(E_FAIL);
      // The reference handed out is the sandbox's doing, not the caller's, so
      // it is counted without a journal entry. Taken outside the lock: the
      // member lives while the component does, and components go only through
      // the control surface, never while a module is calling them.
      ZEPBaseUnknownAccess::AddReference(base);
      oEntity = base;
      return call.Finish(S_OK);
    });
  }

  ZEPPLMClientCoreEntityData* Data() const { return _data; }

 private:
  ZEPPLMClientCoreEntityData* _data;
};

class ZEPSandboxBaseEntity : public ZEPIPLMClientCoreEntity {
 public:
  explicit ZEPSandboxBaseEntity(ZEPPLMClientCoreEntityData* data) : _data(data) {
    ZEPSandboxHoldEntity(_data);
    std::lock_guard<std::mutex> lock(_data->mutex);
    _data->baseEntity = this;
  }
  ~ZEPSandboxBaseEntity() override {
    {
      std::lock_guard<std::mutex> lock(_data->mutex);
      if (_data->baseEntity == this) _data->baseEntity = nullptr;
    }
    ZEPSandboxReleaseEntity(_data);
  }

  HRESULT GetIdentifier(ZEPUnicodeString& oIdentifier) const override {
    return ZEPSandboxAnswer([&] {
      ZEPSandboxCall call("ZEPIPLMClientCoreEntity::GetIdentifier", ZEPSandboxObjects::LabelOf(this));
      if (call.Refused()) return call.Result();
      bool gone;
      {
        std::lock_guard<std::mutex> lock(_data->mutex);
        gone = _data->GoneLocked();
      }
      if (gone) return call.Finish(E_FAIL);
      call.SetDetail(_data->label);
      oIdentifier = ZEPUnicodeString(_data->label.c_str());
      return call.Finish(S_OK);
    });
  }

 private:
  ZEPPLMClientCoreEntityData* _data;
};

}  // namespace

void ZEPSandboxAttachEntityMembers(ZEPSandboxComponent& component, ZEPPLMClientCoreEntityData* data,
                                   bool specializedEntity, bool baseEntity) {
  if (specializedEntity) {
    auto* member = new ZEPSandboxSpecializedEntity(data);
    ZEPSandboxObjects::Attach(component, member, kSpecializedEntityName,
                              {ZEPSandboxFace{IID_ZEPIPLMClientCoreSpecializedEntity, member,
                                              static_cast<ZEPIPLMClientCoreSpecializedEntity*>(member)}});
  }
  if (baseEntity) {
    auto* member = new ZEPSandboxBaseEntity(data);
    ZEPSandboxObjects::Attach(
        component, member, kBaseEntityName,
        {ZEPSandboxFace{IID_ZEPIPLMClientCoreEntity, member, static_cast<ZEPIPLMClientCoreEntity*>(member)}});
  }
}

ZEPPLMClientCoreEntityData* ZEPSandboxEntityDataOf(ZEPIPLMClientCoreSpecializedEntity const* entity) {
  if (entity == nullptr) return nullptr;
  if (auto const* own = dynamic_cast<ZEPSandboxSpecializedEntity const*>(entity)) return own->Data();
  return ZEPSandboxEntityDataOfMember(entity);
}
