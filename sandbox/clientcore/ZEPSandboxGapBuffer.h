#ifndef ZEPSandboxGapBuffer_h
#define ZEPSandboxGapBuffer_h

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// A sequence stored in a ring around one movable gap. An insertion or removal
// costs the distance the gap moves from the last edit, taken the shorter way
// round the ring; the first and the last position both lie next to the gap
// when it sits between the last value and the first, so edits that alternate
// between the two ends cost nothing to move. A run of edits at one place,
// moving one position at a time, the list replacement (append behind the old
// values, then remove the old ones from the highest position down) and edits
// at either end in any mix each cost constant time per edit (amortised over
// the growth). Only a jump into the middle costs its distance.
//
// Indices count from 0. Callers check them; an index out of range is a bug.
// Insert gives the strong guarantee: when growing throws, nothing changed.
// T's move operations must not throw.
template <class T>
class ZEPSandboxGapBuffer {
 public:
  std::size_t Size() const { return _slots.size() - _gapLength; }

  T const& At(std::size_t index) const { return _slots[Slot(index)]; }

  void Insert(std::size_t index, T value) {
    if (_gapLength == 0) Grow();
    MoveGapTo(index);
    _slots[_gapBegin] = std::move(value);
    _gapBegin = Next(_gapBegin);
    --_gapLength;
    ++_front;
  }

  void Erase(std::size_t index) {
    MoveGapTo(index);
    _slots[Slot(index)] = T();  // frees what the value held now, not when the slot is reused
    ++_gapLength;
  }

  void Clear() {
    _slots.clear();
    _gapBegin = 0;
    _gapLength = 0;
    _front = 0;
  }

 private:
  // The slot of the value at `index`: the `_front` values end where the gap
  // begins, the others follow the gap, both wrapping round the ring.
  std::size_t Slot(std::size_t index) const {
    if (index < _front) {
      std::size_t back = _front - index;
      return _gapBegin >= back ? _gapBegin - back : _gapBegin + _slots.size() - back;
    }
    std::size_t slot = _gapBegin + _gapLength + (index - _front);
    return slot < _slots.size() ? slot : slot - _slots.size();
  }

  std::size_t Next(std::size_t slot) const { return slot + 1 == _slots.size() ? 0 : slot + 1; }
  std::size_t Previous(std::size_t slot) const { return slot == 0 ? _slots.size() - 1 : slot - 1; }

  void MoveGapTo(std::size_t index) {
    // Without a gap there is nothing to move; moving each value onto itself
    // would empty a text.
    if (_gapLength == 0) {
      _gapBegin = Slot(index);
      _front = index;
      return;
    }
    std::size_t const size = Size();
    if (index < _front && _front - index <= size - _front + index) {
      MoveLeft(_front - index);
    } else if (index < _front) {
      // Round the back: once no value is behind the gap, all are in front of
      // it, and the gap lies before the first.
      MoveRight(size - _front);
      _front = 0;
      MoveRight(index);
    } else if (index > _front && index - _front <= size - index + _front) {
      MoveRight(index - _front);
    } else if (index > _front) {
      MoveLeft(_front);
      _front = size;
      MoveLeft(size - index);
    }
  }

  // Moves the gap `count` values towards the front: each crosses it backwards.
  void MoveLeft(std::size_t count) {
    for (; count > 0; --count) {
      _gapBegin = Previous(_gapBegin);
      std::size_t to = _gapBegin + _gapLength;
      _slots[to < _slots.size() ? to : to - _slots.size()] = std::move(_slots[_gapBegin]);
      --_front;
    }
  }

  void MoveRight(std::size_t count) {
    for (; count > 0; --count) {
      std::size_t from = _gapBegin + _gapLength;
      _slots[_gapBegin] = std::move(_slots[from < _slots.size() ? from : from - _slots.size()]);
      _gapBegin = Next(_gapBegin);
      ++_front;
    }
  }

  // Doubles the room, unrolling the ring: the values in front of the gap at
  // the start, the others at the end, the gap between them.
  void Grow() {
    std::size_t const size = Size();
    std::size_t const capacity = std::max<std::size_t>(8, 2 * _slots.size());
    std::vector<T> slots(capacity);
    for (std::size_t i = 0; i < size; ++i) slots[i < _front ? i : capacity - size + i] = std::move(_slots[Slot(i)]);
    _slots.swap(slots);
    _gapBegin = _front;
    _gapLength = capacity - size;
  }

  std::vector<T> _slots;
  std::size_t _gapBegin = 0;   // the gap's first slot
  std::size_t _gapLength = 0;  // the gap's slots, from `_gapBegin` on round the ring
  std::size_t _front = 0;      // the values in front of the gap
};

#endif
