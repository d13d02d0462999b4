// The control surface's trace lines and channels.

#include "ZEPSandbox.h"

#include "ZEPSandboxTraces.h"

namespace ZEPSandbox {

std::vector<TraceLine> TraceLines() {
  return ZEPSandboxTraces::Lines();
}

void SetTraceEcho(bool enabled) {
  ZEPSandboxTraces::SetEcho(enabled);
}

std::vector<TraceChannel> TraceChannels() {
  return ZEPSandboxTraces::Channels();
}

}  // namespace ZEPSandbox
