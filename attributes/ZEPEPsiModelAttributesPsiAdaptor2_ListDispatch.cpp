// The dispatch of a knowledge list into the typed multi-valued setters.

#include "ZEPCkeGlobalFunctions.h"
#include "ZEPCollection.h"
#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPIInstance.h"
#include "ZEPIList.h"
#include "ZEPIParmDictionary.h"
#include "ZEPIType.h"
#include "ZEPIValue.h"
#include "ZEPListValZEPBoolean.h"
#include "ZEPListValZEPUnicodeString.h"
#include "ZEPRawColldouble.h"
#include "ZEPRawCollint.h"
#include "ZEPTime.h"
#include "ZEPUnicodeString.h"
#include "ZEPValueType_internal.h"
#include "ZEPVar.h"

using ZEPKnowledgeDispatch::ZEPValueKind;

namespace {

// Fetches the item at `position` into `item` and its type into `type`, both
// emptied first, and tells whether it passes the test of `kind`. An item that
// cannot be fetched or typed does not pass; the handle tells, and the fetch's
// own code is only kept in `oFetched` (or E_OUTOFMEMORY, when the typing ran
// out of memory).
bool FetchItemOfKind(ZEPIList const& list, int position, ZEPIParmDictionary const& dictionary, ZEPValueKind kind,
                     ZEPIValue_var& item, ZEPIType_var& type, HRESULT& oFetched) {
  item = nullptr;
  type = nullptr;
  oFetched = list.GetItem(position, item);
  if (!item) return false;
  HRESULT const hr = ZEPKnowledgeDispatch::GetValueType(item, type);
  if (hr == E_OUTOFMEMORY) oFetched = hr;
  if (FAILED(hr) || !type) return false;
  return ZEPKnowledgeDispatch::HoldsKind(dictionary, type, kind);
}

// Gathers item 1 (already fetched and typed into `item`) and every later item
// of `kind` into one collection, in list order, and hands it to `set` only
// when no item was left out: a list that is not uniform sets nothing, and
// the first item that cannot be fetched or is of another kind ends the walk
// with E_INVALIDARG. An append the host's collection refuses (out of memory)
// ends it with the append's code.
//
// The count is the list's word, not a size to trust: the collection grows as
// items arrive and reserves nothing from it, the walk reads no further than
// the first position without an item, and it cannot overflow, whatever the
// count.
template <class Item, class Read, class Set>
HRESULT SetGathered(ZEPIList const& list, int count, ZEPIParmDictionary const& dictionary, ZEPValueKind kind,
                    ZEPIValue_var& item, ZEPIType_var& type, Read read, Set set) {
  ZEPCollection<Item> values;
  HRESULT hr = values.Append(read(*item));
  if (FAILED(hr)) return hr;

  for (int position = 1; position < count;) {
    ++position;
    HRESULT fetched = S_OK;
    if (!FetchItemOfKind(list, position, dictionary, kind, item, type, fetched)) return E_INVALIDARG;
    hr = values.Append(read(*item));
    if (FAILED(hr)) return hr;
  }

  if (values.Size() != count) return E_INVALIDARG;
  return set(values);
}

}  // namespace

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::InitialSetMva(ZEPString const& name, ZEPIList_var& list) {
  // Fetched on the first call of a load and kept as it came, even empty; not
  // shared with the single-value dispatch.
  static ZEPIParmDictionary_var const dictionary = ZEPCkeGlobalFunctions::GetParmDictionary();
  if (!dictionary) return E_FAIL;
  if (!list) return E_INVALIDARG;

  int const count = list->GetItemCount();

  // An empty list carries no type to choose an attribute kind by: the
  // object's knowledge instance records it as it is.
  if (count == 0) {
    ZEPIInstance_var instance(this);
    ZEPIValue_var listValue(list);
    if (!!instance) {
      ZEPUnicodeString const instanceName(name.CastToCharPtr());
      return instance->SetNamedListValue(instanceName, listValue);
    }
  }

  ZEPIValue_var item;
  HRESULT hr = list->GetItem(1, item);
  if (FAILED(hr) || !item) return E_INVALIDARG;

  ZEPIType_var type;
  hr = ZEPKnowledgeDispatch::GetValueType(item, type);
  if (FAILED(hr) || !type) return E_INVALIDARG;

  ZEPValueKind const kind = ZEPKnowledgeDispatch::FindValueKind(*dictionary, type);
  switch (kind) {
    case ZEPValueKind::Integer:
      return SetGathered<int>(
          *list, count, *dictionary, kind, item, type, [](ZEPIValue const& each) { return each.GetIntegerValue(); },
          [&](ZEPRawCollint const& values) { return this->SetIntegerMva(name, values); });
    case ZEPValueKind::Real:
      return SetGathered<double>(
          *list, count, *dictionary, kind, item, type, [](ZEPIValue const& each) { return each.GetRealValue(); },
          [&](ZEPRawColldouble const& values) { return this->SetDoubleMva(name, values); });
    case ZEPValueKind::String:
    case ZEPValueKind::StringFamily:
      return SetGathered<ZEPUnicodeString>(
          *list, count, *dictionary, kind, item, type, [](ZEPIValue const& each) { return each.GetTextValue(); },
          [&](ZEPListValZEPUnicodeString const& values) { return this->SetStringMva(name, values); });
    case ZEPValueKind::Boolean:
      return SetGathered<ZEPBoolean>(
          *list, count, *dictionary, kind, item, type, [](ZEPIValue const& each) { return each.GetBooleanValue(); },
          [&](ZEPListValZEPBoolean const& values) { return this->SetBooleanMva(name, values); });
    case ZEPValueKind::Date:
      break;
    case ZEPValueKind::None:
      return E_INVALIDARG;
  }

  // Dates are set one by one, each at its own position. A date that cannot
  // be read is skipped; a refused write does not stop the walk, but the first
  // refusal is what the caller learns, so that a later success cannot hide a
  // date that was not written. A fetch or typing that runs out of memory
  // (E_OUTOFMEMORY) is such a refusal too: the date may be there, the memory
  // to hand it out was not.
  ZEPTime date;
  HRESULT result = E_INVALIDARG;
  HRESULT firstRefusal = S_OK;
  for (int position = 0; position < count;) {
    ++position;
    HRESULT fetched = S_OK;
    if (position > 1 && !FetchItemOfKind(*list, position, *dictionary, kind, item, type, fetched)) {
      if (fetched == E_OUTOFMEMORY && SUCCEEDED(firstRefusal)) firstRefusal = fetched;
      continue;
    }
    if (FAILED(ConvertStringToDate(item->GetTextValue(), date))) continue;
    result = this->SetDateMva(name, date, position);
    if (FAILED(result) && SUCCEEDED(firstRefusal)) firstRefusal = result;
  }
  return FAILED(firstRefusal) ? firstRefusal : result;
}
