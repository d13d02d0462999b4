#include "ZEPCkePLMCoreServices.h"
#include "ZEPSandboxCall.h"
#include "ZEPSandboxClientCore.h"
#include "ZEPSandboxKeyLabels.h"
#include "ZEPSandboxKnowledge.h"

namespace {

char const kDisciplineAttribute[] = "V_discipline";

// The object's lock is never held while the journal records.
HRESULT PutDiscipline(ZEPPLMClientCoreEntityData& data, std::string const& typeName, unsigned char flag) {
  int attribute = data.type->Find(kDisciplineAttribute);
  if (attribute >= 0) {
    ZEPSandbox::AttributeDeclaration const& declaration = data.type->attributes[static_cast<std::size_t>(attribute)];
    if (declaration.kind != ZEPSandbox::AttributeKind::String || declaration.multiValued) attribute = -1;
  }
  // Copied before anything changes, so that running out of memory changes
  // nothing.
  std::string discipline = typeName;
  ZEPSandbox::AttributeScalar single = typeName;
  std::lock_guard<std::mutex> lock(data.mutex);
  if (data.GoneLocked()) return E_FAIL;
  if (!data.discipline.empty() && data.discipline != typeName && flag == 0) return E_FAIL;
  data.discipline = std::move(discipline);
  if (attribute >= 0) {
    ZEPSandboxAttributeValues& values = data.values[static_cast<std::size_t>(attribute)];
    values.single = std::move(single);
    values.set = true;
  }
  return S_OK;
}

// Checks in this order: a fault without effect, the entity, the key, the
// discipline type, the object still there, a discipline already set. Setting
// the same discipline again succeeds and changes nothing.
HRESULT AddDiscipline(ZEPIPLMClientCoreSpecializedEntity* entity, ZEPUnicodeString const& key,
                      ZEPUnicodeString const& disciplineTypeName, unsigned char flag) {
  ZEPPLMClientCoreEntityData* data = ZEPSandboxEntityDataOf(entity);
  std::string const typeName = disciplineTypeName.ConvertToChar();
  ZEPSandboxCall call("ZEPCkePLMCoreServices::AddDisciplineOntoObject", ZEPSandboxEntityLabel(data), typeName,
                      ZEPSandboxJournalOn() ? ZEPSandboxKeyLabel(key.ConvertToChar()) : std::string());
  if (call.Refused()) return call.Result();
  if (data == nullptr) return call.Finish(E_INVALIDARG);
  HRESULT hr = ZEPSandboxCheckKey(key, data->type->modeler);
  if (FAILED(hr)) return call.Finish(hr);
  // Asked before the object's lock is taken: the knowledge layer has locks of
  // its own.
  if (!ZEPSandboxIsDisciplineType(typeName)) return call.Finish(E_INVALIDARG);
  return call.Finish(PutDiscipline(*data, typeName, flag));
}

}  // namespace

HRESULT ZEPCkePLMCoreServices::AddDisciplineOntoObject(ZEPIPLMClientCoreSpecializedEntity* entity,
                                                       ZEPUnicodeString const& key, ZEPUnicodeString disciplineTypeName,
                                                       unsigned char flag) {
  return ZEPSandboxAnswer([&] { return AddDiscipline(entity, key, disciplineTypeName, flag); });
}
