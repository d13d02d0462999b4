#ifndef ZEPPLMClientCoreKeyCreation_h
#define ZEPPLMClientCoreKeyCreation_h

#include "ZEPHostExport.h"
#include "ZEPUnicodeString.h"

// Issues a new access key, different from every key issued before and not
// guessable from them. It grants nothing until it is registered for a
// modeler (ZEPPLMClientCoreKeyRegistration).
ZEP_HOST_API ZEPUnicodeString ZEPPLMClientCoreKeyCreation();

#endif
