#ifndef ZEPBenchDirect_h
#define ZEPBenchDirect_h

// The host calls of the adaptor's writes, written out (see
// ZEPBenchOperations.h). `self` is the adaptor object: the calls ask it for
// its entity as the adaptor asks itself, and the event names it.

#include "ZEPBaseUnknown.h"
#include "ZEPIValue.h"
#include "ZEPResult.h"
#include "ZEPString.h"
#include "ZEPTime.h"
#include "ZEPUnicodeString.h"

namespace ZEPBench {

HRESULT DirectWriteBoolean(ZEPBaseUnknown* self, ZEPString const& name, unsigned char value);
HRESULT DirectWriteInteger(ZEPBaseUnknown* self, ZEPString const& name, int value);
HRESULT DirectWriteReal(ZEPBaseUnknown* self, ZEPString const& name, double value);
HRESULT DirectWriteString(ZEPBaseUnknown* self, ZEPString const& name, ZEPUnicodeString const& value);
HRESULT DirectWriteDate(ZEPBaseUnknown* self, ZEPString const& name, ZEPTime const& value);
// A single value only; a list answers E_NOTIMPL.
HRESULT DirectInitialSetValue(ZEPBaseUnknown* self, ZEPString const& name, ZEPIValue* value);

}  // namespace ZEPBench

#endif
