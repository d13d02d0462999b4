#include "ZEPPrdInstanceExtensionAdapter.h"

#include "ZEPGlobalFunctions.h"
#include "ZEPIType.h"
#include "ZEPITypeDictionary.h"
#include "ZEPUnicodeString.h"

ZEPPrdInstanceExtensionAdapter::ZEPPrdInstanceExtensionAdapter() : ZEPKweInstanceExtensionAdapter() {}

ZEPPrdInstanceExtensionAdapter::~ZEPPrdInstanceExtensionAdapter() {}

// The supported type is the product type named by the late type without
// "PCCMem" and then without "OSM_"; the second removal works on what the
// first left, so the parts it joins are not removed again.
HRESULT ZEPPrdInstanceExtensionAdapter::ListSupportedTypes(ZEPListValZEPIType_var& oTypes) const {
  HRESULT hr = E_FAIL;

  ZEPITypeDictionary_var dictionary = ZEPGlobalFunctions::GetTypeDictionary();
  if (!dictionary) return hr;

  // Both are promised never null; a host that breaks the promise gets the
  // answer of a name with nothing left, not a text read from null.
  ZEPBaseUnknown* implementation = GetImpl(0);
  if (implementation == nullptr) return hr;
  char const* lateTypeText = implementation->IsA();
  if (lateTypeText == nullptr) return hr;
  ZEPUnicodeString lateType(lateTypeText);
  ZEPUnicodeString typeName(lateType);
  typeName.ReplaceSubString(ZEPUnicodeString("PCCMem"), ZEPUnicodeString(""));
  typeName.ReplaceSubString(ZEPUnicodeString("OSM_"), ZEPUnicodeString(""));
  if (typeName.GetLengthInChar() < 1) return hr;

  // A type the list could not take is no success: the append's code is
  // answered.
  ZEPIType_var type;
  hr = dictionary->FindTypeByName(typeName, type);
  if (SUCCEEDED(hr) && !!type) {
    HRESULT const appended = oTypes.Append(type);
    if (FAILED(appended)) return appended;
  }
  return hr;
}

HRESULT ZEPPrdInstanceExtensionAdapter::SetValue(ZEPUnicodeString const& /*name*/, ZEPIValue_var const& /*value*/) {
  return E_FAIL;
}
