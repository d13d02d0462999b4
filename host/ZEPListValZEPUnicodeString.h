#ifndef ZEPListValZEPUnicodeString_h
#define ZEPListValZEPUnicodeString_h

#include "ZEPCollection.h"
#include "ZEPUnicodeString.h"

// A collection of texts, positions from 1.
typedef ZEPCollection<ZEPUnicodeString> ZEPListValZEPUnicodeString;

#endif
