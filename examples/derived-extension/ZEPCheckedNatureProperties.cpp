/*
 * Records each call before judging the nature, so that refused ones are recorded too, and leaves
 * all writing to the base setter.
 */
#include "ZEPCheckedNatureProperties.h"

#include "ZEPSandboxExtension.h"

#include <string>

HRESULT ZEPCheckedNatureProperties::SetNatureValue(ZEPIValue* nature) {
  // A null value is the product modeler's to refuse.
  if (nature == nullptr) {
    ZEPSandbox::RecordExtensionCall(this, "SetNatureValue(null)");
    return ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetNatureValue(nature);
  }
  ZEPUnicodeString text = nature->GetTextValue();
  ZEPSandbox::RecordExtensionCall(this, "SetNatureValue(\"" + std::string(text.ConvertToChar()) + "\")");
  // Only zero length is refused here: a single space has length 1 and goes on.
  if (text.GetLengthInChar() == 0) return E_INVALIDARG;
  return ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetNatureValue(nature);
}
