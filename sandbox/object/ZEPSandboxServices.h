#ifndef ZEPSandboxServices_h
#define ZEPSandboxServices_h

// The references on a service (the parameter and the type dictionary) by
// holder. A service keeps its first reference, the sandbox's own, for good.
// The loaded adaptor library keeps one more on the parameter dictionary in
// each of its function-local static handles, from the first call of that
// dispatch until unload. Every other reference is a caller's, and the ledger
// balances it like any object's. Private to the sandbox.

#include "ZEPBaseUnknownAccess.h"

namespace ZEPSandboxServices {

// AddRef and Release of an object whose count word has kService: a
// reference the library's code takes or gives back is the library's, any
// other a caller's. A Release that would leave fewer references than the
// sandbox's and the library's is refused (HeldByHost).
unsigned long AddReference(ZEPBaseUnknown* object);
ZEPReferenceDrop DropReference(ZEPBaseUnknown* object);

// The object's references that are callers', and those the library keeps.
struct Counts {
  long callers = 0;
  long library = 0;
};
Counts CountsOf(ZEPBaseUnknown const* object);

}  // namespace ZEPSandboxServices

#endif
