// A module whose class has the name of one of the sandbox's own.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPSandboxExtension.h"

namespace {

class RecordingModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {};

}  // namespace

ZEP_SANDBOX_EXTENSION(RecordingModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
