#include "ZEPAltHostControl.h"

#include "../clientcore/ZEPAltClientCore.h"
#include "../knowledge/ZEPAltKnowledge.h"
#include "../trace/ZEPAltTrace.h"
#include "ZEPAltComponent.h"

// The objects go first: their destructors may still log or trace.
void ZEPAlternateHostInternal::Reset() {
  LetGoOfComponents();
  ForgetLateTypes();
  ForgetTestTypes();
  ForgetEvents();
  ForgetTraceLines();
}
