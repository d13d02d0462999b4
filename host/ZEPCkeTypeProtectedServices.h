#ifndef ZEPCkeTypeProtectedServices_h
#define ZEPCkeTypeProtectedServices_h

#include "ZEPHostExport.h"
#include "ZEPIType.h"
#include "ZEPUnicodeString.h"

class ZEP_HOST_API ZEPCkeTypeProtectedServices {
 public:
  // Finds the discipline type that an attribute value's text stands for
  // (exact match against the discipline-type table). Found: 0 and the type
  // in oType. Not found: 1 (S_FALSE) and oType empty. An empty text gives
  // E_INVALIDARG; a non-empty oType on entry gives E_INVALIDARG and is left
  // as it was.
  static long RetrieveDisciplineTypeFromAttributeValue(ZEPUnicodeString const& text, ZEPIType_var& oType);
};

#endif
