// The module's classes as zep-sandbox scenarios name them, each recording the
// calls it receives: the test side of the module, run on the sandbox host
// only.

#include "ZEPRecordedExtensions.h"
#include "ZEPSandboxExtension.h"

ZEP_SANDBOX_EXTENSION(ZEPRecordedQuantityModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
ZEP_SANDBOX_EXTENSION(ZEPRecordedCheckedNatureProperties, ZEPPrdPsiPLMPropertiesForApplicationAdaptor)
