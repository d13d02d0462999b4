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
//
// Get, Append and Set copy an item, which may need memory: they are the
// host's own code, made for the item types that host/ names (int, double,
// ZEPBoolean, ZEPUnicodeString, ZEPIType_var), and answer E_OUTOFMEMORY with
// the collection as it was when memory runs out; they never throw. The
// constructors and copies of a whole collection have no code to answer and
// pass std::bad_alloc on.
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

  // oItem is left as it was on a failure.
  ZEP_HOST_API HRESULT Get(int position, Item& oItem) const;
  ZEP_HOST_API HRESULT Append(Item const& item);
  ZEP_HOST_API HRESULT Set(int position, Item const& item);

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
