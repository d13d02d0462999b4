#ifndef ZEPPLMClientCoreKeyCreation_h
#define ZEPPLMClientCoreKeyCreation_h

#include "ZEPHostExport.h"
#include "ZEPUnicodeString.h"

// Issues a new access key, different from every key issued before and not
// guessable from them. It grants nothing until it is registered for a
// modeler (ZEPPLMClientCoreKeyRegistration). Without a working random source
// no key is issued: the answer is an empty text, which opens nothing.
ZEP_HOST_API ZEPUnicodeString ZEPPLMClientCoreKeyCreation();

#endif
