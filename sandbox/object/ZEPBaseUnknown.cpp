#include "ZEPBaseUnknown.h"

#include "ZEPBaseUnknownAccess.h"
#include "ZEPSandboxCacheLines.h"
#include "ZEPSandboxCall.h"
#include "ZEPSandboxObjects.h"
#include "ZEPSandboxQuarantine.h"
#include "ZEPSandboxRecording.h"
#include "ZEPSandboxRegistry.h"
#include "ZEPSandboxServices.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <utility>

using namespace ZEPReferenceWord;

namespace {

// The switch may change between two calls, so a method that needs one consistent answer, such as
// Release, reads it once and keeps it.
bool JournalOn() {
  return ZEPSandboxRecording::journalOn.load(std::memory_order_relaxed);
}

// The entry of an operation that answers no code and must not throw.
void Record(char const* operation, ZEPBaseUnknown const* object, unsigned long count) {
  ZEPSandboxJournalOrCount([&] {
    ZEPSandboxRecording::Append(ZEPSandbox::JournalEntry{
        operation, ZEPBaseUnknownAccess::Label(object), std::string(), std::to_string(count), {}});
  });
}

void Record(char const* operation, ZEPBaseUnknown const* object, char const* detail) {
  ZEPSandboxJournalOrCount([&] {
    ZEPSandboxRecording::Append(
        ZEPSandbox::JournalEntry{operation, ZEPBaseUnknownAccess::Label(object), std::string(), detail, {}});
  });
}

// The component the object is a member of, or null: where the promises it
// may be made to break are kept.
ZEPSandboxComponent const* ComponentOfMember(ZEPBaseUnknown const* object) {
  ZEPBaseUnknownState const* state = ZEPBaseUnknownAccess::State(object);
  return state != nullptr ? state->component : nullptr;
}

// A service's count changes under its lock (see ZEPSandboxServices.h);
// every other object's is the word alone.
ZEPReferenceDrop Drop(ZEPBaseUnknown* object) {
  if ((ZEPBaseUnknownAccess::Word(object).load(std::memory_order_relaxed) & kService) != 0) {
    return ZEPSandboxServices::DropReference(object);
  }
  return ZEPBaseUnknownAccess::DropReference(object, 0);
}

unsigned long Add(ZEPBaseUnknown* object) {
  std::atomic<long>& word = ZEPBaseUnknownAccess::Word(object);
  if ((word.load(std::memory_order_relaxed) & kService) != 0) return ZEPSandboxServices::AddReference(object);
  long old = word.fetch_add(1, std::memory_order_relaxed);
  return static_cast<unsigned long>((old + 1) & kCountMask);
}

// What a destroyed object leaves for a Release that comes too late: its
// label and type, nothing of its component, which may be gone by then. The
// object's own state becomes its tomb, so that a destruction allocates
// nothing; only an object without one needs a new state, and without the
// memory for it goes without a tomb (counted as lost).
ZEPBaseUnknownState* TombOf(ZEPBaseUnknown const* object, ZEPBaseUnknownState* state) noexcept {
  if (state != nullptr) {
    state->component = nullptr;
    std::vector<ZEPSandboxFace>().swap(state->faces);
    state->service = false;
    state->libraryReferences = 0;
    return state;
  }
  try {
    std::unique_ptr<ZEPBaseUnknownState> tomb(new ZEPBaseUnknownState);
    tomb->isA = "ZEPBaseUnknown";
    tomb->label = ZEPBaseUnknownAccess::Label(object);
    return tomb.release();
  } catch (std::bad_alloc const&) {
    ZEPSandboxRecording::CountLost(ZEPSandboxRecording::Lost::Tomb);
    return nullptr;
  }
}

// Answers the face of `iid` with one reference added to the member that owns
// it, or null. Reads the state directly: nothing here is journaled.
void* Route(ZEPBaseUnknown* self, IID const& iid) {
  ZEPBaseUnknownState const* state = ZEPBaseUnknownAccess::State(self);
  ZEPBaseUnknown* owner = nullptr;
  void* face = nullptr;
  // Without a state there are no faces to search, so only the base interface can be answered.
  if (state == nullptr) {
    if (iid == IID_ZEPBaseUnknown) owner = self, face = self;
  } else if (state->component != nullptr) {
    ZEPSandboxComponent const& component = *state->component;
    // A detached component answers no interface at all, not even the base one.
    if (component.detached) return nullptr;
    if (iid == IID_ZEPBaseUnknown) {
      // Whichever member is asked, the base interface leads to the component's implementation, so
      // base pointers can be compared to tell whether two faces belong to one component.
      owner = component.implementation;
      face = owner;
    } else {
      for (ZEPSandboxFace const& candidate : component.faces) {
        if (candidate.iid == iid) {
          owner = candidate.object;
          face = candidate.face;
          break;
        }
      }
    }
  } else if (iid == IID_ZEPBaseUnknown) {
    owner = self, face = self;
  } else {
    for (ZEPSandboxFace const& candidate : state->faces) {
      if (candidate.iid == iid) {
        owner = candidate.object;
        face = candidate.face;
        break;
      }
    }
  }
  if (owner == nullptr || face == nullptr) return nullptr;
  // The reference goes to the object that owns the face, which may not be `self`, because a later
  // Release through that face reaches the owner's count.
  ZEPBaseUnknownAccess::AddReference(owner);
  return face;
}

// Unobserved, a query allocates nothing. Observed, its journal entry is made
// before the reference is added, so that a query out of memory answers
// E_OUTOFMEMORY with a null pointer and the count as it was.
HRESULT Query(ZEPBaseUnknown* self, IID const* iid, char const* interfaceName, void** oObject) {
  if (oObject != nullptr) *oObject = nullptr;
  bool invalid = oObject == nullptr || interfaceName == nullptr;
  if (!ZEPSandboxRecording::CallsObserved()) {
    if (invalid) return E_INVALIDARG;
    if (iid == nullptr) return E_NOINTERFACE;
    *oObject = Route(self, *iid);
    return *oObject != nullptr ? S_OK : E_NOINTERFACE;
  }
  return ZEPSandboxAnswer([&] {
    std::string name = interfaceName != nullptr ? interfaceName : std::string();
    ZEPSandboxCall call("ZEPBaseUnknown::QueryInterface",
                        JournalOn() ? ZEPBaseUnknownAccess::Label(self) : std::string(), name);
    if (invalid) return call.Finish(E_INVALIDARG);
    if (call.Refused()) return call.Result();
    if (iid != nullptr) *oObject = Route(self, *iid);
    return call.Finish(*oObject != nullptr ? S_OK : E_NOINTERFACE);
  });
}

}  // namespace

