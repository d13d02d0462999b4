// The knowledge layer's entry points for the rest of the sandbox.

#include "ZEPSandboxObjects.h"

void ZEPSandboxResetKnowledge() {}

ZEPBaseUnknown* ZEPSandboxCreateKnowledgeInstance(ZEPSandboxComponent&) {
  return nullptr;
}

bool ZEPSandboxIsDisciplineType(std::string const&) {
  return false;
}
