// A module of its own with a class of the same name as one of the gauge
// module's.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPSandboxExtension.h"

namespace {

class GaugeModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {};

}  // namespace

ZEP_SANDBOX_EXTENSION(GaugeModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
