/*
 * Raises negative integers to zero before the base class writes them.
 */
#include "ZEPQuantityModelAttributes.h"

HRESULT ZEPQuantityModelAttributes::SetIntegerSva(ZEPString const& name, int value) {
  // Without the qualifier this call would recurse; -3 goes on as 0.
  return ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerSva(name, value < 0 ? 0 : value);
}
