#ifndef ZEPFLPTracesStream_h
#define ZEPFLPTracesStream_h

#include "ZEPHostExport.h"

// One line of a trace, written piece by piece and ended by endl. Each thread
// has its own stream, so lines of different threads never mix.
class ZEP_HOST_API ZEPFLPTracesStream {
 public:
  typedef ZEPFLPTracesStream& (*Manipulator)(ZEPFLPTracesStream&);

  // A null text writes nothing.
  ZEPFLPTracesStream& operator<<(char const* text);
  ZEPFLPTracesStream& operator<<(Manipulator manipulator);

  // Host-internal: streams are made by the trace facility.
  ZEPFLPTracesStream(ZEPFLPTracesStream const&) = delete;
  ZEPFLPTracesStream& operator=(ZEPFLPTracesStream const&) = delete;

 private:
  friend struct ZEPFLPTracesStreamAccess;
  ZEPFLPTracesStream();
  ~ZEPFLPTracesStream();

  void* _line;
};

// Ends the line: the facility records it and echoes it to its output.
ZEP_HOST_API ZEPFLPTracesStream& endl(ZEPFLPTracesStream& stream);

#endif
