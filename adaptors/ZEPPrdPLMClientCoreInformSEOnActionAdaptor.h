#ifndef ZEPPrdPLMClientCoreInformSEOnActionAdaptor_h
#define ZEPPrdPLMClientCoreInformSEOnActionAdaptor_h

#include "ZEPPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPPrdPccAdaptorsExport.h"

// The product modeler's answer to client-core actions: attribute
// modifications are logged as product events and deletion in context is
// accepted; every other notification is the client core's.
class ZEP_PRD_API ZEPPrdPLMClientCoreInformSEOnActionAdaptor : public ZEPPLMClientCoreInformSEOnActionAdaptor {
 public:
  ZEPPrdPLMClientCoreInformSEOnActionAdaptor();
  virtual ~ZEPPrdPLMClientCoreInformSEOnActionAdaptor();

  virtual HRESULT BeforeDeleteInContext(short context);
  virtual HRESULT CheckBeforeDeleteInContext(short context);
  virtual HRESULT AfterAttributeModification(ZEPUnicodeString const& attributeName);
};

#endif
