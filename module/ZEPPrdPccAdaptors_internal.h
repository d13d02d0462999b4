#ifndef ZEPPrdPccAdaptors_internal_h
#define ZEPPrdPccAdaptors_internal_h

// Module-internal: not installed, not exported.

#include "ZEPUnicodeString.h"

// The heading of the base-entity service's error trace lines,
// "ZEPPsiPCCServices::GetBaseEntity". A load-time object of the module: it
// exists from the end of its load step until unload.
extern ZEPUnicodeString const ZEPPsiPCCServicesGetBaseEntityName;

#endif
