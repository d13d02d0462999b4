// The module's classes, as zep-sandbox scenarios name them.

#include "ZEPCheckedNatureProperties.h"
#include "ZEPQuantityModelAttributes.h"
#include "ZEPSandboxExtension.h"

ZEP_SANDBOX_EXTENSION(ZEPQuantityModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
ZEP_SANDBOX_EXTENSION(ZEPCheckedNatureProperties, ZEPPrdPsiPLMPropertiesForApplicationAdaptor)
