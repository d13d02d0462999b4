#include "ZEPCheckedNatureProperties.h"

HRESULT ZEPCheckedNatureProperties::SetNatureValue(ZEPIValue* nature) {
  // A null value is the product modeler's to refuse.
  if (nature != nullptr && nature->GetTextValue().GetLengthInChar() == 0) return E_INVALIDARG;
  return ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetNatureValue(nature);
}
