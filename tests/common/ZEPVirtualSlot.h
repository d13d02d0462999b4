#ifndef ZEPVirtualSlot_h
#define ZEPVirtualSlot_h

// Where a virtual operation sits in its class's virtual table, read from a
// member pointer under the Itanium C++ ABI: a pointer to a virtual member
// function holds 1 + the byte offset of its slot, and an adjustment of 0 for
// a class whose bases are all primary.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ZEPVirtualSlot {

// The number of ZEPBaseUnknown's slots: its seventeen operations, the
// destructor taking two (complete and deleting). A derived class's own
// operations start at this index.
constexpr std::ptrdiff_t kBaseUnknownSlots = 18;

// The slot index of a virtual member function, or -1 when the member pointer
// designates a non-virtual one.
template <class MemberPointer>
std::ptrdiff_t Of(MemberPointer member) {
  static_assert(sizeof(MemberPointer) == 2 * sizeof(std::intptr_t), "not an Itanium member function pointer");
  std::intptr_t words[2];
  std::memcpy(words, &member, sizeof(words));
  if ((words[0] & 1) == 0) return -1;
  return static_cast<std::ptrdiff_t>((words[0] - 1) / static_cast<std::intptr_t>(sizeof(void*)));
}

}  // namespace ZEPVirtualSlot

#endif