// ---------------------------------------------------------------- access

void ZEPBaseUnknownAccess::SetState(ZEPBaseUnknown& object, ZEPBaseUnknownState* state) {
  ZEPBaseUnknownState* old = object._state;
  object._state = state;
  delete old;
}

// A snapshot without the flag bits; other threads may change the count before the caller uses it.
long ZEPBaseUnknownAccess::References(ZEPBaseUnknown const* object) {
  return object->_refCount.load(std::memory_order_relaxed) & kCountMask;
}

unsigned long ZEPBaseUnknownAccess::AddReference(ZEPBaseUnknown* object) {
  return Add(object);
}

unsigned long ZEPBaseUnknownAccess::ReleaseReference(ZEPBaseUnknown* object) {
  ZEPReferenceDrop drop = Drop(object);
  if (drop.refused != ZEPReleaseRefusal::None) RecordRefusal(object, drop.refused);
  if (drop.destroy) {
    ZEPSandboxQuarantine::Destroying(object);
    delete object;
  }
  return drop.after;
}

ZEPReferenceDrop ZEPBaseUnknownAccess::DropReference(ZEPBaseUnknown const* object, long kept) {
  std::atomic<long>& word = Word(object);
  ZEPReferenceDrop drop;
  long old = word.load(std::memory_order_relaxed);
  long desired = 0;
  do {
    long const count = old & kCountMask;
    if ((old & kDestroyed) != 0) {
      drop.refused = ZEPReleaseRefusal::AfterDestruction;
    } else if (count == 0) {
      drop.refused = ZEPReleaseRefusal::BelowZero;
    } else if (count == 1 && (old & kHeldByComponent) != 0) {
      drop.refused = ZEPReleaseRefusal::HeldByComponent;
    } else if (count <= kept) {
      drop.refused = ZEPReleaseRefusal::HeldByHost;
    }
    if (drop.refused != ZEPReleaseRefusal::None) return drop;
    desired = old - 1;
    if ((desired & kCountMask) == 0 && (old & kDestroying) == 0) desired |= kDestroying;
  } while (!word.compare_exchange_weak(old, desired, std::memory_order_acq_rel, std::memory_order_relaxed));
  drop.after = static_cast<unsigned long>(desired & kCountMask);
  drop.destroy = (desired & kDestroying) != 0 && (old & kDestroying) == 0;
  return drop;
}

void ZEPBaseUnknownAccess::RecordRefusal(ZEPBaseUnknown const* object, ZEPReleaseRefusal refused) {
  char const* why = "";
  switch (refused) {
    case ZEPReleaseRefusal::None:
      return;
    case ZEPReleaseRefusal::BelowZero:
      break;
    case ZEPReleaseRefusal::AfterDestruction:
      why = "released after it was destroyed";
      break;
    case ZEPReleaseRefusal::HeldByComponent:
      why = "released once too often: the reference left is its component's";
      break;
    case ZEPReleaseRefusal::HeldByHost:
      why = "released once too often: the references left are the sandbox's own and those the loaded library keeps";
      break;
  }
  ZEPSandboxRecording::RecordReleaseFault(object, why);
}

