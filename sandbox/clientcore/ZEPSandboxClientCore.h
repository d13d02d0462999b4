#ifndef ZEPSandboxClientCore_h
#define ZEPSandboxClientCore_h

// The client core's state, as its own classes and the control surface share
// it: late types, per-object attribute data, keys and the event log. Private
// to the sandbox.

#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPResult.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxCacheLines.h"
#include "ZEPSandboxGapBuffer.h"
#include "ZEPSandboxObjects.h"
#include "ZEPString.h"
#include "ZEPUnicodeString.h"

#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// ---------------------------------------------------------------- data model

// A declared late type. Immutable once declared, so it is read without a
// lock; objects keep their type alive after Reset forgets it.
struct ZEPSandboxLateType {
  std::string name;
  std::string modeler;
  std::vector<ZEPSandbox::AttributeDeclaration> attributes;
  std::unordered_map<std::string_view, int> indexByName;  // views into `attributes`

  // The declaration's position, or -1. `name` may hold NUL bytes (which no
  // declared name does).
  int Find(std::string_view name) const;
};

// E_INVALIDARG as ZEPSandbox::DefineLateType documents.
HRESULT ZEPSandboxDeclareLateType(std::string const& name,
                                  std::vector<ZEPSandbox::AttributeDeclaration> const& attributes,
                                  std::string const& modeler);
std::shared_ptr<ZEPSandboxLateType const> ZEPSandboxFindLateType(std::string const& name);

// The values of one attribute. A single-valued attribute is unset until the
// first write; a multi-valued one starts empty.
struct ZEPSandboxAttributeValues {
  bool set = false;
  ZEPSandbox::AttributeScalar single;
  ZEPSandboxGapBuffer<ZEPSandbox::AttributeScalar> multi;
};

// What the client core keeps per object. The component holds one hold on it,
// and so does every member, attribute manager and collection made on it: it
// outlives the component as long as one of them lives. Everything below
// `mutex` is read and written under it only, which serialises access per
// object; no lock is shared between objects. The holds, the lock and the
// values are written by every operation, so they sit on cache lines of
// their own: no line is shared with another object's data.
struct alignas(kZEPSandboxCacheLine) ZEPPLMClientCoreEntityData {
  std::shared_ptr<ZEPSandboxLateType const> type;
  std::string label;  // the component's: the object's identity in the client core
  std::atomic<long> holds{1};

  std::mutex mutex;
  // One per declared attribute.
  std::vector<ZEPSandboxAttributeValues, ZEPSandboxCacheLineAllocator<ZEPSandboxAttributeValues>> values;
  std::string discipline;
  ZEPSandboxComponent* component = nullptr;       // null once the component is gone
  ZEPIPLMClientCoreEntity* baseEntity = nullptr;  // the member, not counted; null when none

  // Under `mutex`: the object's component has been destroyed.
  bool GoneLocked() const { return component == nullptr || component->detached; }
};

// A new entity data for a component of `type`, holding the component's hold.
ZEPPLMClientCoreEntityData* ZEPSandboxNewEntityData(std::shared_ptr<ZEPSandboxLateType const> type,
                                                    ZEPSandboxComponent& component);
void ZEPSandboxHoldEntity(ZEPPLMClientCoreEntityData* data);
void ZEPSandboxReleaseEntity(ZEPPLMClientCoreEntityData* data);

// The entity data of a component, or null.
ZEPPLMClientCoreEntityData* ZEPSandboxEntityDataOf(ZEPSandboxComponent const& component);
// The entity data behind a specialized entity (the sandbox's own member, or
// any member of a component), or null.
ZEPPLMClientCoreEntityData* ZEPSandboxEntityDataOf(ZEPIPLMClientCoreSpecializedEntity const* entity);
// The entity data of the component of any member, or null.
ZEPPLMClientCoreEntityData* ZEPSandboxEntityDataOfMember(ZEPBaseUnknown const* anyMember);

// The label the journal shows for the client core's plain classes built on
// `data`: the object's identity, empty without one.
std::string const& ZEPSandboxEntityLabel(ZEPPLMClientCoreEntityData const* data);

// The declared attribute `name` when it has `kind` and the asked
// multiplicity; E_INVALIDARG otherwise (empty, undeclared, other kind or
// multiplicity).
HRESULT ZEPSandboxFindAttribute(ZEPSandboxLateType const& type, ZEPString const& name, ZEPSandbox::AttributeKind kind,
                                bool multiValued, int& oIndex);

