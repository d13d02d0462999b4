#ifndef ZEPGlobalFunctions_h
#define ZEPGlobalFunctions_h

#include "ZEPHostExport.h"
#include "ZEPITypeDictionary.h"

class ZEP_HOST_API ZEPGlobalFunctions {
 public:
  // Empty when the knowledge layer is not available.
  static ZEPITypeDictionary_var GetTypeDictionary();
};

#endif
