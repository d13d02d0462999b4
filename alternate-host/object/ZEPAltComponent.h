#ifndef ZEPAltComponent_h
#define ZEPAltComponent_h

// A product object: one component of faces (its implementation, the host's
// client-core and knowledge-instance faces, the extensions of its late type)
// and the data they share. The client core's managers hold it by this name.
//
// Every face keeps its own count. The component lives while it has holds:
// the host's keep (until the setup's Reset), one for each face whose count
// is above zero, one for each live manager or collection. The last hold
// destroys every face at once.

#include "../clientcore/ZEPAltLateType.h"
#include "ZEPBaseUnknown.h"
#include "ZEPIID.h"
#include "ZEPIValue.h"

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

struct ZEPPLMClientCoreEntityData {
  struct Face {
    IID iid;
    ZEPBaseUnknown* holder;  // whose count the face takes
    void* face;
  };

  std::shared_ptr<ZEPAlternateHostInternal::LateType const> lateType;
  std::string identifier;

  ZEPBaseUnknown* implementation = nullptr;
  ZEPBaseUnknown* specializedEntity = nullptr;  // null: no client-core face, no base entity
  ZEPBaseUnknown* baseEntity = nullptr;
  ZEPBaseUnknown* instance = nullptr;  // null: no knowledge-instance face
  std::vector<ZEPBaseUnknown*> extensions;
  // What QueryInterface answers, in order: the host's faces, then the
  // extensions'. The base entity is not among them: only a key opens it.
  std::vector<Face> faces;

  std::atomic<long> holds{1};
  std::atomic<bool> dying{false};
  std::atomic<bool> kept{true};  // false once the host let go: the object is gone

  // Under the host lock.
  std::vector<ZEPAlternateHostInternal::AttributeValues> values;
  std::string discipline;
  std::map<std::string, ZEPIValue_var> namedValues;

  void AddHold() {
    if (!dying) ++holds;
  }
  // The last hold destroys the component; not under the host lock, since
  // the extensions' destructors are modules' code.
  void DropHold();

  void* Find(IID const& iid, ZEPBaseUnknown*& oHolder) const;
};

namespace ZEPAlternateHostInternal {

// The host's faces of a new component, each with the one reference of a new
// object.
ZEPBaseUnknown* NewSpecializedEntityFace();
ZEPBaseUnknown* NewBaseEntityFace();
ZEPBaseUnknown* NewInstanceFace();

// The late type of that name; null when undeclared.
std::shared_ptr<LateType const> FindLateType(std::string const& name);

// The components the host keeps, let go.
void LetGoOfComponents();

}  // namespace ZEPAlternateHostInternal

#endif
