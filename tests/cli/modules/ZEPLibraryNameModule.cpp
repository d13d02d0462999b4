// A module that registers a class under the name of the library's own.

#include "ZEPPrdInstanceExtensionAdapter.h"
#include "ZEPSandboxExtension.h"

ZEP_SANDBOX_EXTENSION(ZEPPrdInstanceExtensionAdapter, ZEPPrdInstanceExtensionAdapter)
