#ifndef ZEPSandboxObjects_h
#define ZEPSandboxObjects_h

// The sandbox's object model, as the sandbox's own components use it: how a
// host object gets its identity and faces, how components are assembled, and
// how a host operation is journaled and faulted. Private to the sandbox.

#include "ZEPBaseUnknown.h"
#include "ZEPIID.h"
#include "ZEPResult.h"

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
// destroyed.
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
};

// What the host keeps per object; null for an object that no sandbox code
// described (a module's object outside any component).
struct ZEPBaseUnknownState {
  std::string isA;                    // IsA(): late type on an implementation, name on an extension or value
  std::string label;                  // see ZEPSandbox.h
  std::vector<ZEPSandboxFace> faces;  // a standalone object's own interfaces (ZEPBaseUnknown is implied)
  ZEPSandboxComponent* component = nullptr;
  bool service = false;  // left out of the ledger's balance (the dictionaries)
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

// The component of any member, or null.
ZEPSandboxComponent* ComponentOf(ZEPBaseUnknown const* anyMember);
ZEPBaseUnknownState const* StateOf(ZEPBaseUnknown const* object);
std::string LabelOf(ZEPBaseUnknown const* object);

// Gives up the registry's references and detaches (see ZEPSandbox::Reset).
void DestroyComponent(ZEPSandboxComponent& component);
void DestroyAllComponents();

}  // namespace ZEPSandboxObjects

// Journals one host operation and applies any injected fault to it:
//
//   ZEPSandboxCall call("ZEPPLMClientCoreAttrMgr::SetString", entityLabel, name, valueText);
//   if (call.Refused()) return call.Result();  // a fault without effect
//   HRESULT hr = ...the operation's work...;
//   return call.Finish(hr);                     // a fault with effect replaces hr
//
// For an operation without a result code, construct it and let it go (the
// entry is recorded at construction). Costs two relaxed loads when the journal
// is off and no fault is injected.
class ZEPSandboxCall {
 public:
  ZEPSandboxCall(char const* operation, std::string const& object, std::string const& argument = std::string(),
                 std::string const& detail = std::string());
  ~ZEPSandboxCall();

  ZEPSandboxCall(ZEPSandboxCall const&) = delete;
  ZEPSandboxCall& operator=(ZEPSandboxCall const&) = delete;

  bool Refused() const;
  HRESULT Result() const;
  HRESULT Finish(HRESULT result);
  // The same for an operation that answers a long.
  long WideResult() const;
  long FinishWide(long result);
  // Replaces the detail recorded (for a read: the value read).
  void SetDetail(std::string const& detail);

 private:
  long _entry;
  bool _faulted;
  bool _takesEffect;
  long _code;
};

// Whether the journal is recording, for callers that would build costly
// argument texts.
bool ZEPSandboxJournalOn();
// Whether a call is journaled or matched against faults at all: when not, a
// call's argument is never looked at.
bool ZEPSandboxCallsObserved();

// Records and echoes a finished error trace line.
void ZEPSandboxRecordTraceLine(std::string const& heading, std::string const& text);

// Each part of the host clears its own state on ZEPSandbox::Reset (called
// after every component is destroyed).
void ZEPSandboxResetClientCore();
void ZEPSandboxResetKnowledge();

// The client core's: the label of an issued key ("key#2") or "unknown key",
// for journal details; never the key.
std::string ZEPSandboxKeyLabel(std::string const& keyText);
// The client core's: `text` with every occurrence of every issued key
// replaced by the key's label. Everything the sandbox records or shows goes
// through it.
std::string ZEPSandboxHideKeys(std::string text);
// The same in place: a text without a key is left untouched.
void ZEPSandboxHideKeysIn(std::string& text);

// The knowledge layer's, for the client core's components: a new knowledge
// instance object (ZEPIInstance) holding one reference, to be attached to
// the component; and whether a name is a discipline type it knows.
ZEPBaseUnknown* ZEPSandboxCreateKnowledgeInstance(ZEPSandboxComponent& component);
bool ZEPSandboxIsDisciplineType(std::string const& typeName);

#endif
