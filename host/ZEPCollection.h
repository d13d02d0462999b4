#ifndef ZEPCollection_h
#define ZEPCollection_h

#include "ZEPHostExport.h"
#include "ZEPResult.h"

#include <vector>

// The host's record of an operator[] read at a position outside 1..size: a
// fault of the caller, which the host reports as misuse.
ZEP_HOST_API void ZEPCollectionReadOutOfRange(int position, int size);

// The host's value collections: items at positions 1 to Size().
//
// A position outside 1..Size() is refused with E_INVALIDARG and changes
// nothing. operator[] answers a default item for it (0, empty text, empty
// handle) rather than reading outside the collection, and the host records
// the read as the caller's fault.
template <class Item>
class ZEPCollection {
 public:
  // `capacity` is room reserved ahead; the collection starts empty whatever
  // its value (a negative one reserves nothing).
  explicit ZEPCollection(int capacity = 0) : _items(), _outOfRange() {
    if (capacity > 0) _items.reserve(static_cast<std::size_t>(capacity));
  }

  int Size() const { return static_cast<int>(_items.size()); }

  Item const& operator[](int position) const {
    if (__builtin_expect(Holds(position), 1)) return _items[static_cast<std::size_t>(position - 1)];
    ZEPCollectionReadOutOfRange(position, Size());
    return _outOfRange;
  }

  HRESULT Get(int position, Item& oItem) const {
    if (!Holds(position)) return E_INVALIDARG;
    oItem = _items[static_cast<std::size_t>(position - 1)];
    return S_OK;
  }

  HRESULT Append(Item const& item) {
    _items.push_back(item);
    return S_OK;
  }

  HRESULT Set(int position, Item const& item) {
    if (!Holds(position)) return E_INVALIDARG;
    _items[static_cast<std::size_t>(position - 1)] = item;
    return S_OK;
  }

  // Later items move back by one.
  HRESULT RemovePosition(int position) {
    if (!Holds(position)) return E_INVALIDARG;
    _items.erase(_items.begin() + (position - 1));
    return S_OK;
  }

  void RemoveAll() { _items.clear(); }

 private:
  bool Holds(int position) const { return position >= 1 && position <= Size(); }

  std::vector<Item> _items;
  Item _outOfRange;
};

#endif
