#ifndef ZEPPLMCommonPrivateEventServices_h
#define ZEPPLMCommonPrivateEventServices_h

#include "ZEPBaseUnknown.h"
#include "ZEPHostExport.h"
#include "ZEPPLMModelerEventActionType.h"
#include "ZEPResult.h"
#include "ZEPString.h"

// Records events of one category ("Product") in the PLM event log.
class ZEP_HOST_API ZEPPLMCommonPrivateEventServices {
 public:
  explicit ZEPPLMCommonPrivateEventServices(ZEPString category);
  ~ZEPPLMCommonPrivateEventServices();

  ZEPPLMCommonPrivateEventServices(ZEPPLMCommonPrivateEventServices const&) = delete;
  ZEPPLMCommonPrivateEventServices& operator=(ZEPPLMCommonPrivateEventServices const&) = delete;

  // Records the object (as IsA() and its component's identity name it) and
  // the action, after every event recorded before. A null object, an empty
  // category or an action outside the enumeration gives E_INVALIDARG and
  // records nothing. Takes no reference on the object beyond the call.
  HRESULT LogPLMEvent(ZEPBaseUnknown* object, ZEPPLMModelerEventActionType action);

 private:
  ZEPString _category;
};

#endif
