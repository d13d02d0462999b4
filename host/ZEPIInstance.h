#ifndef ZEPIInstance_h
#define ZEPIInstance_h

#include "ZEPBaseUnknown.h"
#include "ZEPIValue.h"
#include "ZEPResult.h"
#include "ZEPUnicodeString.h"
#include "ZEPVar.h"

// The knowledge instance of an object: values recorded under names.
class ZEP_HOST_API ZEPIInstance : public ZEPBaseUnknown {
 public:
  // Record `value` under `name`, replacing what the name held. An empty name
  // or an empty handle gives E_INVALIDARG and changes nothing. The instance
  // keeps its own reference on the value.
  virtual HRESULT SetNamedValue(ZEPUnicodeString const& name, ZEPIValue_var const& value) = 0;
  // The same for a list value; a value without a list face gives
  // E_INVALIDARG.
  virtual HRESULT SetNamedListValue(ZEPUnicodeString const& name, ZEPIValue_var const& value) = 0;
  // Counted: the caller releases it. Null when the name holds nothing.
  virtual ZEPIValue* GetNamedValue(ZEPUnicodeString const& name) const = 0;
};

ZEP_DECLARE_INTERFACE_ID(ZEPIInstance);

typedef ZEPVar<ZEPIInstance> ZEPIInstance_var;

#endif
