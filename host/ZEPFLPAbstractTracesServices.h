#ifndef ZEPFLPAbstractTracesServices_h
#define ZEPFLPAbstractTracesServices_h

#include "ZEPFLPTracesStream.h"
#include "ZEPHostExport.h"
#include "ZEPPrdTracesServices.h"
#include "ZEPUnicodeString.h"

// The error streams of the host's modelers, one per services class.
template <class Services>
class ZEPFLPAbstractTracesServices {
 public:
  // The calling thread's error stream with a new line headed by `method`.
  // Whatever an unfinished line held is dropped.
  static ZEPFLPTracesStream& TraError(ZEPUnicodeString method);
};

template <>
ZEP_HOST_API ZEPFLPTracesStream& ZEPFLPAbstractTracesServices<ZEPPrdTracesServices>::TraError(ZEPUnicodeString method);

#endif
