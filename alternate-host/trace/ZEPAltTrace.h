#ifndef ZEPAltTrace_h
#define ZEPAltTrace_h

namespace ZEPAlternateHostInternal {

// For the setup's Reset: the completed error lines are let go.
void ForgetTraceLines();

}  // namespace ZEPAlternateHostInternal

#endif
