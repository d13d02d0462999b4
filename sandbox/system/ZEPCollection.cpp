#include "ZEPCollection.h"

#include "ZEPIType.h"
#include "ZEPSandboxRecording.h"
#include "ZEPUnicodeString.h"
#include "ZEPVar.h"

#include <new>
#include <string>
#include <utility>

void ZEPCollectionReadOutOfRange(int position, int size) {
  ZEPSandboxRecording::RecordOutOfRangeRead("operator[](" + std::to_string(position) + ") of a collection of " +
                                            std::to_string(size) + (size == 1 ? " item" : " items"));
}

// Each copy is made before anything changes, and the moves that follow do
// not throw: a copy that runs out of memory leaves the collection and the
// caller's item as they were.

template <class Item>
HRESULT ZEPCollection<Item>::Get(int position, Item& oItem) const {
  if (!Holds(position)) return E_INVALIDARG;
  try {
    Item copy(_items[static_cast<std::size_t>(position - 1)]);
    oItem = std::move(copy);
  } catch (std::bad_alloc const&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

template <class Item>
HRESULT ZEPCollection<Item>::Append(Item const& item) {
  try {
    _items.push_back(item);
  } catch (std::bad_alloc const&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

template <class Item>
HRESULT ZEPCollection<Item>::Set(int position, Item const& item) {
  if (!Holds(position)) return E_INVALIDARG;
  try {
    Item copy(item);
    _items[static_cast<std::size_t>(position - 1)] = std::move(copy);
  } catch (std::bad_alloc const&) {
    return E_OUTOFMEMORY;
  }
  return S_OK;
}

template class ZEPCollection<int>;
template class ZEPCollection<double>;
template class ZEPCollection<ZEPBoolean>;
template class ZEPCollection<ZEPUnicodeString>;
// A handle type is hidden in the host, and would hide this collection's
// members with it.
template class ZEP_HOST_API ZEPCollection<ZEPIType_var>;
