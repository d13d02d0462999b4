#ifndef ZEPSandboxTraces_h
#define ZEPSandboxTraces_h

// The trace facility's stores, for the control surface. Private to the
// sandbox.

#include "ZEPSandbox.h"

#include <vector>

namespace ZEPSandboxTraces {

std::vector<ZEPSandbox::TraceLine> Lines();
void ClearLines();
void SetEcho(bool enabled);
std::vector<ZEPSandbox::TraceChannel> Channels();

}  // namespace ZEPSandboxTraces

#endif
