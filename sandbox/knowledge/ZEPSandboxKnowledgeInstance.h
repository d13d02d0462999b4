#ifndef ZEPSandboxKnowledgeInstance_h
#define ZEPSandboxKnowledgeInstance_h

// The knowledge instance of a component, as the control surface makes one.
// Private to the sandbox.

#include "ZEPBaseUnknown.h"

struct ZEPSandboxComponent;

// A new knowledge instance object (ZEPIInstance) holding one reference, to
// be attached to the component.
ZEPBaseUnknown* ZEPSandboxCreateKnowledgeInstance(ZEPSandboxComponent& component);

#endif
