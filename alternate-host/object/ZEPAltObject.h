#ifndef ZEPAltObject_h
#define ZEPAltObject_h

// The object model's inside: what the host keeps beside each object's count,
// the registry of live objects, the host's lock and its record of faults.
// Internal to the host; the setup reaches it through ZEPAltHostControl.h.

#include "ZEPBaseUnknown.h"
#include "ZEPIID.h"

#include <atomic>
#include <mutex>
#include <string>

struct ZEPPLMClientCoreEntityData;

namespace ZEPAlternateHostInternal {
// The face of a standalone host object for `iid`, or null.
using FaceFinder = void* (*)(ZEPBaseUnknown* self, IID const& iid);
}  // namespace ZEPAlternateHostInternal

// What the host knows of an object beyond its count. A module's object that
// the host never took into a component has none (null state).
struct ZEPBaseUnknownState {
  ZEPPLMClientCoreEntityData* component = nullptr;
  ZEPAlternateHostInternal::FaceFinder faces = nullptr;
  std::string isA;          // empty on a component's own faces: they answer its late type
  bool counted = true;      // false: left out of HeldReferences
  long hostReferences = 0;  // the host's own for good, left out of HeldReferences
};

namespace ZEPAlternateHostInternal {

// Guards every table of the host but the counts. Never held while a module's
// code runs (a notification, an extension's destructor).
std::mutex& HostLock();

// Misuse by a caller (an over-release, an out-of-range read): counted and
// written to stderr.
void RecordFault(char const* what);

// Every object is among those HeldReferences sums from its construction to
// its destruction, unless its state says otherwise.
void Register(ZEPBaseUnknown* object);
void Forget(ZEPBaseUnknown* object);
// Gives an object its state.
void Adopt(ZEPBaseUnknown* object, ZEPBaseUnknownState state);

// The face of `object` for `iid` (not counted) and, in oHolder, the object
// whose count a handed-out face takes; null when there is none.
void* FindFace(ZEPBaseUnknown const* object, IID const& iid, ZEPBaseUnknown*& oHolder);

// The identifier of the interface of that name; null when none is.
IID const* FindInterfaceId(char const* name);

// The component `object` is a face of; null for any other object.
ZEPPLMClientCoreEntityData* ComponentOf(ZEPBaseUnknown const* object);

}  // namespace ZEPAlternateHostInternal

struct ZEPBaseUnknownAccess {
  static std::atomic<long>& Count(ZEPBaseUnknown const& object) {
    return const_cast<ZEPBaseUnknown&>(object)._refCount;
  }
  static ZEPBaseUnknownState*& State(ZEPBaseUnknown const& object) {
    return const_cast<ZEPBaseUnknown&>(object)._state;
  }
};

#endif
