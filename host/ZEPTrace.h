#ifndef ZEPTrace_h
#define ZEPTrace_h

#include "ZEPHostExport.h"
#include "ZEPTraMode.h"

// A named trace channel, known to the trace facility from construction to
// destruction. `output` is "STDERR" or a file name; `bufferSize` is the
// size in bytes of the channel's line buffer. A second channel with a name
// already in use is known under that name too; the facility keeps both.
class ZEP_HOST_API ZEPTrace {
 public:
  ZEPTrace(char const* name, char const* description, ZEPTraMode mode, char const* output, int bufferSize);
  ~ZEPTrace();

  ZEPTrace(ZEPTrace const&) = delete;
  ZEPTrace& operator=(ZEPTrace const&) = delete;

 private:
  long long _channel;
};

#endif
