// A module with a derived class and no registration.

#include "ZEPPrdInstanceExtensionAdapter.h"

class UnregisteredInstanceExtension : public ZEPPrdInstanceExtensionAdapter {};

ZEPBaseUnknown* MakeUnregisteredInstanceExtension() {
  return new UnregisteredInstanceExtension();
}