void ZEPBaseUnknownAccess::SetFlag(ZEPBaseUnknown const* object, long flag) {
  Word(object).fetch_or(flag, std::memory_order_relaxed);
}

void ZEPBaseUnknownAccess::ClearFlag(ZEPBaseUnknown const* object, long flag) {
  Word(object).fetch_and(~flag, std::memory_order_relaxed);
}

void ZEPBaseUnknownAccess::EnterLedger(ZEPBaseUnknown* object) {
  // fetch_or answers the earlier flags, so when several threads call this at once only the first
  // one enters the object.
  long const old = object->_refCount.fetch_or(kInLedger, std::memory_order_relaxed);
  if ((old & kInLedger) == 0) ZEPSandboxRecording::Enter(object);
}

// An object without a state is labelled by its address, as "object@" followed by the pointer.
std::string ZEPBaseUnknownAccess::Label(ZEPBaseUnknown const* object) {
  if (object == nullptr) return "null";
  if (object->_state != nullptr) return object->_state->label;
  char text[48];
  std::snprintf(text, sizeof text, "object@%p", static_cast<void const*>(object));
  return text;
}

// The pointer leads into the state's own string and is valid only until the state is replaced or
// the object destroyed.
char const* ZEPBaseUnknownAccess::TypeName(ZEPBaseUnknown const* object) {
  return object->_state != nullptr ? object->_state->isA.c_str() : "ZEPBaseUnknown";
}

// Falls back to the object itself when it has no component or the component has no implementation,
// so a non-null object never gives null.
ZEPBaseUnknown* ZEPBaseUnknownAccess::Implementation(ZEPBaseUnknown const* object) {
  ZEPBaseUnknown* self = const_cast<ZEPBaseUnknown*>(object);
  if (object->_state == nullptr || object->_state->component == nullptr) return self;
  ZEPBaseUnknown* implementation = object->_state->component->implementation;
  return implementation != nullptr ? implementation : self;
}

// ---------------------------------------------------------------- ZEPBaseUnknown

ZEPBaseUnknown::ZEPBaseUnknown() : _refCount(1), _state(nullptr) {
  // With the ledger off, the object starts without the flag, and EnterLedger can still add it
  // later.
  if (ZEPSandboxRecording::ledgerOn.load(std::memory_order_relaxed)) {
    ZEPSandboxRecording::Enter(this);
    _refCount.fetch_or(kInLedger, std::memory_order_relaxed);
  }
}

ZEPBaseUnknown::~ZEPBaseUnknown() {
  if ((_refCount.load(std::memory_order_relaxed) & kInLedger) != 0) ZEPSandboxRecording::Leave(this);
  if (_state != nullptr && _state->component != nullptr) ZEPSandboxObjects::ForgetMember(*_state->component, this);
  ZEPBaseUnknownState* tomb = ZEPSandboxQuarantine::On() ? TombOf(this, _state) : nullptr;
  if (tomb != _state) delete _state;
  _state = tomb;
  if (tomb != nullptr) ZEPSandboxQuarantine::Bury(this, tomb);
  _refCount.fetch_or(kDestroyed, std::memory_order_release);
  // The compiler takes what a destructor stores as dead once the object's
  // life ends; a Release on the quarantined memory reads it.
  asm volatile("" : : "r"(this) : "memory");
}

// An identifier missing from the table still gets a non-null name, so it is not rejected as
// invalid and can match a face that carries it.
HRESULT ZEPBaseUnknown::QueryInterface(IID const& iid, void** oObject) {
  return Query(this, &iid, ZEPInterfaceName(iid), oObject);
}

HRESULT ZEPBaseUnknown::QueryInterface(char const* interfaceName, void** oObject) {
  return Query(this, ZEPSandboxInterfaceNamed(interfaceName), interfaceName, oObject);
}

unsigned long ZEPBaseUnknown::AddRef() {
  unsigned long after = Add(this);
  if (JournalOn()) Record("ZEPBaseUnknown::AddRef", this, after);
  return after;
}

