#ifndef ZEPPrdPccAdaptorsMarker_h
#define ZEPPrdPccAdaptorsMarker_h

#include "ZEPPrdPccAdaptorsExport.h"

// Exported under its undecorated name for the host's loader; answers 1.
extern "C" ZEP_PRD_API int TARVEK_MOZ2_INTERNAL_ZEPPrdPccAdaptors();

#endif
