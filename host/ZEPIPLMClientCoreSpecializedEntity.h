#ifndef ZEPIPLMClientCoreSpecializedEntity_h
#define ZEPIPLMClientCoreSpecializedEntity_h

#include "ZEPBaseUnknown.h"
#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPUnicodeString.h"

// A product object as the client core's modeler sees it: the face that
// attribute managers and the discipline service are built on.
class ZEP_HOST_API ZEPIPLMClientCoreSpecializedEntity : public ZEPBaseUnknown {
 public:
  // The modeler that owns the object ("PRODUCT").
  virtual HRESULT GetModelerName(ZEPUnicodeString& oModelerName) const = 0;

  // Writes the object's base entity into oEntity, counted: the caller
  // releases it. The key must be registered for the object's modeler, else
  // E_ACCESSDENIED and oEntity is not touched; a non-null oEntity on entry
  // gives E_INVALIDARG.
  virtual HRESULT GetBaseEntity(ZEPUnicodeString const& key, ZEPIPLMClientCoreEntity*& oEntity) = 0;
};

ZEP_DECLARE_INTERFACE_ID(ZEPIPLMClientCoreSpecializedEntity);

#endif
