#include "ZEPPsiPCCServices.h"

#include "ZEPFLPAbstractTracesServices.h"
#include "ZEPFLPTracesStream.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPPrdPccAdaptors_internal.h"
#include "ZEPPrdTracesServices.h"
#include "ZEPPsiPrdModelerKeyRegistration.h"
#include "ZEPVar.h"

ZEPPsiPCCServices& ZEPPsiPCCServices::operator=(ZEPPsiPCCServices const&) {
  return *this;
}

ZEPPsiPCCServices& ZEPPsiPCCServices::operator=(ZEPPsiPCCServices&&) {
  return *this;
}

HRESULT ZEPPsiPCCServices::GetBaseEntity(ZEPBaseUnknown_var const& object, ZEPIPLMClientCoreEntity*& oBaseEntity) {
  if (object == nullptr) return E_INVALIDARG;
  if (oBaseEntity != nullptr) return E_INVALIDARG;

  ZEPIPLMClientCoreSpecializedEntity* queried = nullptr;
  HRESULT hr = object->QueryInterface(IID_ZEPIPLMClientCoreSpecializedEntity, reinterpret_cast<void**>(&queried));
  // Held until the service returns, or until an exception from below passes.
  // A pointer that a failed query handed out anyway is given back once: the
  // caller, told of the failure, would never release it.
  ZEPVar<ZEPIPLMClientCoreSpecializedEntity> specializedEntity(queried, ZEPAdoptReference());
  if (FAILED(hr) || !specializedEntity) {
    ZEPFLPAbstractTracesServices<ZEPPrdTracesServices>::TraError(ZEPPsiPCCServicesGetBaseEntityName)
        << "QueryInterface on ZEPIPLMClientCoreSpecializedEntity has Failed" << endl;
    return E_INVALIDARG;
  }

  // The client core writes straight into the caller's pointer; on success the
  // reference it hands out is the caller's, neither added to nor taken from
  // here. On failure the caller gets null, and what was handed out anyway is
  // released before the trace, which may throw.
  hr = specializedEntity->GetBaseEntity(ZEPPsiPrdModelerKeyRegistration::PrdModelerKey, oBaseEntity);
  if (FAILED(hr)) {
    if (oBaseEntity != nullptr) oBaseEntity->Release();
    oBaseEntity = nullptr;
    ZEPFLPAbstractTracesServices<ZEPPrdTracesServices>::TraError(ZEPPsiPCCServicesGetBaseEntityName)
        << "GetBaseEntity has Failed" << endl;
  }
  return hr;
}
