/*
 * Keeps the declared late types in one table by name, and the counted data of each object built on
 * them. A type is checked and indexed before it enters the table, and is read without a lock
 * afterwards. Objects share ownership of their type, so emptying the table leaves living objects
 * intact. Attribute operations first find the declaration's index in the type, then use it on the
 * object's values.
 */
#include "ZEPSandboxClientCore.h"
#include "ZEPSandboxObjects.h"

#include <map>
#include <set>
#include <utility>

namespace {

// Guards the table only, not the types in it.
std::mutex gLateTypesMutex;
std::map<std::string, std::shared_ptr<ZEPSandboxLateType const>> gLateTypes;

// Refuses numbers cast to the enumeration that name no kind; a new kind must be added here before
// it can be declared.
bool KnownKind(ZEPSandbox::AttributeKind kind) {
  switch (kind) {
    case ZEPSandbox::AttributeKind::Boolean:
    case ZEPSandbox::AttributeKind::Integer:
    case ZEPSandbox::AttributeKind::Real:
    case ZEPSandbox::AttributeKind::String:
    case ZEPSandbox::AttributeKind::Date:
      return true;
  }
  return false;
}

}  // namespace

int ZEPSandboxLateType::Find(std::string_view name) const {
  auto found = indexByName.find(name);
  return found == indexByName.end() ? -1 : found->second;
}

HRESULT ZEPSandboxDeclareLateType(std::string const& name,
                                  std::vector<ZEPSandbox::AttributeDeclaration> const& attributes,
                                  std::string const& modeler) {
  if (name.empty() || modeler.empty()) return E_INVALIDARG;
  std::set<std::string> names;
  for (ZEPSandbox::AttributeDeclaration const& attribute : attributes) {
    // The insertion doubles as the duplicate check: for attributes a, b, a the third insert fails
    // and nothing is declared.
    if (attribute.name.empty() || !KnownKind(attribute.kind) || !names.insert(attribute.name).second) {
      return E_INVALIDARG;
    }
  }
  auto type = std::make_shared<ZEPSandboxLateType>();
  type->name = name;
  type->modeler = modeler;
  type->attributes = attributes;
  // The views point into the type's own vector, which is never changed again.
  for (std::size_t i = 0; i < type->attributes.size(); ++i) {
    type->indexByName.emplace(type->attributes[i].name, static_cast<int>(i));
  }
  std::lock_guard<std::mutex> lock(gLateTypesMutex);
  // A name already in the table keeps its first declaration, and the new type is dropped.
  if (!gLateTypes.emplace(name, std::move(type)).second) return E_INVALIDARG;
  return S_OK;
}

std::shared_ptr<ZEPSandboxLateType const> ZEPSandboxFindLateType(std::string const& name) {
  std::lock_guard<std::mutex> lock(gLateTypesMutex);
  auto found = gLateTypes.find(name);
  return found == gLateTypes.end() ? nullptr : found->second;
}

void ZEPSandboxForgetLateTypes() {
  // Declared before the lock, so it is destroyed after the unlock: types are freed without holding
  // up other threads.
  std::map<std::string, std::shared_ptr<ZEPSandboxLateType const>> forgotten;
  std::lock_guard<std::mutex> lock(gLateTypesMutex);
  forgotten.swap(gLateTypes);
}

ZEPPLMClientCoreEntityData* ZEPSandboxNewEntityData(std::shared_ptr<ZEPSandboxLateType const> type,
                                                    ZEPSandboxComponent& component) {
  auto* data = new ZEPPLMClientCoreEntityData();
  // Must come before the type is moved away on the next line.
  data->values.resize(type->attributes.size());
  data->type = std::move(type);
  data->label = component.label;
  data->component = &component;
  return data;
}

void ZEPSandboxHoldEntity(ZEPPLMClientCoreEntityData* data) {
  if (data != nullptr) data->holds.fetch_add(1, std::memory_order_relaxed);
}

void ZEPSandboxReleaseEntity(ZEPPLMClientCoreEntityData* data) {
  // Only the thread that brings the count from 1 to 0 deletes, and acquire-release ordering lets
  // it see what other holders wrote before they let go.
  if (data != nullptr && data->holds.fetch_sub(1, std::memory_order_acq_rel) == 1) delete data;
}

ZEPPLMClientCoreEntityData* ZEPSandboxEntityDataOf(ZEPSandboxComponent const& component) {
  return static_cast<ZEPPLMClientCoreEntityData*>(component.clientCoreData.get());
}

ZEPPLMClientCoreEntityData* ZEPSandboxEntityDataOfMember(ZEPBaseUnknown const* anyMember) {
  if (anyMember == nullptr) return nullptr;
  ZEPSandboxComponent const* component = ZEPSandboxObjects::ComponentOf(anyMember);
  return component == nullptr ? nullptr : ZEPSandboxEntityDataOf(*component);
}

std::string const& ZEPSandboxEntityLabel(ZEPPLMClientCoreEntityData const* data) {
  static std::string const none;
  return data == nullptr ? none : data->label;
}

HRESULT ZEPSandboxFindAttribute(ZEPSandboxLateType const& type, ZEPString const& name, ZEPSandbox::AttributeKind kind,
                                bool multiValued, int& oIndex) {
  int length = name.GetLengthInChar();
  if (length < 1) return E_INVALIDARG;
  // The view carries the full length, so a name with a NUL inside is not cut down to a declared
  // one.
  int index = type.Find(std::string_view(name.CastToCharPtr(), static_cast<std::size_t>(length)));
  if (index < 0) return E_INVALIDARG;
  ZEPSandbox::AttributeDeclaration const& declaration = type.attributes[static_cast<std::size_t>(index)];
  if (declaration.kind != kind || declaration.multiValued != multiValued) return E_INVALIDARG;
  oIndex = index;
  return S_OK;
}
