#ifndef ZEPListValZEPBoolean_h
#define ZEPListValZEPBoolean_h

#include "ZEPCollection.h"

// A collection of one-byte booleans, positions from 1.
typedef ZEPCollection<ZEPBoolean> ZEPListValZEPBoolean;

#endif
