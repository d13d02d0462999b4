// The knowledge entry of the model attributes and the dispatch of a single
// knowledge value into the typed single-valued setters.

#include "ZEPCkeGlobalFunctions.h"
#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPIList.h"
#include "ZEPIParmDictionary.h"
#include "ZEPIType.h"
#include "ZEPIValue.h"
#include "ZEPTime.h"
#include "ZEPUnicodeString.h"
#include "ZEPValueType_internal.h"
#include "ZEPVar.h"

using ZEPKnowledgeDispatch::ZEPValueKind;

namespace {

// The steps of ConvertStringToDate.
[[gnu::always_inline]] inline HRESULT ReadDate(ZEPUnicodeString const& text, ZEPTime& date) {
  long long seconds = 0;
  if (text.ConvertToNum(&seconds, "%I64d") == 0) return E_FAIL;

  ZEPTime time;
  if (time.Settime_t(seconds) == 0) return E_FAIL;

  date = time;
  return S_OK;
}

// The steps of InitialSetSva, written out in both the knowledge entry and
// InitialSetSva itself, so that the entry adds no call of its own to the
// host calls and the setter it ends in. One dictionary handle serves both.
// The setters are called through the adaptor's virtual table.
[[gnu::always_inline]] inline HRESULT DispatchSingleValue(ZEPEPsiModelAttributesPsiAdaptor2& self,
                                                          ZEPString const& name, ZEPIValue* value) {
  // Fetched on the first call of a load and kept as it came, even empty.
  static ZEPIParmDictionary_var const dictionary = ZEPCkeGlobalFunctions::GetParmDictionary();
  if (!dictionary) return E_FAIL;

  ZEPBaseUnknown_var valueHandle(value);
  if (!valueHandle) return E_INVALIDARG;

  ZEPIType_var type;
  HRESULT hr = ZEPKnowledgeDispatch::GetValueType(valueHandle, type);
  if (FAILED(hr) || !type) return E_FAIL;

  // A text that the attribute does not take as text may still be a date in
  // seconds; a text that is no such number is refused as an invalid argument.
  auto setDateFromText = [&]() -> HRESULT {
    ZEPTime date;
    ZEPUnicodeString const text = value->GetTextValue();
    if (FAILED(ReadDate(text, date))) return E_INVALIDARG;
    return self.SetDateSva(name, date);
  };

  switch (ZEPKnowledgeDispatch::FindValueKind(*dictionary, type)) {
    case ZEPValueKind::Integer:
      return self.SetIntegerSva(name, value->GetIntegerValue());
    case ZEPValueKind::Real:
      return self.SetDoubleSva(name, value->GetRealValue());
    case ZEPValueKind::String:
      hr = self.SetStringSva(name, value->GetTextValue());
      if (hr != E_INVALIDARG) return hr;
      return setDateFromText();
    case ZEPValueKind::Boolean:
      return self.SetBooleanSva(name, value->GetBooleanValue());
    case ZEPValueKind::Date:
      return setDateFromText();
    case ZEPValueKind::StringFamily:
      return self.SetStringSva(name, value->GetTextValue());
    case ZEPValueKind::None:
      break;
  }
  return E_INVALIDARG;
}

}  // namespace

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::InitialSetValue(ZEPString const& name, ZEPIValue* value) {
  if (name.GetLengthInChar() == 0 || value == nullptr) return E_INVALIDARG;

  ZEPIList_var list(value);
  if (!list) return DispatchSingleValue(*this, name, value);  // InitialSetSva
  return InitialSetMva(name, list);
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::InitialSetSva(ZEPString const& name, ZEPIValue* value) {
  return DispatchSingleValue(*this, name, value);
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::ConvertStringToDate(ZEPUnicodeString const& text, ZEPTime& date) {
  return ReadDate(text, date);
}
