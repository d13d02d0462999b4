#ifndef ZEPListValZEPIType_var_h
#define ZEPListValZEPIType_var_h

#include "ZEPCollection.h"
#include "ZEPIType.h"

// A collection of type handles, positions from 1.
typedef ZEPCollection<ZEPIType_var> ZEPListValZEPIType_var;

#endif
