#ifndef ZEPPrdEntityQuery_internal_h
#define ZEPPrdEntityQuery_internal_h

// The adaptors' way to ask their object for its client-core entity. Private
// to the library (not installed; inline and hidden like every symbol the
// library does not export).

#include "ZEPBaseUnknown.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPResult.h"
#include "ZEPVar.h"

namespace ZEPPrdEntity {

// The entity held while an operation works on it: released when the handle
// goes, on every return and when an exception from below passes.
typedef ZEPVar<ZEPIPLMClientCoreSpecializedEntity> ZEPSpecializedEntity_var;

// Asks `self` for IID_ZEPIPLMClientCoreSpecializedEntity; oEntity is empty on
// entry. With an entity: the query's own code, and oEntity holds the
// reference the query handed out. Without one: E_FAIL, oEntity empty and
// nothing held, also when the query claimed success without a pointer or
// failed after handing one out.
inline HRESULT QuerySpecializedEntity(ZEPBaseUnknown& self, ZEPSpecializedEntity_var& oEntity) {
  ZEPIPLMClientCoreSpecializedEntity* entity = nullptr;
  HRESULT hr = self.QueryInterface(IID_ZEPIPLMClientCoreSpecializedEntity, reinterpret_cast<void**>(&entity));
  // Held from here: what a failed query handed out anyway goes on return.
  ZEPSpecializedEntity_var held(entity, ZEPAdoptReference());
  if (FAILED(hr) || !held) return E_FAIL;
  oEntity.Swap(held);
  return hr;
}

}  // namespace ZEPPrdEntity

#endif
