// A module that names its own intermediate class as the base, not the
// library's class beneath it.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPSandboxExtension.h"

namespace {

class MeasuredModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {};
class LengthModelAttributes : public MeasuredModelAttributes {};

}  // namespace

ZEP_SANDBOX_EXTENSION(LengthModelAttributes, MeasuredModelAttributes)
