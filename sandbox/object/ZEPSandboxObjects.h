#ifndef ZEPSandboxObjects_h
#define ZEPSandboxObjects_h

// The sandbox's object model, as the sandbox's own components use it: how a
// host object gets its identity and faces, and how components are assembled.
// Private to the sandbox.

#include "ZEPBaseUnknown.h"
#include "ZEPIID.h"

#include <memory>
#include <string>
#include <vector>

// One interface that an object answers for: the identifier and the face
// pointer (the object cast to that interface).
struct ZEPSandboxFace {
  IID iid;
  ZEPBaseUnknown* object;  // the member that owns the face; its count is the one QueryInterface adds to
  void* face;
};

// A component: its implementation, the host's faces and the extensions. The
// sandbox's registry owns one reference on each member until the component is
// destroyed; meanwhile the member's count word has kHeldByComponent, so that
// no other Release can give that reference up.
struct ZEPSandboxComponent {
  std::string label;     // "Part#1"
  std::string lateType;  // "Part"
  std::string modeler;   // "PRODUCT"
  ZEPBaseUnknown* implementation = nullptr;
  std::vector<ZEPSandboxFace> faces;     // QueryInterface answers the first match
  std::vector<ZEPBaseUnknown*> members;  // implementation first
  std::shared_ptr<void> clientCoreData;  // the client core's ZEPPLMClientCoreEntityData
  std::shared_ptr<void> knowledgeData;   // the knowledge instance's data
  bool detached = false;                 // destroyed while members were still referenced
  // The broken promises of ZEPSandbox::ComponentOptions; set before the
  // component is handed out, read only after.
  bool nullIsA = false;
  bool nullGetImpl = false;
};

// What the host keeps per object; null for an object that no sandbox code
// described (a module's object outside any component).
struct ZEPBaseUnknownState {
  std::string isA;                    // IsA(): late type on an implementation, name on an extension or value
  std::string label;                  // see ZEPSandbox.h
  std::vector<ZEPSandboxFace> faces;  // a standalone object's own interfaces (ZEPBaseUnknown is implied)
  ZEPSandboxComponent* component = nullptr;
  // A service (a dictionary): a permanent object that keeps its first
  // reference for good, its other references told apart by holder.
  bool service = false;
  // Of a service's references, those the loaded adaptor library keeps; under
  // the services' lock (ZEPSandboxServices.h). Beside `service`, in its
  // padding: a state is made for every object.
  int libraryReferences = 0;
};

namespace ZEPSandboxObjects {

// Gives a standalone host object (a knowledge value, a type, a dictionary) its
// identity and the interfaces it answers for itself, base interfaces included
// (a ZEPICkeParm lists ZEPICkeParm and ZEPIValue). `labelStem` gets "#<n>"
// appended unless `numbered` is false. Call once, right after construction.
void Describe(ZEPBaseUnknown& object, std::string isA, std::string const& labelStem, std::vector<ZEPSandboxFace> faces,
              bool numbered = true, bool service = false);

// Makes an empty component around a new implementation object (IsA() answers
// the late type) and registers it; the registry owns it.
ZEPSandboxComponent& CreateComponent(std::string const& lateType, std::string const& modeler);

// Adds a member (holding the one reference the registry keeps) and the faces
// it provides, after those already attached. `name` is its IsA() and the last
// part of its label.
void Attach(ZEPSandboxComponent& component, ZEPBaseUnknown* member, std::string const& name,
            std::vector<ZEPSandboxFace> faces);

// The face of `iid` that the component's QueryInterface would answer, with
// one reference added to the member that owns it, without a journal entry;
// answers that member (the caller gives the reference back with
// ZEPBaseUnknownAccess::ReleaseReference), or null, with a null `oFace`,
// when the component is detached or has no such face.
ZEPBaseUnknown* TakeFace(ZEPSandboxComponent const& component, IID const& iid, void*& oFace);

// The component of any member, or null.
ZEPSandboxComponent* ComponentOf(ZEPBaseUnknown const* anyMember);
ZEPBaseUnknownState const* StateOf(ZEPBaseUnknown const* object);
std::string LabelOf(ZEPBaseUnknown const* object);

// While an extension's create function runs on this thread, the label the
// extension will have once attached ("Part#1/quantity"): what a call that an
// object without a label of its own records meanwhile (an extension's
// constructor) is labelled.
class MakingExtension {
 public:
  explicit MakingExtension(std::string label);
  ~MakingExtension();
  MakingExtension(MakingExtension const&) = delete;
  MakingExtension& operator=(MakingExtension const&) = delete;

  // The label of the extension being made on this thread, or null.
  static std::string const* Label();

 private:
  std::string _label;
  std::string const* _outer;
};

// Gives up the registry's references and detaches (see ZEPSandbox::Reset).
void DestroyComponent(ZEPSandboxComponent& component);
void DestroyAllComponents();

}  // namespace ZEPSandboxObjects

#endif
