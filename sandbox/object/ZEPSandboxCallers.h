#ifndef ZEPSandboxCallers_h
#define ZEPSandboxCallers_h

// Which loaded code a host call comes from, for the references whose holder
// the ledger tells apart. Private to the sandbox.

// Whether the code that called into the sandbox host on this thread is the
// adaptor library's: the first frame of the stack outside the sandbox host
// decides, so a call the library makes on behalf of a module (a module's
// override calling its base operation) is the library's, and one a module
// or a test makes itself is not. The library is the loaded object that
// defines the marker TARVEK_MOZ2_INTERNAL_ZEPPrdPccAdaptors itself.
//
// Walks the stack and asks the dynamic loader, which takes the loader's
// lock: call it before taking a lock of the sandbox's own, since the library
// may call the sandbox from its exit list while the loader holds that lock.
bool ZEPSandboxCalledFromAdaptorLibrary();

#endif
