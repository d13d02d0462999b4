/*
 * Sets an object's discipline for a caller whose key is bound to the object's modeler, and copies
 * the name into the attribute V_discipline where the late type declares a fitting one. Checks and
 * writes happen under one hold of the host lock, so the two stay in step. No modification is
 * notified.
 */
#include "ZEPCkePLMCoreServices.h"

#include "../knowledge/ZEPAltKnowledge.h"
#include "../object/ZEPAltComponent.h"
#include "../object/ZEPAltObject.h"
#include "ZEPAltClientCore.h"

using namespace ZEPAlternateHostInternal;

HRESULT ZEPCkePLMCoreServices::AddDisciplineOntoObject(ZEPIPLMClientCoreSpecializedEntity* entity,
                                                       ZEPUnicodeString const& key, ZEPUnicodeString disciplineTypeName,
                                                       unsigned char flag) {
  ZEPPLMClientCoreEntityData* component = EntityOf(entity);
  if (component == nullptr) return E_INVALIDARG;
  std::string const name = disciplineTypeName.ConvertToChar();
  std::lock_guard<std::mutex> guard(HostLock());
  if (!KeyOpens(FindKey(key.ConvertToChar()), component)) return E_ACCESSDENIED;
  if (!IsDisciplineTypeName(name)) return E_INVALIDARG;
  // With a zero flag a different discipline already set is kept and the call fails, while setting
  // the same one again succeeds; any other flag replaces it.
  if (flag == 0 && !component->discipline.empty() && component->discipline != name) return E_FAIL;
  component->discipline = name;
  int const index = component->lateType->Find("V_discipline");
  if (index >= 0) {
    AttributeDecl const& declared = component->lateType->attributes[static_cast<std::size_t>(index)];
    // Only a single-valued string attribute can take the name; a string stored under another kind
    // would break the typed reads, which rely on the declared kind.
    if (declared.kind == Kind::String && !declared.multiValued) {
      component->values[static_cast<std::size_t>(index)].single = Scalar(name);
    }
  }
  return S_OK;
}
