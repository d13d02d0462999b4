/*
 * Gives typed access to a product object's attributes. A read or write turns the adaptor into its
 * specialized entity, puts an attribute manager with the product modeler's key over it and calls
 * the manager's typed member. A write that succeeds then logs one modification event; a failed one
 * logs nothing and passes its code on, which the knowledge dispatch relies on. The remaining
 * entries answer a fixed refusal without reaching the entity.
 */
#include "ZEPEPsiModelAttributesPsiAdaptor2.h"

#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPPLMCommonPrivateEventServices.h"
#include "ZEPPLMModelerEventActionType.h"
#include "ZEPPrdEntityQuery_internal.h"
#include "ZEPPsiPrdModelerKeyRegistration.h"

namespace {

using ZEPPrdEntity::QuerySpecializedEntity;
using ZEPPrdEntity::ZEPSpecializedEntity_var;

// The manager is made after the entity's handle, so it is gone before the
// entity is released.
template <class Getter, class Value>
HRESULT ReadSingleValue(ZEPBaseUnknown& self, Getter get, ZEPString const& name, Value& oValue) {
  ZEPSpecializedEntity_var entity;
  HRESULT hr = QuerySpecializedEntity(self, entity);
  if (FAILED(hr)) return hr;
  ZEPPLMClientCoreAttrMgr manager(entity.Get(), ZEPPsiPrdModelerKeyRegistration::PrdModelerKey);
  // The member pointer picks the typed getter, so one body serves every value type. When the
  // entity query fails, this is not reached and oValue stays as the caller had it.
  return (manager.*get)(name, oValue);
}

template <class Setter, class Value>
HRESULT WriteSingleValue(ZEPBaseUnknown& self, Setter set, ZEPString const& name, Value const& value) {
  ZEPSpecializedEntity_var entity;
  HRESULT hr = QuerySpecializedEntity(self, entity);
  if (FAILED(hr)) return hr;
  // Declared after the entity for the same reason as in the read: locals are destroyed in reverse
  // order, so the manager goes first.
  ZEPPLMClientCoreAttrMgr manager(entity.Get(), ZEPPsiPrdModelerKeyRegistration::PrdModelerKey);
  return (manager.*set)(name, value);
}

// The steps of LogModifyAttrEvent, written out in the single-valued writes
// so that a write adds no call of its own to the host calls. The service goes
// before the handle that keeps the adaptor alive for it.
[[gnu::always_inline]] inline void LogModifyAttribute(ZEPBaseUnknown& self) {
  ZEPBaseUnknown_var adaptor(&self);
  ZEPPLMCommonPrivateEventServices events("Product");
  // The answer is dropped: the attribute is already written by now, so a failed log must not make
  // the write look failed.
  events.LogPLMEvent(adaptor, ZEPPLMModelerEventModifyAttribute);
}

}  // namespace

ZEPEPsiModelAttributesPsiAdaptor2::ZEPEPsiModelAttributesPsiAdaptor2() = default;

ZEPEPsiModelAttributesPsiAdaptor2::~ZEPEPsiModelAttributesPsiAdaptor2() = default;

