#ifndef ZEPRecordedCalls_h
#define ZEPRecordedCalls_h

#include "ZEPSandbox.h"

#include <string>
#include <vector>

// What the extensions recorded since the last reset, one text per call:
// "Bracket#1/Quantities: SetIntegerSva(V_quantity, -3)".
inline std::vector<std::string> RecordedCalls() {
  std::vector<std::string> calls;
  for (ZEPSandbox::ExtensionCall const& call : ZEPSandbox::ExtensionCalls())
    calls.push_back(call.extension + ": " + call.call);
  return calls;
}

#endif
