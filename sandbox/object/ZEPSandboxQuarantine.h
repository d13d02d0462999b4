#ifndef ZEPSandboxQuarantine_h
#define ZEPSandboxQuarantine_h

// Where destroyed objects go while the ledger is on: their memory is kept,
// poisoned, until the quarantine is drained (Reset, or the end of the
// process), so that a Release on an object whose count reached zero lands
// on its tomb and is recorded as misuse instead of reading freed memory.
// Private to the sandbox.

struct ZEPBaseUnknownState;
class ZEPBaseUnknown;

namespace ZEPSandboxQuarantine {

// Whether destroyed objects are kept now: while the ledger is on, until the
// process ends.
bool On();

// The last Release of `object`, just before it destroys it: notes the
// object's virtual table pointer as it is now, the object's own class's,
// which the quarantine puts back once the destructors have run (they leave
// ZEPBaseUnknown's, and a build that checks the dynamic type of calls
// clears it), so that a call that comes too late reaches ZEPBaseUnknown's
// operations as the class it was made as, and its data poisoned.
void Destroying(ZEPBaseUnknown const* object);

// ~ZEPBaseUnknown of `object` leaves it this state: its label and type, no
// component and no faces. The quarantine owns it until drained.
void Bury(ZEPBaseUnknown const* object, ZEPBaseUnknownState* tomb);

// ZEPBaseUnknown::operator delete of a destroyed object's memory: kept, and
// poisoned but for the buried objects in it, while On(); answers false when
// the caller must free it (with ZEPSandboxFreeLines, as host objects are
// allocated).
bool Keep(void* memory);

// Frees every block and tomb kept. The quarantine keeps 64 MiB of blocks and
// their tombs at most: past that, the oldest are freed first.
void Drain();

}  // namespace ZEPSandboxQuarantine

#endif
