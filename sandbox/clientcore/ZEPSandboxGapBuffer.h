#ifndef ZEPSandboxGapBuffer_h
#define ZEPSandboxGapBuffer_h

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

// A sequence stored around one movable gap: an insertion or removal costs the
// distance from the last one, so a run of edits at one place, or moving down
// one position at a time, costs constant time per edit (amortised over the
// growth). The list replacement (append behind the old values, then remove
// the old ones from the highest position down) and repeated removal at the
// front are both linear in the number of edits.
//
// Indices count from 0. Callers check them; an index out of range is a bug.
// Insert gives the strong guarantee: when growing throws, nothing changed.
// T's move operations must not throw.
template <class T>
class ZEPSandboxGapBuffer {
 public:
  std::size_t Size() const { return _slots.size() - GapLength(); }

  T const& At(std::size_t index) const { return index < _gapBegin ? _slots[index] : _slots[index + GapLength()]; }

  void Insert(std::size_t index, T value) {
    if (GapLength() == 0) Grow();
    MoveGapTo(index);
    _slots[_gapBegin++] = std::move(value);
  }

  void Erase(std::size_t index) {
    MoveGapTo(index);
    _slots[_gapEnd++] = T();  // frees what the value held now, not when the slot is reused
  }

  void Clear() {
    _slots.clear();
    _gapBegin = 0;
    _gapEnd = 0;
  }

 private:
  std::size_t GapLength() const { return _gapEnd - _gapBegin; }

  void MoveGapTo(std::size_t index) {
    // Without a gap there is nothing to move; moving each value onto itself
    // would empty a text.
    if (GapLength() == 0) {
      _gapBegin = index;
      _gapEnd = index;
      return;
    }
    if (index < _gapBegin) {
      std::size_t count = _gapBegin - index;
      std::move_backward(_slots.begin() + static_cast<std::ptrdiff_t>(index),
                         _slots.begin() + static_cast<std::ptrdiff_t>(_gapBegin),
                         _slots.begin() + static_cast<std::ptrdiff_t>(_gapEnd));
      _gapBegin -= count;
      _gapEnd -= count;
    } else if (index > _gapBegin) {
      std::size_t count = index - _gapBegin;
      std::move(_slots.begin() + static_cast<std::ptrdiff_t>(_gapEnd),
                _slots.begin() + static_cast<std::ptrdiff_t>(_gapEnd + count),
                _slots.begin() + static_cast<std::ptrdiff_t>(_gapBegin));
      _gapBegin += count;
      _gapEnd += count;
    }
  }

  // Doubles the room; the gap stays where it is and takes all the new room.
  void Grow() {
    std::size_t size = Size();
    std::size_t capacity = std::max<std::size_t>(8, 2 * _slots.size());
    std::vector<T> slots(capacity);
    std::size_t tail = size - _gapBegin;
    std::move(_slots.begin(), _slots.begin() + static_cast<std::ptrdiff_t>(_gapBegin), slots.begin());
    std::move(_slots.end() - static_cast<std::ptrdiff_t>(tail), _slots.end(),
              slots.end() - static_cast<std::ptrdiff_t>(tail));
    _slots.swap(slots);
    _gapEnd = capacity - tail;
  }

  std::vector<T> _slots;
  std::size_t _gapBegin = 0;
  std::size_t _gapEnd = 0;
};

#endif
