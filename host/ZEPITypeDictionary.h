#ifndef ZEPITypeDictionary_h
#define ZEPITypeDictionary_h

#include "ZEPBaseUnknown.h"
#include "ZEPIType.h"
#include "ZEPResult.h"
#include "ZEPUnicodeString.h"
#include "ZEPVar.h"

// Knows the knowledge types, product types among them, by name.
class ZEP_HOST_API ZEPITypeDictionary : public ZEPBaseUnknown {
 public:
  // Exact, case-sensitive match. Found: S_OK and the type in oType. Not
  // found: S_FALSE and oType empty. An empty name gives E_INVALIDARG;
  // a non-empty oType on entry gives E_INVALIDARG and is left as it was.
  virtual HRESULT FindTypeByName(ZEPUnicodeString const& name, ZEPIType_var& oType) const = 0;
};

ZEP_DECLARE_INTERFACE_ID(ZEPITypeDictionary);

typedef ZEPVar<ZEPITypeDictionary> ZEPITypeDictionary_var;

#endif
