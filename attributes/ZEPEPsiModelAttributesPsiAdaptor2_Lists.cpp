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
using ZEPPrdEntity::ZEPSpecializedEntity_var;

// The flag that makes a collection of a multi-valued attribute.
constexpr unsigned char kMultiValuedCollection = 1;

// The common opening: the name checked, then entity, manager and collection,
// then the entity given up; `work` runs on the collection.
template <class Work>
HRESULT WithAttributeCollection(ZEPBaseUnknown& self, ZEPString const& name, Work work) {
  if (name.GetLengthInChar() < 1) return E_INVALIDARG;
  ZEPSpecializedEntity_var entity;
  if (FAILED(QuerySpecializedEntity(self, entity))) return E_FAIL;
  ZEPPLMClientCoreAttrMgr manager(entity.Get(), ZEPPsiPrdModelerKeyRegistration::PrdModelerKey);
  ZEPPLMClientCoreAttrCollection collection(manager, name, kMultiValuedCollection);
  entity.Reset();
  return work(collection);
}

// Takes out what a failed append left behind the old values, the top first,
// reading the size afresh after each removal: never below the old size, and
// at most `appended` values. A size that cannot be read, or a removal that
// took nothing out, ends the rollback with the attribute as the host left it.
void RemoveAppended(ZEPPLMClientCoreAttrCollection& collection, int oldCount, int appended) {
  int size = 0;
  if (FAILED(collection.GetSize(size))) return;
  for (int takenOut = 0; size > oldCount && takenOut < appended; ++takenOut) {
    collection.Remove(size);
    int sizeAfter = 0;
    if (FAILED(collection.GetSize(sizeAfter)) || sizeAfter >= size) return;
    size = sizeAfter;
  }
}

// Replaces every value of the collection by the list's: the new values are
// appended behind the old ones, then the old ones are removed from the
// highest position down, which leaves the positions still to be removed where
// they were. `logEvent` runs once the new values are all in.
//
// A failed size read changes nothing. A failed append, whether or not it
// stored its value, is rolled back by RemoveAppended and answered with its
// code, without an event. When the opening size read answered success
// without a size, the old values are not counted: the rollback then takes
// out only the values whose appends answered success, so that no old value
// can go, though a value the failing append stored may stay. A failed removal does not stop the lower ones; the
// event is logged, since the attribute did change, but the first failing
// removal's code is answered, since it may not hold exactly the new values.
template <class List, class Append, class LogEvent>
HRESULT ReplaceValues(ZEPPLMClientCoreAttrCollection& collection, List const& values, Append append,
                      LogEvent logEvent) {
  int oldCount = -1;
  HRESULT hr = collection.GetSize(oldCount);
  if (FAILED(hr)) return hr;
  bool const oldCountRead = oldCount >= 0;
  if (!oldCountRead) oldCount = 0;
  int const newCount = values.Size();
  for (int i = 1; i <= newCount; ++i) {
    hr = (collection.*append)(values[i]);
    if (FAILED(hr)) {
      RemoveAppended(collection, oldCount, oldCountRead ? i : i - 1);
      return hr;
    }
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
// core's to judge.
//
// On a failure no event is logged and the failing code is answered. When the
// size cannot be read after the insertion, the inserted date is taken out of
// the position the insertion answered for, which takes back exactly what the
// call added. After a failed removal, the inserted date is taken out again
// only when the size, read again, shows that the old date is still there
// beside it; when the size shows the removal took effect, the new date
// already stands in place of the old one and stays, and where that size
// cannot be read the attribute is left as the host left it.
HRESULT ZEPEPsiModelAttributesPsiAdaptor2::SetDateMva(ZEPString const& name, ZEPTime const& value, int position) {
  return WithAttributeCollection(*this, name, [&](ZEPPLMClientCoreAttrCollection& collection) {
    HRESULT hr = collection.InsertDate(position, value);
    if (FAILED(hr)) return hr;
    int size = 0;
    hr = collection.GetSize(size);
    if (FAILED(hr)) {
      collection.Remove(position);
      return hr;
    }
    if (size > position) {
      hr = collection.Remove(position + 1);
      if (FAILED(hr)) {
        int sizeAfter = 0;
        if (SUCCEEDED(collection.GetSize(sizeAfter)) && sizeAfter == size) collection.Remove(position);
        return hr;
      }
    }
    LogModifyAttrEvent();
    return hr;
  });
}
