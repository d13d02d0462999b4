#include "ZEPPrdPLMClientCoreInformSEOnActionAdaptor.h"

#include "ZEPPLMCommonPrivateEventServices.h"
#include "ZEPPLMModelerEventActionType.h"
#include "ZEPVar.h"

ZEPPrdPLMClientCoreInformSEOnActionAdaptor::ZEPPrdPLMClientCoreInformSEOnActionAdaptor()
    : ZEPPLMClientCoreInformSEOnActionAdaptor() {}

ZEPPrdPLMClientCoreInformSEOnActionAdaptor::~ZEPPrdPLMClientCoreInformSEOnActionAdaptor() {}

HRESULT ZEPPrdPLMClientCoreInformSEOnActionAdaptor::BeforeDeleteInContext(short /*context*/) {
  return S_OK;
}

HRESULT ZEPPrdPLMClientCoreInformSEOnActionAdaptor::CheckBeforeDeleteInContext(short /*context*/) {
  return S_OK;
}

// Unlike the adaptors' own writes, the event names the object's
// implementation, and a refused event is this notification's failure.
HRESULT ZEPPrdPLMClientCoreInformSEOnActionAdaptor::AfterAttributeModification(
    ZEPUnicodeString const& /*attributeName*/) {
  ZEPBaseUnknown_var implementation(GetImpl(0));
  ZEPPLMCommonPrivateEventServices events("Product");
  return events.LogPLMEvent(implementation, ZEPPLMModelerEventModifyAttribute);
}
