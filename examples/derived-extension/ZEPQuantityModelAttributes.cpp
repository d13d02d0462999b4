/*
 * Records each integer write with the value as given, then hands the base setter that value,
 * raised to zero if negative.
 */
#include "ZEPQuantityModelAttributes.h"

#include "ZEPSandboxExtension.h"

#include <string>

HRESULT ZEPQuantityModelAttributes::SetIntegerSva(ZEPString const& name, int value) {
  ZEPSandbox::RecordExtensionCall(
      this, "SetIntegerSva(" + std::string(name.CastToCharPtr()) + ", " + std::to_string(value) + ")");
  return ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerSva(name, value < 0 ? 0 : value);
}
