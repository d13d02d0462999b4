#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"

#include "ZEPCkePLMCoreServices.h"
#include "ZEPCkeTypeProtectedServices.h"
#include "ZEPIInstance.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPIPsiModelAttributes.h"
#include "ZEPIType.h"
#include "ZEPPLMCommonPrivateEventServices.h"
#include "ZEPPLMModelerEventActionType.h"
#include "ZEPPrdEntityQuery_internal.h"
#include "ZEPPsiPrdModelerKeyRegistration.h"
#include "ZEPVar.h"

namespace {

// The product modeler's attribute-modification event, naming the adaptor;
// what the event log answers changes nothing for the caller.
void LogModifyAttrEventFor(ZEPBaseUnknown* adaptor) {
  ZEPBaseUnknown_var heldAdaptor(adaptor);
  ZEPPLMCommonPrivateEventServices events("Product");
  events.LogPLMEvent(heldAdaptor, ZEPPLMModelerEventModifyAttribute);
}

}  // namespace

ZEPPrdPsiPLMPropertiesForApplicationAdaptor::ZEPPrdPsiPLMPropertiesForApplicationAdaptor() : ZEPBaseUnknown() {}

ZEPPrdPsiPLMPropertiesForApplicationAdaptor::~ZEPPrdPsiPLMPropertiesForApplicationAdaptor() {}

// Each name is made on the first call, before the value is looked at, and
// lives until the library is unloaded.
HRESULT ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetNatureValue(ZEPIValue* nature) {
  static ZEPString const natureName("V_nature");
  return SetApplicativePropertyValue(natureName, nature);
}

HRESULT ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetDisciplineValue(ZEPIValue* discipline) {
  static ZEPString const disciplineName("V_discipline");
  return SetApplicativePropertyValue(disciplineName, discipline);
}

HRESULT ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetUsageValue(ZEPIValue* usage) {
  static ZEPString const usageName("V_usage");
  return SetApplicativePropertyValue(usageName, usage);
}

HRESULT ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetApplicativeParameters(ZEPIValue* discipline, ZEPIValue* usage,
                                                                              ZEPIValue* nature) {
  if (discipline == nullptr || usage == nullptr || nature == nullptr) return E_FAIL;

  HRESULT hr = SetDisciplineValue(discipline);
  if (FAILED(hr)) return E_FAIL;
  hr = SetUsageValue(usage);
  if (FAILED(hr)) return E_FAIL;
  hr = SetNatureValue(nature);
  if (FAILED(hr)) return E_FAIL;
  return S_OK;
}

HRESULT ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetApplicativePropertyValue(ZEPString const& name,
                                                                                 ZEPIValue* value) {
  if (value == nullptr) return E_FAIL;

  // Both faces are required before anything is written, whichever the name.
  ZEPIPsiModelAttributes_var modelAttributes(this);
  if (!modelAttributes) return E_UNEXPECTED;
  ZEPIInstance_var instance(this);
  if (!instance) return E_UNEXPECTED;

  HRESULT hr = S_OK;
  if (name == "V_discipline") {
    hr = SetDiscipline(value);
  } else {
    hr = modelAttributes->InitialSetValue(name, value);
  }
  if (FAILED(hr)) return E_FAIL;

  ZEPUnicodeString instanceName(name.CastToCharPtr());
  ZEPIValue_var heldValue(value);
  hr = instance->SetNamedValue(instanceName, heldValue);
  if (FAILED(hr)) return E_FAIL;
  return S_OK;
}

HRESULT ZEPPrdPsiPLMPropertiesForApplicationAdaptor::ForceSetDiscipline(ZEPUnicodeString& discipline) {
  ZEPIPsiModelAttributes_var modelAttributes(this);
  if (!modelAttributes) return E_UNEXPECTED;
  return modelAttributes->SetDiscipline(discipline);
}

// The discipline goes onto the object through the knowledge layer's
// discipline type when one is found for the text and the client core takes
// it; on every other outcome the text is forced through the model
// attributes, an object without a specialized entity included.
HRESULT ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetDiscipline(ZEPIValue* discipline) {
  if (discipline == nullptr) return E_INVALIDARG;

  ZEPUnicodeString text = discipline->GetTextValue();
  ZEPIType_var disciplineType;
  long const retrieved = ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue(text, disciplineType);

  // Only a code that is 0 in all its width, with a type, counts as found:
  // S_FALSE means no type, and a wide code is no result code to narrow.
  if (retrieved == 0 && !!disciplineType) {
    ZEPPrdEntity::ZEPSpecializedEntity_var entity;
    if (SUCCEEDED(ZEPPrdEntity::QuerySpecializedEntity(*this, entity))) {
      HRESULT added = ZEPCkePLMCoreServices::AddDisciplineOntoObject(
          entity.Get(), ZEPPsiPrdModelerKeyRegistration::PrdModelerKey, disciplineType->GetTypeName(), 0);
      if (SUCCEEDED(added)) LogModifyAttrEventFor(this);
      entity.Reset();
      if (SUCCEEDED(added)) return added;
    }
  }

  return ForceSetDiscipline(text);
}
