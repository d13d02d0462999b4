#ifndef ZEPRawColldouble_h
#define ZEPRawColldouble_h

#include "ZEPCollection.h"

// A collection of doubles, positions from 1.
typedef ZEPCollection<double> ZEPRawColldouble;

#endif
