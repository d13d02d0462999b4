// The host calls of the adaptor's single-valued writes and of its knowledge
// entry for a single value, written out in the adaptor's order: the floor
// that the adaptor is measured against. Each exported form here compiles to
// one function that makes the host calls and nothing else: every step below
// is forced inline, so the floor has no call layers of its own, and a
// write that the knowledge entry ends in is written out inside it rather
// than called. Nothing here goes through the adaptor but QueryInterface,
// which the adaptor asks of its own object too.

#include "ZEPBenchDirect.h"

#include "ZEPCkeGlobalFunctions.h"
#include "ZEPICkeParm.h"
#include "ZEPICkeType.h"
#include "ZEPIList.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPIParmDictionary.h"
#include "ZEPIType.h"
#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPPLMCommonPrivateEventServices.h"
#include "ZEPPLMModelerEventActionType.h"
#include "ZEPPsiPrdModelerKeyRegistration.h"

namespace ZEPBench {
namespace {

[[gnu::always_inline]] inline HRESULT QueryEntity(ZEPBaseUnknown* self, ZEPIPLMClientCoreSpecializedEntity*& oEntity) {
  oEntity = nullptr;
  HRESULT hr = self->QueryInterface(IID_ZEPIPLMClientCoreSpecializedEntity, reinterpret_cast<void**>(&oEntity));
  if (SUCCEEDED(hr) && oEntity != nullptr) return hr;
  if (oEntity != nullptr) oEntity->Release();
  oEntity = nullptr;
  return E_FAIL;
}

[[gnu::always_inline]] inline void LogEvent(ZEPBaseUnknown* self) {
  ZEPBaseUnknown_var held(self);
  ZEPPLMCommonPrivateEventServices events("Product");
  events.LogPLMEvent(held, ZEPPLMModelerEventModifyAttribute);
}

// The setter is a constant of the instantiation, so each form calls the
// manager's setter directly.
template <auto Set, class Value>
[[gnu::always_inline]] inline HRESULT Write(ZEPBaseUnknown* self, ZEPString const& name, Value const& value) {
  if (name.GetLengthInChar() < 1) return E_INVALIDARG;
  ZEPIPLMClientCoreSpecializedEntity* entity = nullptr;
  HRESULT hr = QueryEntity(self, entity);
  if (FAILED(hr)) return hr;
  {
    ZEPPLMClientCoreAttrMgr manager(entity, ZEPPsiPrdModelerKeyRegistration::PrdModelerKey);
    hr = (manager.*Set)(name, value);
  }
  entity->Release();
  if (FAILED(hr)) return hr;
  LogEvent(self);
  return hr;
}

[[gnu::always_inline]] inline HRESULT WriteReal(ZEPBaseUnknown* self, ZEPString const& name, double value) {
  if (name == "V_TreeOrder") return S_OK;
  return Write<&ZEPPLMClientCoreAttrMgr::SetDouble>(self, name, value);
}

// The text write asks for the entity before it looks at the name, and gives
// the entity up while the manager still lives.
[[gnu::always_inline]] inline HRESULT WriteString(ZEPBaseUnknown* self, ZEPString const& name,
                                                  ZEPUnicodeString const& value) {
  HRESULT hr = E_FAIL;
  ZEPIPLMClientCoreSpecializedEntity* entity = nullptr;
  if (FAILED(QueryEntity(self, entity))) return E_FAIL;
  {
    ZEPPLMClientCoreAttrMgr manager(entity, ZEPPsiPrdModelerKeyRegistration::PrdModelerKey);
    if (name.GetLengthInChar() > 0) hr = manager.SetString(name, value);
    entity->Release();
  }
  if (FAILED(hr)) return hr;
  LogEvent(self);
  return hr;
}

// ---------------------------------------------------------------- knowledge

[[gnu::always_inline]] inline HRESULT ValueType(ZEPBaseUnknown_var const& value, ZEPIType_var& oType) {
  if (!value) return E_INVALIDARG;
  if (!!oType) return E_INVALIDARG;
  ZEPICkeParm_var parm(value);
  if (!parm) return E_INVALIDARG;
  ZEPICkeType_var parmType = parm->GetParmType();
  if (!parmType) return E_INVALIDARG;
  oType = ZEPIType_var(parmType);
  if (!oType) return E_FAIL;
  return S_OK;
}

[[gnu::always_inline]] inline bool KindOf(ZEPIType_var const& type, ZEPICkeType_var const& family) {
  ZEPIType_var familyType(family);
  return type->IsKindOfType(familyType) != 0;
}

enum class Row { Integer, Real, String, Boolean, Date, StringFamily, None };

// The tests in their order, each dictionary type released once its test is
// over, testing no further once one holds.
[[gnu::always_inline]] inline Row FindRow(ZEPIParmDictionary const& dictionary, ZEPIType_var const& type) {
  if (type == dictionary.GetIntegerType()) return Row::Integer;
  if (type == dictionary.GetRealType()) return Row::Real;
  if (KindOf(type, dictionary.GetRealFamilyType())) return Row::Real;
  if (type == dictionary.GetStringType()) return Row::String;
  if (type == dictionary.GetBooleanType()) return Row::Boolean;
  if (type == dictionary.GetDateType()) return Row::Date;
  if (KindOf(type, dictionary.GetStringFamilyType())) return Row::StringFamily;
  return Row::None;
}

[[gnu::always_inline]] inline HRESULT TextToDate(ZEPUnicodeString const& text, ZEPTime& date) {
  long long seconds = 0;
  if (text.ConvertToNum(&seconds, "%I64d") == 0) return E_FAIL;
  ZEPTime time;
  if (time.Settime_t(seconds) == 0) return E_FAIL;
  date = time;
  return S_OK;
}

[[gnu::always_inline]] inline HRESULT WriteDateFromText(ZEPBaseUnknown* self, ZEPString const& name, ZEPIValue* value) {
  ZEPTime date;
  ZEPUnicodeString const text = value->GetTextValue();
  if (FAILED(TextToDate(text, date))) return E_INVALIDARG;
  return Write<&ZEPPLMClientCoreAttrMgr::SetDate>(self, name, date);
}

}  // namespace

HRESULT DirectWriteBoolean(ZEPBaseUnknown* self, ZEPString const& name, unsigned char value) {
  return Write<&ZEPPLMClientCoreAttrMgr::SetBoolean>(self, name, value);
}

HRESULT DirectWriteInteger(ZEPBaseUnknown* self, ZEPString const& name, int value) {
  return Write<&ZEPPLMClientCoreAttrMgr::SetInteger>(self, name, value);
}

HRESULT DirectWriteReal(ZEPBaseUnknown* self, ZEPString const& name, double value) {
  return WriteReal(self, name, value);
}

HRESULT DirectWriteDate(ZEPBaseUnknown* self, ZEPString const& name, ZEPTime const& value) {
  return Write<&ZEPPLMClientCoreAttrMgr::SetDate>(self, name, value);
}

HRESULT DirectWriteString(ZEPBaseUnknown* self, ZEPString const& name, ZEPUnicodeString const& value) {
  return WriteString(self, name, value);
}

HRESULT DirectInitialSetValue(ZEPBaseUnknown* self, ZEPString const& name, ZEPIValue* value) {
  if (name.GetLengthInChar() == 0 || value == nullptr) return E_INVALIDARG;
  ZEPIList_var list(value);
  if (!!list) return E_NOTIMPL;  // lists are not written out here

  static ZEPIParmDictionary_var const dictionary = ZEPCkeGlobalFunctions::GetParmDictionary();
  if (!dictionary) return E_FAIL;
  ZEPBaseUnknown_var valueHandle(value);
  if (!valueHandle) return E_INVALIDARG;
  ZEPIType_var type;
  HRESULT hr = ValueType(valueHandle, type);
  if (FAILED(hr) || !type) return E_FAIL;

  switch (FindRow(*dictionary, type)) {
    case Row::Integer:
      return Write<&ZEPPLMClientCoreAttrMgr::SetInteger>(self, name, value->GetIntegerValue());
    case Row::Real:
      return WriteReal(self, name, value->GetRealValue());
    case Row::String:
      hr = WriteString(self, name, value->GetTextValue());
      if (hr != E_INVALIDARG) return hr;
      return WriteDateFromText(self, name, value);
    case Row::Boolean:
      return Write<&ZEPPLMClientCoreAttrMgr::SetBoolean>(self, name, value->GetBooleanValue());
    case Row::Date:
      return WriteDateFromText(self, name, value);
    case Row::StringFamily:
      return WriteString(self, name, value->GetTextValue());
    case Row::None:
      break;
  }
  return E_INVALIDARG;
}

}  // namespace ZEPBench
