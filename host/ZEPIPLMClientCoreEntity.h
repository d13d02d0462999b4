#ifndef ZEPIPLMClientCoreEntity_h
#define ZEPIPLMClientCoreEntity_h

#include "ZEPBaseUnknown.h"
#include "ZEPUnicodeString.h"

// The base entity of a product object in the PLM client core.
class ZEP_HOST_API ZEPIPLMClientCoreEntity : public ZEPBaseUnknown {
 public:
  // The object's identity in the client core ("Part#3"); E_FAIL once the
  // object is gone.
  virtual HRESULT GetIdentifier(ZEPUnicodeString& oIdentifier) const = 0;
};

ZEP_DECLARE_INTERFACE_ID(ZEPIPLMClientCoreEntity);

#endif
