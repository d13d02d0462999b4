#ifndef ZEPBaseUnknownAccess_h
#define ZEPBaseUnknownAccess_h

// The sandbox's access to what ZEPBaseUnknown keeps private: its state and
// its count. Private to the sandbox.

#include "ZEPBaseUnknown.h"

#include <string>

// The count word holds the number of references in its low bits and flags
// above them, so that Release can tell a ledger entry, a holder that still
// counts on the object and a destruction in progress or done from the count
// alone, without a lock.
namespace ZEPReferenceWord {
static_assert(sizeof(long) == 8, "the count word needs 64 bits");
constexpr long kCountMask = (1L << 48) - 1;
// A permanent object of the sandbox (a dictionary): it keeps its first
// reference for good, and its other references are told apart by holder
// (see ZEPSandboxServices.h), so its count changes under a lock.
constexpr long kService = 1L << 57;
// A component member whose registry reference is still held: a Release that
// would take the count to zero gives up a reference its caller never took.
constexpr long kHeldByComponent = 1L << 58;
// Set once the destructor has run: the memory is in quarantine.
constexpr long kDestroyed = 1L << 59;
// Set once the last reference is gone: the destructor is running, and a
// Release that empties the count again must not destroy a second time.
constexpr long kDestroying = 1L << 60;
// The object is known to the ledger and must leave it when destroyed.
constexpr long kInLedger = 1L << 61;
}  // namespace ZEPReferenceWord

// Why a Release was refused: each is its caller's misuse, recorded with the
// object, and the refused call answers 0 and changes nothing.
enum class ZEPReleaseRefusal {
  None,
  BelowZero,         // no reference left, while the object is destroyed
  AfterDestruction,  // the object was destroyed already
  HeldByComponent,   // the last reference is its component's
  HeldByHost,        // the references left are the sandbox's and the library's (a service)
};

struct ZEPReferenceDrop {
  unsigned long after = 0;  // the count after the call
  bool destroy = false;     // this call gave up the last reference
  ZEPReleaseRefusal refused = ZEPReleaseRefusal::None;
};

struct ZEPBaseUnknownAccess {
  static ZEPBaseUnknownState* State(ZEPBaseUnknown const* object) { return object->_state; }
  // Replaces the state; the object owns the new one and frees the old one.
  static void SetState(ZEPBaseUnknown& object, ZEPBaseUnknownState* state);
  static long References(ZEPBaseUnknown const* object);
  static std::atomic<long>& Word(ZEPBaseUnknown const* object) {
    return const_cast<ZEPBaseUnknown*>(object)->_refCount;
  }

  // The sandbox's own references: counted like any other, never journaled.
  // A release refused as misuse is recorded and answers 0.
  static unsigned long AddReference(ZEPBaseUnknown* object);
  static unsigned long ReleaseReference(ZEPBaseUnknown* object);

  // Gives up one reference unless the references left are not the caller's
  // to give up: none, only its component's (kHeldByComponent), or no more
  // than `kept`. Neither records nor destroys.
  static ZEPReferenceDrop DropReference(ZEPBaseUnknown const* object, long kept);
  // Records a refused Release as its caller's misuse, with the object.
  static void RecordRefusal(ZEPBaseUnknown const* object, ZEPReleaseRefusal refused);

  // Sets or clears a flag of the count word (ZEPReferenceWord).
  static void SetFlag(ZEPBaseUnknown const* object, long flag);
  static void ClearFlag(ZEPBaseUnknown const* object, long flag);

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
