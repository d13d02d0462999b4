#ifndef ZEPPrdEntityQuery_internal_h
#define ZEPPrdEntityQuery_internal_h

// The adaptors' way to ask their object for its client-core entity. Private
// to the library (not installed; inline and hidden like every symbol the
// library does not export).

#include "ZEPBaseUnknown.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPResult.h"

namespace ZEPPrdEntity {

// Asks `self` for IID_ZEPIPLMClientCoreSpecializedEntity. With an entity:
// the query's own code, oEntity counted (the caller releases it). Without
// one: E_FAIL, oEntity null and nothing held, also when the query claimed
// success without a pointer or failed after handing one out.
inline HRESULT QuerySpecializedEntity(ZEPBaseUnknown& self, ZEPIPLMClientCoreSpecializedEntity*& oEntity) {
  oEntity = nullptr;
  HRESULT hr = self.QueryInterface(IID_ZEPIPLMClientCoreSpecializedEntity, reinterpret_cast<void**>(&oEntity));
  if (SUCCEEDED(hr) && oEntity != nullptr) return hr;
  if (oEntity != nullptr) oEntity->Release();
  oEntity = nullptr;
  return E_FAIL;
}

}  // namespace ZEPPrdEntity

#endif
