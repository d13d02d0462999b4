#ifndef ZEPRawCollint_h
#define ZEPRawCollint_h

#include "ZEPCollection.h"

// A collection of 32-bit integers, positions from 1.
typedef ZEPCollection<int> ZEPRawCollint;

#endif
