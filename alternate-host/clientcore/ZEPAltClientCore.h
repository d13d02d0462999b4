#ifndef ZEPAltClientCore_h
#define ZEPAltClientCore_h

// The client core's inside: issued keys and their bindings, the entity
// behind a specialized-entity pointer, and the notification of a write.

#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPString.h"

#include <string>

struct ZEPPLMClientCoreEntityData;

// One issued key. Never destroyed: managers keep a pointer to it for as long
// as they live, and a key outlives its registration.
struct ZEPPLMClientCoreKeyData {
  enum class State { Issued, Bound, Dead };
  std::string text;
  State state = State::Issued;
  std::string modeler;  // while bound
  long long registration = 0;
};

namespace ZEPAlternateHostInternal {

// Under the host lock. Null for a text that is no issued key.
ZEPPLMClientCoreKeyData const* FindKey(std::string const& text);
// Under the host lock: the key is bound to the entity's modeler now.
bool KeyOpens(ZEPPLMClientCoreKeyData const* key, ZEPPLMClientCoreEntityData const* entity);

// The entity of an object that has the client-core face; null otherwise.
ZEPPLMClientCoreEntityData* EntityOf(ZEPBaseUnknown const* entity);

// Tells the object's action-notification extension, if it has one, that the
// attribute changed. Not under the host lock; the entity must be held.
void NotifyModification(ZEPPLMClientCoreEntityData* entity, ZEPString const& name);

// For the setup's Reset.
void ForgetEvents();
void ForgetLateTypes();

}  // namespace ZEPAlternateHostInternal

#endif
