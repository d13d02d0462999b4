#ifndef ControlGuard_h
#define ControlGuard_h

// What the control functions share to keep a running step's modules off
// the control surface, and to give each reader of the misuse records its
// own place in them. A caller is told by the loaded object (the program or
// a shared library) that holds the code it returns to:
// __builtin_return_address(0), taken in the exported control function
// itself.

#include <string>

namespace ZEPSandboxControl {

// The loaded object that holds `address`, by where it is loaded; null when
// no loaded object holds it.
void const* ImageOf(void const* address) noexcept;

// True when a step runs (ZEPSandbox::BeginStep) and the call does not come
// from the program or from the sandbox host itself: the call is then
// recorded as refused, `call` naming it ("ZEPSandbox::Reset()"), and the
// control function must do nothing and answer its failure form.
bool Refused(char const* call, void const* returnAddress) noexcept;
bool Refused(std::string const& call, void const* returnAddress) noexcept;

}  // namespace ZEPSandboxControl

#endif
