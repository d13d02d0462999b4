#include "ZEPEPsiModelAttributesPsiAdaptor2.h"

#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPPLMClientCoreAttrCollection.h"
#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPPrdEntityQuery_internal.h"
#include "ZEPPsiPrdModelerKeyRegistration.h"

// The multi-valued writes work on the attribute's collection. The entity is
// given up as soon as the collection exists; the event is logged while the
// collection and its manager still live, and they go in that order when the
// call returns.

namespace {

using ZEPPrdEntity::QuerySpecializedEntity;

// The flag that makes a collection of a multi-valued attribute.
constexpr unsigned char kMultiValuedCollection = 1;

// The common opening: the name checked, then entity, manager and collection,
// then the entity given up; `work` runs on the collection.
template <class Work>
HRESULT WithAttributeCollection(ZEPBaseUnknown& self, ZEPString const& name, Work work) {
  if (name.GetLengthInChar() < 1) return E_INVALIDARG;
  ZEPIPLMClientCoreSpecializedEntity* entity = nullptr;
  if (FAILED(QuerySpecializedEntity(self, entity))) return E_FAIL;
  ZEPPLMClientCoreAttrMgr manager(entity, ZEPPsiPrdModelerKeyRegistration::PrdModelerKey);
  ZEPPLMClientCoreAttrCollection collection(manager, name, kMultiValuedCollection);
  entity->Release();
  entity = nullptr;
  return work(collection);
}

// Replaces every value of the collection by the list's: the new values are
// appended behind the old ones, then the old ones are removed from the
// highest position down, which leaves the positions still to be removed where
// they were. `logEvent` runs once the new values are all in.
//
// A failed size read or append leaves the attribute as it was (the values
// already appended are taken out again, the last first) and answers that
// code. A failed removal does not stop the lower ones; the event is logged,
// since the attribute did change, but the first failing removal's code is
// answered, since it does not hold exactly the new values.
template <class List, class Append, class LogEvent>
HRESULT ReplaceValues(ZEPPLMClientCoreAttrCollection& collection, List const& values, Append append,
                      LogEvent logEvent) {
  int oldCount = 0;
  HRESULT hr = collection.GetSize(oldCount);
  int const newCount = values.Size();
  int appended = 0;
  for (int i = 1; i <= newCount && SUCCEEDED(hr); ++i) {
    hr = (collection.*append)(values[i]);
    if (SUCCEEDED(hr)) ++appended;
  }
  if (FAILED(hr)) {
    for (int position = oldCount + appended; position > oldCount; --position) collection.Remove(position);
    return hr;
  }

  HRESULT firstFailedRemoval = S_OK;
  for (int position = oldCount; position >= 1; --position) {
    HRESULT removed = collection.Remove(position);
    if (FAILED(removed) && SUCCEEDED(firstFailedRemoval)) firstFailedRemoval = removed;
  }
  logEvent();
  if (FAILED(firstFailedRemoval)) return firstFailedRemoval;
  return hr;
}

}  // namespace

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetStringMva(ZEPString const& name,
                                                        ZEPListValZEPUnicodeString const& values) {
  return WithAttributeCollection(*this, name, [&](ZEPPLMClientCoreAttrCollection& collection) {
    return ReplaceValues(collection, values, &ZEPPLMClientCoreAttrCollection::AppendString,
                         [this] { LogModifyAttrEvent(); });
  });
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetBooleanMva(ZEPString const& name, ZEPListValZEPBoolean const& values) {
  return WithAttributeCollection(*this, name, [&](ZEPPLMClientCoreAttrCollection& collection) {
    return ReplaceValues(collection, values, &ZEPPLMClientCoreAttrCollection::AppendBoolean,
                         [this] { LogModifyAttrEvent(); });
  });
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetDoubleMva(ZEPString const& name, ZEPRawColldouble const& values) {
  return WithAttributeCollection(*this, name, [&](ZEPPLMClientCoreAttrCollection& collection) {
    return ReplaceValues(collection, values, &ZEPPLMClientCoreAttrCollection::AppendDouble,
                         [this] { LogModifyAttrEvent(); });
  });
}

HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerMva(ZEPString const& name, ZEPRawCollint const& values) {
  return WithAttributeCollection(*this, name, [&](ZEPPLMClientCoreAttrCollection& collection) {
    return ReplaceValues(collection, values, &ZEPPLMClientCoreAttrCollection::AppendInteger,
                         [this] { LogModifyAttrEvent(); });
  });
}

// Replaces the date at `position`: the new date goes in there, then the one
// it pushed on is removed; at the position just behind the last date there
// is nothing to remove and the date is added. The position is the client
// core's to judge. A failed size read or removal takes the inserted date out
// again, so the attribute is as it was.
HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetDateMva(ZEPString const& name, ZEPTime const& value, int position) {
  return WithAttributeCollection(*this, name, [&](ZEPPLMClientCoreAttrCollection& collection) {
    HRESULT hr = collection.InsertDate(position, value);
    if (FAILED(hr)) return hr;
    int size = 0;
    hr = collection.GetSize(size);
    if (SUCCEEDED(hr) && size > position) hr = collection.Remove(position + 1);
    if (FAILED(hr)) {
      collection.Remove(position);
      return hr;
    }
    LogModifyAttrEvent();
    return hr;
  });
}