// ---------------------------------------------------------------- members

// The component's client-core faces, attached by ZEPSandbox::CreateComponent.
void ZEPSandboxAttachEntityMembers(ZEPSandboxComponent& component, ZEPPLMClientCoreEntityData* data,
                                   bool specializedEntity, bool baseEntity);

// ---------------------------------------------------------------- keys

struct ZEPPLMClientCoreKeyData;  // an issued key

// The key's record, or null for a text no key has. Lock-free for a key this
// thread has met before. Records are never freed.
ZEPPLMClientCoreKeyData const* ZEPSandboxFindKey(ZEPUnicodeString const& key);
// S_OK when the key is registered now for `modeler`, else E_ACCESSDENIED.
// Lock-free: managers and collections call it on every read and write.
HRESULT ZEPSandboxCheckKey(ZEPPLMClientCoreKeyData const* key, std::string const& modeler);
HRESULT ZEPSandboxCheckKey(ZEPUnicodeString const& key, std::string const& modeler);
// What a manager or collection may do now: its own refusal (a null entity),
// else the key's check against the object's modeler.
inline HRESULT ZEPSandboxAccessNow(ZEPPLMClientCoreEntityData const* entity, ZEPPLMClientCoreKeyData const* key,
                                   HRESULT access) {
  return FAILED(access) ? access : ZEPSandboxCheckKey(key, entity->type->modeler);
}
// The modeler the key is registered for now, empty when none.
std::string ZEPSandboxKeyModeler(std::string const& keyText);

// Issues a key without journaling: its text and label, or false with an empty
// text and why none was issued ("no key issued: ...").
bool ZEPSandboxIssueKey(std::string& oText, std::string& oDetail);
// Takes back the last key issued, never registered, as if it never was: a
// creation that ran out of memory before it handed the key out.
void ZEPSandboxForgetKey(std::string const& text);
// Registers the key for the modeler, without journaling, and answers the
// registration's number for ZEPSandboxEndRegistration. It binds an issued,
// never registered key when the modeler has no live binding, or, with
// `takeOver`, suspending the live one; for a modeler bound already, the key
// is dead for good. `oLabel` is the key's label or "unknown key".
long long ZEPSandboxRegisterKey(std::string const& modeler, std::string const& keyText, bool takeOver,
                                std::string& oLabel);
// Ends a registration: a binding's key is revoked for good, and the binding
// it suspended, if still registered, is live again.
void ZEPSandboxEndRegistration(long long registration, std::string& oModeler, std::string& oLabel);
// An empty source: the system's random device.
void ZEPSandboxSetRandomSource(ZEPSandbox::RandomSource source);

// ---------------------------------------------------------------- texts

// Value texts for journal details.
std::string ZEPSandboxScalarText(ZEPSandbox::AttributeScalar const& value);

// ---------------------------------------------------------------- notifications

namespace ZEPSandboxNotifications {
// ZEPSandbox::HostChoices::notifyDuringWrite, read with a relaxed load on
// every write.
extern std::atomic<bool> duringWrite;
}  // namespace ZEPSandboxNotifications

// Delivers AfterAttributeModification(attribute) to the object's action
// face, as ZEPSandbox::HostChoices says, after a write that succeeded.
// Takes no lock while the face runs, so the face may call the client core.
void ZEPSandboxDeliverModification(ZEPPLMClientCoreEntityData* entity, char const* attribute);

inline void ZEPSandboxNotifyModification(ZEPPLMClientCoreEntityData* entity, char const* attribute) {
  if (ZEPSandboxNotifications::duringWrite.load(std::memory_order_relaxed))
    ZEPSandboxDeliverModification(entity, attribute);
}

// ---------------------------------------------------------------- events

// Logs an event on this thread's own list; allocates nothing once the thread
// has logged the same texts before.
void ZEPSandboxRecordEvent(std::string_view category, std::string_view objectType, std::string_view objectId,
                           int action);
std::vector<ZEPSandbox::Event> ZEPSandboxRecordedEvents();
std::size_t ZEPSandboxRecordedEventCount();
void ZEPSandboxClearEvents();

void ZEPSandboxForgetLateTypes();

// ---------------------------------------------------------------- reset

// Clears the client core's state on ZEPSandbox::Reset (called after every
// component is destroyed).
void ZEPSandboxResetClientCore();

#endif
