#ifndef ZEPPLMClientCoreInformSEOnActionAdaptor_h
#define ZEPPLMClientCoreInformSEOnActionAdaptor_h

#include "ZEPBaseUnknown.h"
#include "ZEPHostExport.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPResult.h"
#include "ZEPUnicodeString.h"

// The client core's base for the extension through which it informs an
// object of actions on it. Every notification of this base accepts (answers
// S_OK) except the two deletion-in-context ones, which refuse with E_NOTIMPL
// until a modeler says what deletion in context means for its objects.
class ZEP_HOST_API ZEPPLMClientCoreInformSEOnActionAdaptor : public ZEPBaseUnknown {
 public:
  ZEPPLMClientCoreInformSEOnActionAdaptor() {}
  virtual ~ZEPPLMClientCoreInformSEOnActionAdaptor() {}

  virtual HRESULT BeforeDelete();
  virtual HRESULT BeforeDeleteInContext(short context);
  virtual HRESULT CheckBeforeDeleteInContext(short context);
  virtual HRESULT BeforeSynchronize(ZEPUnicodeString const& repository, int mode);
  virtual HRESULT BeforeSynchronize(ZEPUnicodeString const& repository);
  virtual HRESULT BeforeBreak(ZEPUnicodeString const& link, int mode);
  virtual HRESULT BeforeBreak(ZEPUnicodeString const& link);
  virtual HRESULT AfterAttributeModification(ZEPUnicodeString const& attributeName);
  virtual HRESULT AfterDuplicate(ZEPIPLMClientCoreSpecializedEntity const* original) const;
  virtual HRESULT AfterReplace(ZEPIPLMClientCoreSpecializedEntity const* replaced) const;
  virtual HRESULT BeforeReplace() const;
};

ZEP_DECLARE_INTERFACE_ID(ZEPPLMClientCoreInformSEOnActionAdaptor);

#endif
