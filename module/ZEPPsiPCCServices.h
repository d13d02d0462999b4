#ifndef ZEPPsiPCCServices_h
#define ZEPPsiPCCServices_h

#include "ZEPBaseUnknown.h"
#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPPrdPccAdaptorsExport.h"
#include "ZEPResult.h"
#include "ZEPVar.h"

// The product modeler's services to other modules.
class ZEP_PRD_API ZEPPsiPCCServices {
 public:
  // Nothing to assign: the class has no instance data.
  ZEPPsiPCCServices& operator=(ZEPPsiPCCServices const& other);
  ZEPPsiPCCServices& operator=(ZEPPsiPCCServices&& other);

  // Writes the product object's base entity into oBaseEntity, as the client
  // core hands it out (the caller owns that reference). oBaseEntity must be
  // null on entry and `object` must hold an object, else E_INVALIDARG with
  // nothing touched. An object without a specialized entity gives
  // E_INVALIDARG; a failure of the client core comes back with its own code
  // and oBaseEntity null. Each failure after the argument checks writes one
  // error trace line.
  static HRESULT GetBaseEntity(ZEPBaseUnknown_var const& object, ZEPIPLMClientCoreEntity*& oBaseEntity);
};

#endif