// ---------------------------------------------------------------- reads

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::GetStringSva(ZEPString const& name, ZEPUnicodeString& oValue) {
  // An empty name is refused before the host is asked for anything, and oValue is not touched. The
  // other three reads keep the same order.
  if (name.GetLengthInChar() < 1) return E_INVALIDARG;
  return ReadSingleValue(*this, &ZEPPLMClientCoreAttrMgr::GetString, name, oValue);
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::GetBooleanSva(ZEPString const& name, unsigned char& oValue) {
  if (name.GetLengthInChar() < 1) return E_INVALIDARG;
  return ReadSingleValue(*this, &ZEPPLMClientCoreAttrMgr::GetBoolean, name, oValue);
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::GetDoubleSva(ZEPString const& name, double& oValue) {
  if (name.GetLengthInChar() < 1) return E_INVALIDARG;
  return ReadSingleValue(*this, &ZEPPLMClientCoreAttrMgr::GetDouble, name, oValue);
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::GetIntegerSva(ZEPString const& name, int& oValue) {
  if (name.GetLengthInChar() < 1) return E_INVALIDARG;
  return ReadSingleValue(*this, &ZEPPLMClientCoreAttrMgr::GetInteger, name, oValue);
}

// ---------------------------------------------------------------- writes

// Unlike the other writes, the entity is asked for before the name is
// looked at, and it is released while the manager still lives.
HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetStringSva(ZEPString const& name, ZEPUnicodeString const& value) {
  // This value stands when the name is empty, so an empty name answers E_FAIL here and
  // E_INVALIDARG in the other typed writes.
  HRESULT hr = E_FAIL;
  ZEPSpecializedEntity_var entity;
  // The query's own code is replaced by E_FAIL, while WriteSingleValue hands it on unchanged.
  if (FAILED(QuerySpecializedEntity(*this, entity))) return E_FAIL;
  {
    ZEPPLMClientCoreAttrMgr manager(entity.Get(), ZEPPsiPrdModelerKeyRegistration::PrdModelerKey);
    if (name.GetLengthInChar() > 0) hr = manager.SetString(name, value);
    entity.Reset();
  }
  // The manager's code must go back as it is. The single-value dispatch takes E_INVALIDARG from
  // this setter as the sign to try the text as a date: "86400" refused as text is then written as
  // 1970-01-02 00:00:00. Any other failure ends the dispatch.
  if (FAILED(hr)) return hr;
  LogModifyAttribute(*this);
  return hr;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetBooleanSva(ZEPString const& name, unsigned char value) {
  if (name.GetLengthInChar() < 1) return E_INVALIDARG;
  HRESULT hr = WriteSingleValue(*this, &ZEPPLMClientCoreAttrMgr::SetBoolean, name, value);
  // FAILED is true only for negative codes, so a success code other than S_OK still counts as
  // written: it is logged and returned unchanged.
  if (FAILED(hr)) return hr;
  LogModifyAttribute(*this);
  return hr;
}

// "V_TreeOrder" is the product modeler's own: a real written to it is
// accepted and dropped, before anything else is looked at.
HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetDoubleSva(ZEPString const& name, double value) {
  // Tested ahead of the write, so no event is logged for a value that was not stored. Only reals
  // are dropped: SetIntegerSva has no such test and sends an integer for this name on to the
  // manager.
  if (name == "V_TreeOrder") return S_OK;
  if (name.GetLengthInChar() < 1) return E_INVALIDARG;
  HRESULT hr = WriteSingleValue(*this, &ZEPPLMClientCoreAttrMgr::SetDouble, name, value);
  if (FAILED(hr)) return hr;
  LogModifyAttribute(*this);
  return hr;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerSva(ZEPString const& name, int value) {
  if (name.GetLengthInChar() < 1) return E_INVALIDARG;
  HRESULT hr = WriteSingleValue(*this, &ZEPPLMClientCoreAttrMgr::SetInteger, name, value);
  if (FAILED(hr)) return hr;
  LogModifyAttribute(*this);
  return hr;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetDateSva(ZEPString const& name, ZEPTime const& value) {
  if (name.GetLengthInChar() < 1) return E_INVALIDARG;
  // Both date routes of the single-value dispatch end here, with the text already turned into a
  // time. Dates can be written through this face although GetDateSva refuses to read them.
  HRESULT hr = WriteSingleValue(*this, &ZEPPLMClientCoreAttrMgr::SetDate, name, value);
  if (FAILED(hr)) return hr;
  LogModifyAttribute(*this);
  return hr;
}

// ---------------------------------------------------------------- refused at once

// The product modeler reads no lists, dates or binaries through this face
// and writes no binaries: these answer without looking at their arguments.
HRESULT ZEPEPsiModelAttributesPsiAdaptor2::GetStringMva(ZEPString const&, ZEPListValZEPUnicodeString&) {
  // The output list is neither filled nor emptied, so a caller that ignores the code goes on with
  // its old contents. The same holds for the outputs of the other refused reads.
  return E_INVALIDARG;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::GetBooleanMva(ZEPString const&, ZEPListValZEPBoolean&) {
  return E_INVALIDARG;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::GetDoubleMva(ZEPString const&, ZEPRawColldouble&) {
  return E_INVALIDARG;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::GetIntegerMva(ZEPString const&, ZEPRawCollint&) {
  return E_INVALIDARG;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetBinary(ZEPString const&, ZEPBinary) {
  return E_INVALIDARG;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::GetBinary(ZEPString const&, ZEPBinary&) {
  return E_INVALIDARG;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::GetDateSva(ZEPString const&, ZEPTime&) {
  return E_INVALIDARG;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::GetDateMva(ZEPString const&, ZEPTime&, int) {
  return E_INVALIDARG;
}

// From here on the fixed answer is E_FAIL instead of E_INVALIDARG, so the code alone tells a
// property this adaptor does not handle from a refused attribute call.
HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetNature(ZEPUnicodeString const&) {
  return E_FAIL;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetUsage(ZEPUnicodeString const&) {
  return E_FAIL;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetCustoDiscipline(ZEPUnicodeString const&) {
  return E_FAIL;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetDiscipline(ZEPUnicodeString const&) {
  return E_FAIL;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::GetisUptodateProperty(ZEPUnicodeString&) {
  return E_FAIL;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetTerminalProperty(unsigned char const&) {
  return E_FAIL;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::GetTerminalProperty(unsigned char&) {
  return E_FAIL;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetOnceInstanciableProperty(unsigned char) {
  return E_FAIL;
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::GetOnceInstanciableProperty(unsigned char&) {
  return E_FAIL;
}

// ---------------------------------------------------------------- event

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::LogModifyAttrEvent() {
  // Shares its steps with the typed writes, so a derived class that stores an attribute by its own
  // route can log the same event. Each call logs once, with no check that anything was written.
  LogModifyAttribute(*this);
  return S_OK;
}
