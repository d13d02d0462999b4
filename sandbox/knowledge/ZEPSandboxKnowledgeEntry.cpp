// The knowledge layer's entry points for the rest of the sandbox.

#include "ZEPBaseUnknownAccess.h"
#include "ZEPSandboxKnowledge.h"

// Instances first: the values they give up may be the last holders of types
// that the tables then drop.
void ZEPSandboxResetKnowledge() {
  ZEPSandboxKnowledge::ClearAllInstances();
  ZEPSandboxKnowledge::ResetTypes();
  ZEPSandboxKnowledge::SetParmDictionaryAvailable(true);
  ZEPSandboxKnowledge::SetTypeDictionaryAvailable(true);
}

bool ZEPSandboxIsDisciplineType(std::string const& typeName) {
  return ZEPSandboxKnowledge::IsDisciplineTypeName(typeName);
}

namespace ZEPSandboxKnowledge {

void Hold(ZEPBaseUnknown* object) {
  ZEPBaseUnknownAccess::AddReference(object);
}

void Drop(ZEPBaseUnknown* object) {
  ZEPBaseUnknownAccess::ReleaseReference(object);
}

}  // namespace ZEPSandboxKnowledge
