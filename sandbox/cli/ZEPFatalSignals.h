#ifndef ZEPFatalSignals_h
#define ZEPFatalSignals_h

// When a module ends the process (abort(), a null write, any fatal signal:
// SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), zep-sandbox cannot go on, but
// its last line on stderr says what was running and whose code it was:
//
//   zep-sandbox: SIGSEGV (segmentation fault) in step 2, part.SetIntegerSva("V_count", 3), on part/gauge
//   (class ZEPGauge of the extension module build/libgauge.so); the process ends by that signal
//
// and the process then ends by the same signal, with its default action, so
// that a shell still sees it (134, 139).

#include <string>

namespace ZEPCli {

// Watches for the fatal signals while it lives; the handlers it replaced
// come back when it goes. One at a time.
class FatalSignalWatch {
 public:
  FatalSignalWatch();
  ~FatalSignalWatch();

  FatalSignalWatch(FatalSignalWatch const&) = delete;
  FatalSignalWatch& operator=(FatalSignalWatch const&) = delete;
};

// What runs from now on, for the line a fatal signal writes: "in step 2,
// ...". Prepared here, since the handler may only copy bytes out; a text
// beyond 4 KiB is cut. Harmless without a watch.
void NowRunning(std::string const& what);

}  // namespace ZEPCli

#endif
