#include "ZEPCollection.h"

#include "../object/ZEPAltObject.h"
#include "ZEPIType.h"
#include "ZEPUnicodeString.h"
#include "ZEPVar.h"

#include <new>
#include <string>
#include <utility>

void ZEPCollectionReadOutOfRange(int position, int size) {
  std::string const what = "collection read at position " + std::to_string(position) + " of " + std::to_string(size);
  ZEPAlternateHostInternal::RecordFault(what.c_str());
}

// Copy first, then move in: the moves cannot fail, so running out of memory
// changes nothing.

template <class Item>
HRESULT ZEPCollection<Item>::Get(int position, Item& oItem) const {
  if (!Holds(position)) return E_INVALIDARG;
  try {
    Item item(_items[static_cast<std::size_t>(position) - 1]);
    oItem = std::move(item);
    return S_OK;
  } catch (std::bad_alloc const&) {
    return E_OUTOFMEMORY;
  }
}

template <class Item>
HRESULT ZEPCollection<Item>::Append(Item const& item) {
  try {
    _items.push_back(item);
    return S_OK;
  } catch (std::bad_alloc const&) {
    return E_OUTOFMEMORY;
  }
}

template <class Item>
HRESULT ZEPCollection<Item>::Set(int position, Item const& item) {
  if (!Holds(position)) return E_INVALIDARG;
  try {
    Item replacement(item);
    _items[static_cast<std::size_t>(position) - 1] = std::move(replacement);
    return S_OK;
  } catch (std::bad_alloc const&) {
    return E_OUTOFMEMORY;
  }
}

template class ZEPCollection<int>;
template class ZEPCollection<double>;
template class ZEPCollection<ZEPBoolean>;
template class ZEPCollection<ZEPUnicodeString>;
// A handle type is hidden in the host, and would hide this collection's
// members with it.
template class ZEP_HOST_API ZEPCollection<ZEPIType_var>;
