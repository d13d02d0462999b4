#ifndef ZEPBaseUnknownAccess_h
#define ZEPBaseUnknownAccess_h

// The sandbox's access to what ZEPBaseUnknown keeps private: its state and
// its count. Private to the sandbox.

#include "ZEPBaseUnknown.h"

#include <string>

// The count word holds the number of references in its low bits and two
// flags above them, so that Release can tell a ledger entry and a destruction
// in progress from the count alone, without a lock.
namespace ZEPReferenceWord {
static_assert(sizeof(long) == 8, "the count word needs 64 bits");
constexpr long kCountMask = (1L << 48) - 1;
// Set once the last reference is gone: the destructor is running, and a
// Release that empties the count again must not destroy a second time.
constexpr long kDestroying = 1L << 60;
// The object is known to the ledger and must leave it when destroyed.
constexpr long kInLedger = 1L << 61;
}  // namespace ZEPReferenceWord

struct ZEPBaseUnknownAccess {
  static ZEPBaseUnknownState* State(ZEPBaseUnknown const* object) { return object->_state; }
  // Replaces the state; the object owns the new one and frees the old one.
  static void SetState(ZEPBaseUnknown& object, ZEPBaseUnknownState* state);
  static long References(ZEPBaseUnknown const* object);
  static std::atomic<long>& Word(ZEPBaseUnknown const* object) {
    return const_cast<ZEPBaseUnknown*>(object)->_refCount;
  }

  // The sandbox's own references: counted like any other, never journaled.
  static unsigned long AddReference(ZEPBaseUnknown* object);
  static unsigned long ReleaseReference(ZEPBaseUnknown* object);

  // Puts an object into the ledger if it is not there yet: one made while
  // the journal was off, which the ledger must still know.
  static void EnterLedger(ZEPBaseUnknown* object);

  // The label without journaling or locking.
  static std::string Label(ZEPBaseUnknown const* object);
  // IsA() without journaling.
  static char const* TypeName(ZEPBaseUnknown const* object);
  // GetImpl() without journaling.
  static ZEPBaseUnknown* Implementation(ZEPBaseUnknown const* object);
};

#endif
