#ifndef ZEPKweInstanceExtensionAdapter_h
#define ZEPKweInstanceExtensionAdapter_h

#include "ZEPBaseUnknown.h"
#include "ZEPHostExport.h"
#include "ZEPIValue.h"
#include "ZEPListValZEPIType_var.h"
#include "ZEPResult.h"
#include "ZEPUnicodeString.h"

// The knowledge layer's base for the extension that makes an object a
// knowledge instance of some type.
class ZEP_HOST_API ZEPKweInstanceExtensionAdapter : public ZEPBaseUnknown {
 public:
  ZEPKweInstanceExtensionAdapter();
  virtual ~ZEPKweInstanceExtensionAdapter();

  // Appends the knowledge types that the object supports. The base knows
  // none: E_NOTIMPL, the list untouched.
  virtual HRESULT ListSupportedTypes(ZEPListValZEPIType_var& oTypes) const;
  // The base stores nothing: E_NOTIMPL.
  virtual HRESULT SetValue(ZEPUnicodeString const& name, ZEPIValue_var const& value);
  // The value recorded under `name` on the object's knowledge instance,
  // counted (the caller releases it); null when there is none.
  virtual ZEPIValue* GetValue(ZEPUnicodeString const& name);
};

ZEP_DECLARE_INTERFACE_ID(ZEPKweInstanceExtensionAdapter);

#endif
