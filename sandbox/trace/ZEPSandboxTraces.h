#ifndef ZEPSandboxTraces_h
#define ZEPSandboxTraces_h

// The trace facility's stores: recorded by the trace classes, read by the
// control surface. Private to the sandbox.

#include "ZEPSandbox.h"

#include <string>
#include <vector>

namespace ZEPSandboxTraces {

std::vector<ZEPSandbox::TraceLine> Lines();
void ClearLines();
void SetEcho(bool enabled);
std::vector<ZEPSandbox::TraceChannel> Channels();

}  // namespace ZEPSandboxTraces

// Records and echoes a finished error trace line.
void ZEPSandboxRecordTraceLine(std::string const& heading, std::string const& text);

#endif
