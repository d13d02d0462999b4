// The control surface's trace lines and channels.

#include "ZEPSandbox.h"

#include "ControlGuard.h"

#include "ZEPSandboxTraces.h"

namespace ZEPSandbox {

std::vector<TraceLine> TraceLines() {
  return ZEPSandboxTraces::Lines();
}

void SetTraceEcho(bool enabled) {
  // The two readings in this file ask no guard, so a step's module may call them; switching the
  // echo changes state for everyone and is refused.
  if (ZEPSandboxControl::Refused("ZEPSandbox::SetTraceEcho()", __builtin_return_address(0))) return;
  ZEPSandboxTraces::SetEcho(enabled);
}

std::vector<TraceChannel> TraceChannels() {
  return ZEPSandboxTraces::Channels();
}

}  // namespace ZEPSandbox
