#ifndef ZEPSandboxClasses_h
#define ZEPSandboxClasses_h

// The class of an object as its type information tells it, read by name,
// so that the sandbox can check what a module's create function made
// against the library class it names without linking the library. Private
// to the sandbox.

#include <string>

class ZEPBaseUnknown;

namespace ZEPSandboxClasses {

// The object's most derived class ("ZEPGauge", "(anonymous namespace)::
// ZEPGauge"); empty when its module was built without type information.
std::string ClassOf(ZEPBaseUnknown const* object);

// Whether the object's class is `className` (a class at namespace scope,
// "ZEPEPsiModelAttributesPsiAdaptor2") or derives from it. True when its
// module was built without type information: then nothing can be told.
bool DerivesFrom(ZEPBaseUnknown const* object, std::string const& className);

}  // namespace ZEPSandboxClasses

#endif
