#include "ZEPAltComponent.h"

#include "ZEPAltHostControl.h"
#include "ZEPAltObject.h"
#include "ZEPIInstance.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"

#include <string>

namespace ZEPAlternateHostInternal {

namespace {

// The components kept until the next Reset, under the host lock.
std::vector<ZEPPLMClientCoreEntityData*>& Kept() {
  static auto* kept = new std::vector<ZEPPLMClientCoreEntityData*>();
  return *kept;
}

long nextSerial = 0;

// Makes `object` a face of `component`; its creation reference is given up
// to the component, and any reference beyond it is a hold.
void TakeFace(ZEPPLMClientCoreEntityData* component, ZEPBaseUnknown* object, std::string isA) {
  ZEPBaseUnknownState state;
  state.component = component;
  state.isA = std::move(isA);
  Adopt(object, std::move(state));
  std::atomic<long>& count = ZEPBaseUnknownAccess::Count(*object);
  if (count > 0 && --count > 0) ++component->holds;
}

}  // namespace

ZEPBaseUnknown* CreateObject(std::string const& lateTypeName, std::vector<ExtensionSpec> extensions,
                             bool specializedEntity, bool knowledgeInstance) {
  std::shared_ptr<LateType const> lateType = FindLateType(lateTypeName);
  if (lateType == nullptr) {
    for (ExtensionSpec& extension : extensions) extension.object->Release();
    return nullptr;
  }

  auto* component = new ZEPPLMClientCoreEntityData();
  component->lateType = lateType;
  component->values.resize(lateType->attributes.size());
  component->implementation = new ZEPBaseUnknown();
  TakeFace(component, component->implementation, "");
  component->faces.push_back({IID_ZEPBaseUnknown, component->implementation, component->implementation});
  if (specializedEntity) {
    component->specializedEntity = NewSpecializedEntityFace();
    component->baseEntity = NewBaseEntityFace();
    TakeFace(component, component->specializedEntity, "");
    TakeFace(component, component->baseEntity, "");
    component->faces.push_back({IID_ZEPIPLMClientCoreSpecializedEntity, component->specializedEntity,
                                static_cast<ZEPIPLMClientCoreSpecializedEntity*>(component->specializedEntity)});
  }
  if (knowledgeInstance) {
    component->instance = NewInstanceFace();
    TakeFace(component, component->instance, "");
    component->faces.push_back(
        {IID_ZEPIInstance, component->instance, static_cast<ZEPIInstance*>(component->instance)});
  }
  for (ExtensionSpec& extension : extensions) {
    component->extensions.push_back(extension.object);
    TakeFace(component, extension.object, extension.name);
    for (auto const& face : extension.faces) component->faces.push_back({face.first, extension.object, face.second});
  }

  {
    std::lock_guard<std::mutex> guard(HostLock());
    component->identifier = lateType->name + "#" + std::to_string(++nextSerial);
    Kept().push_back(component);
  }
  component->implementation->AddRef();
  return component->implementation;
}

void LetGoOfComponents() {
  std::vector<ZEPPLMClientCoreEntityData*> kept;
  {
    std::lock_guard<std::mutex> guard(HostLock());
    kept.swap(Kept());
    for (ZEPPLMClientCoreEntityData* component : kept) component->kept = false;
  }
  for (ZEPPLMClientCoreEntityData* component : kept) component->DropHold();
}

ZEPBaseUnknown* FindExtension(ZEPBaseUnknown const* anyFace, std::string const& name) {
  ZEPPLMClientCoreEntityData const* component = anyFace == nullptr ? nullptr : ComponentOf(anyFace);
  if (component == nullptr) return nullptr;
  for (ZEPBaseUnknown* extension : component->extensions) {
    if (name == ZEPBaseUnknownAccess::State(*extension)->isA) return extension;
  }
  return nullptr;
}

}  // namespace ZEPAlternateHostInternal

void* ZEPPLMClientCoreEntityData::Find(IID const& iid, ZEPBaseUnknown*& oHolder) const {
  for (Face const& each : faces) {
    if (each.iid == iid) {
      oHolder = each.holder;
      return each.face;
    }
  }
  oHolder = nullptr;
  return nullptr;
}

void ZEPPLMClientCoreEntityData::DropHold() {
  if (dying || --holds > 0) return;
  dying = true;
  std::map<std::string, ZEPIValue_var> named;
  {
    std::lock_guard<std::mutex> guard(ZEPAlternateHostInternal::HostLock());
    named.swap(namedValues);
  }
  named.clear();
  for (auto extension = extensions.rbegin(); extension != extensions.rend(); ++extension) delete *extension;
  delete instance;
  delete baseEntity;
  delete specializedEntity;
  delete implementation;
  delete this;
}
