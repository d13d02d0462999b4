#ifndef ZEPCkeGlobalFunctions_h
#define ZEPCkeGlobalFunctions_h

#include "ZEPHostExport.h"
#include "ZEPIParmDictionary.h"

class ZEP_HOST_API ZEPCkeGlobalFunctions {
 public:
  // Empty when the knowledge layer is not available.
  static ZEPIParmDictionary_var GetParmDictionary();
};

#endif