unsigned long ZEPBaseUnknown::Release() {
  // The entry goes in before a destruction that this call may cause, so that
  // whatever the destruction does comes after it in the journal. The label
  // is read before the drop, which may free the state.
  bool journal = JournalOn();
  std::string label;
  if (journal) {
    try {
      label = ZEPBaseUnknownAccess::Label(this);
    } catch (std::bad_alloc const&) {
      journal = false;
      ZEPSandboxCountLostJournalEntry();
    }
  }
  ZEPReferenceDrop drop = Drop(this);
  ZEPBaseUnknownAccess::RecordRefusal(this, drop.refused);
  if (journal) {
    ZEPSandboxJournalOrCount([&] {
      ZEPSandboxRecording::Append(ZEPSandbox::JournalEntry{
          "ZEPBaseUnknown::Release", std::move(label), std::string(), std::to_string(drop.after), {}});
    });
  }
  if (drop.destroy) {
    ZEPSandboxQuarantine::Destroying(this);
    delete this;
  }
  return drop.after;
}

// Like the three methods after it, this is not supported, but it still clears its output so that a
// caller who ignores the result reads no stale value.
HRESULT ZEPBaseUnknown::GetTypeInfoCount(unsigned int* oCount) {
  if (oCount != nullptr) *oCount = 0;
  return E_NOTIMPL;
}

HRESULT ZEPBaseUnknown::GetTypeInfo(unsigned int, unsigned long, void** oTypeInfo) {
  if (oTypeInfo != nullptr) *oTypeInfo = nullptr;
  return E_NOTIMPL;
}

HRESULT ZEPBaseUnknown::GetIDsOfNames(IID const&, char**, unsigned int count, unsigned long, long* oIds) {
  if (oIds != nullptr) {
    // `oIds` must have room for `count` entries, as each one is set to 0.
    for (unsigned int i = 0; i < count; ++i) oIds[i] = 0;
  }
  return E_NOTIMPL;
}

HRESULT ZEPBaseUnknown::Invoke(long, IID const&, unsigned long, unsigned short, void*, void*, void*,
                               unsigned int* oArgumentError) {
  if (oArgumentError != nullptr) *oArgumentError = 0;
  return E_NOTIMPL;
}

ZEPMetaClass const* ZEPBaseUnknown::GetMetaObject() const {
  return nullptr;
}

char const* ZEPBaseUnknown::IsA() const {
  ZEPSandboxComponent const* component = ComponentOfMember(this);
  bool const broken = component != nullptr && component->nullIsA && component->implementation == this;
  char const* typeName = broken ? nullptr : ZEPBaseUnknownAccess::TypeName(this);
  if (JournalOn()) Record("ZEPBaseUnknown::IsA", this, broken ? "null" : typeName);
  return typeName;
}

// Compares with the object's own type name only; the name of a base type answers 0.
int ZEPBaseUnknown::IsAKindOf(char const* typeName) const {
  return typeName != nullptr && std::strcmp(ZEPBaseUnknownAccess::TypeName(this), typeName) == 0 ? 1 : 0;
}

ZEPBaseUnknown* ZEPBaseUnknown::GetImpl(int) const {
  ZEPSandboxComponent const* component = ComponentOfMember(this);
  bool const broken = component != nullptr && component->nullGetImpl;
  ZEPBaseUnknown* implementation = broken ? nullptr : ZEPBaseUnknownAccess::Implementation(this);
  if (JournalOn()) {
    ZEPSandboxJournalOrCount([&] {
      ZEPSandboxRecording::Append(ZEPSandbox::JournalEntry{"ZEPBaseUnknown::GetImpl",
                                                           ZEPBaseUnknownAccess::Label(this),
                                                           std::string(),
                                                           ZEPBaseUnknownAccess::Label(implementation),
                                                           {}});
    });
  }
  return implementation;
}

void ZEPBaseUnknown::SetImpl(ZEPBaseUnknown*) {}

// Answers 1 only for a member of a detached component; an object without a component is never null
// in this sense.
int ZEPBaseUnknown::IsNull() const {
  return _state != nullptr && _state->component != nullptr && _state->component->detached ? 1 : 0;
}

// Compares implementations, not addresses, so two different members of one component count as
// equal when it has an implementation.
int ZEPBaseUnknown::IsEqual(ZEPBaseUnknown const* other) const {
  if (other == nullptr) return 0;
  return ZEPBaseUnknownAccess::Implementation(this) == ZEPBaseUnknownAccess::Implementation(other) ? 1 : 0;
}

HRESULT ZEPBaseUnknown::ChangeComponentState(int, int, int) {
  return E_NOTIMPL;
}

// Every host object on cache lines of its own: its count is written by
// every call that takes or gives up a reference, and two threads' objects
// must not share a line however the heap laid them out.
void* ZEPBaseUnknown::operator new(std::size_t size) {
  return ZEPSandboxAllocateLines(size);
}

void ZEPBaseUnknown::operator delete(void* object) {
  if (!ZEPSandboxQuarantine::Keep(object)) ZEPSandboxFreeLines(object);
}
