#ifndef ZEPAltGapRing_h
#define ZEPAltGapRing_h

// The values of a multi-valued attribute: a ring of slots with one gap, kept
// where the last edit was. The two ends of the sequence both touch the gap
// when it stands at either end (the gap after the last value is the gap
// before the first), so edits at either end cost constant time amortised in
// any mix, an edit next to the last one too, and any other edit the distance
// from the last one, the shorter way round.

#include <cstddef>
#include <utility>
#include <vector>

namespace ZEPAlternateHostInternal {

template <class T>
class GapRing {
 public:
  int Size() const { return _size; }

  // 0-based, 0 <= index < Size().
  T const& At(int index) const { return _slots[Slot(index < _gap ? index : index + GapLength())]; }

  // 0 <= index <= Size(); later values move on.
  void Insert(int index, T value) {
    if (GapLength() == 0) {
      Grow(index);
    } else {
      MoveGap(index);
    }
    _slots[Slot(_gap)] = std::move(value);
    ++_gap;
    ++_size;
  }

  // 0 <= index < Size(); later values move back.
  void Erase(int index) {
    MoveGap(index + 1);
    --_gap;
    --_size;
    _slots[Slot(_gap)] = T();
  }

  void Clear() {
    _slots.clear();
    _start = _gap = _size = 0;
  }

 private:
  int Capacity() const { return static_cast<int>(_slots.size()); }
  int GapLength() const { return Capacity() - _size; }
  std::size_t Slot(int offset) const { return static_cast<std::size_t>((_start + offset) % Capacity()); }

  void MoveGap(int to) {
    int const direct = to > _gap ? to - _gap : _gap - to;
    if (GapLength() == 0 || direct <= _size - direct) {
      Shift(to);
      return;
    }
    // Round the back: the gap at the end and at the front are the same slots,
    // seen from a start moved by the gap's length.
    if (to > _gap) {
      Shift(0);
      _start = (_start + GapLength()) % Capacity();
      _gap = _size;
    } else {
      Shift(_size);
      _start = (_start + _size) % Capacity();
      _gap = 0;
    }
    Shift(to);
  }

  void Shift(int to) {
    int const length = GapLength();
    if (length > 0) {
      for (int i = _gap - 1; i >= to; --i) _slots[Slot(i + length)] = std::move(_slots[Slot(i)]);
      for (int i = _gap; i < to; ++i) _slots[Slot(i)] = std::move(_slots[Slot(i + length)]);
    }
    _gap = to;
  }

  // Doubles the room, the gap at `index`.
  void Grow(int index) {
    int const capacity = Capacity() < 4 ? 8 : 2 * Capacity();
    std::vector<T> slots(static_cast<std::size_t>(capacity));
    int const length = capacity - _size;
    for (int i = 0; i < _size; ++i) slots[static_cast<std::size_t>(i < index ? i : i + length)] = At(i);
    _slots.swap(slots);
    _start = 0;
    _gap = index;
  }

  std::vector<T> _slots;
  int _start = 0;  // the slot of the first value when the gap is behind the last
  int _gap = 0;    // the number of values before the gap
  int _size = 0;
};

}  // namespace ZEPAlternateHostInternal

#endif
