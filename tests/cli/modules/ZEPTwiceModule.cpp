// A module that registers one class twice.

#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPSandboxExtension.h"

namespace {

class TwinProperties : public ZEPPrdPsiPLMPropertiesForApplicationAdaptor {};

}  // namespace

ZEP_SANDBOX_EXTENSION(TwinProperties, ZEPPrdPsiPLMPropertiesForApplicationAdaptor)
ZEP_SANDBOX_EXTENSION(TwinProperties, ZEPPrdPsiPLMPropertiesForApplicationAdaptor)
