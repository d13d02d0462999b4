#ifndef ZEPSandboxSteps_h
#define ZEPSandboxSteps_h

// zep-sandbox's hold on the control surface while a step runs: the step's
// modules run between BeginStep and EndStep, and none of them may reset the
// sandbox, take over a binding, inject or end faults or drain the records
// the run is checked on. Not installed: the kit's tests keep full control.
//
// While a step runs, every control function of ZEPSandbox.h that changes or
// drains the sandbox's state refuses a call from any loaded object but the
// program and the sandbox host: it does nothing and answers its failure
// form (E_ACCESSDENIED where it answers a code, an empty handle, list or
// key otherwise), and the call is recorded for EndStep. The readers that
// change nothing (Journal, Events, LiveObjects, LabelOf, ...) answer as
// ever.

#include "ZEPSandbox.h"

#include <string>
#include <vector>

namespace ZEPSandbox {

// Only the program begins and ends a step; another caller's BeginStep or
// EndStep is refused like a control call (and recorded when a step runs).
ZEP_SANDBOX_API void BeginStep();
// Ends the step and answers the calls refused during it, in order:
//   control call refused while a step runs: ZEPSandbox::Reset() from <file>
// where <file> is the loaded object whose code made the call.
ZEP_SANDBOX_API std::vector<std::string> EndStep();

}  // namespace ZEPSandbox

#endif
