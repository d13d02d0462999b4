#ifndef ZEPSandboxRegistry_h
#define ZEPSandboxRegistry_h

// The registry's own entry points beside the shared ones. Private to the
// object model and the control surface.

#include "ZEPSandboxObjects.h"

namespace ZEPSandboxObjects {

// Called by ~ZEPBaseUnknown of a member: takes it out of its component, and
// frees a detached component once its last member is gone.
// The member other than the implementation whose IsA() is `name`, or null.
ZEPBaseUnknown* FindMember(ZEPSandboxComponent const& component, std::string const& name);

void ForgetMember(ZEPSandboxComponent& component, ZEPBaseUnknown const* member);

}  // namespace ZEPSandboxObjects

// The identifier of an interface known to the host by its name, or null.
IID const* ZEPSandboxInterfaceNamed(char const* interfaceName);

#endif
