// The client core's notification of an attribute modification during the
// write that made it, when the host choices ask for it.

#include "ZEPBaseUnknownAccess.h"
#include "ZEPPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPSandboxCall.h"
#include "ZEPSandboxClientCore.h"
#include "ZEPSandboxObjects.h"
#include "ZEPSandboxRecording.h"

namespace ZEPSandboxNotifications {

std::atomic<bool> duringWrite{false};

}  // namespace ZEPSandboxNotifications

namespace {

char const kNotification[] = "ZEPPLMClientCoreInformSEOnActionAdaptor::AfterAttributeModification";

// Whether this thread is inside a delivery: a write that the face makes
// then notifies no one, so a face that writes cannot recurse without end.
thread_local bool delivering = false;

// The face's reference and the thread's mark, given back however the face
// returns.
class Delivery {
 public:
  explicit Delivery(ZEPBaseUnknown* owner) : _owner(owner) { delivering = true; }
  ~Delivery() {
    delivering = false;
    ZEPBaseUnknownAccess::ReleaseReference(_owner);
  }
  Delivery(Delivery const&) = delete;
  Delivery& operator=(Delivery const&) = delete;

 private:
  ZEPBaseUnknown* _owner;
};

}  // namespace

namespace {

void Deliver(ZEPPLMClientCoreEntityData* entity, char const* attribute) {
  ZEPSandboxComponent* component = nullptr;
  {
    std::lock_guard<std::mutex> lock(entity->mutex);
    if (!entity->GoneLocked()) component = entity->component;
  }
  // Components go only through the control surface, never while a module is
  // writing to them, so the component outlives the lock.
  if (component == nullptr) return;
  void* face = nullptr;
  ZEPBaseUnknown* owner = ZEPSandboxObjects::TakeFace(*component, IID_ZEPPLMClientCoreInformSEOnActionAdaptor, face);
  if (owner == nullptr) return;
  Delivery delivery(owner);
  long entry = -1;
  if (ZEPSandboxJournalOn()) {
    entry = ZEPSandboxRecording::Append(
        ZEPSandbox::JournalEntry{kNotification, ZEPSandboxObjects::LabelOf(owner), attribute, "notification", {}});
  }
  HRESULT const answer = static_cast<ZEPPLMClientCoreInformSEOnActionAdaptor*>(face)->AfterAttributeModification(
      ZEPUnicodeString(attribute));
  if (entry >= 0) ZEPSandboxRecording::SetResult(entry, answer);
}

}  // namespace

// The write has been made and answers success whatever the delivery does, so
// a delivery out of memory is taken back and counted as lost, never passed on.
void ZEPSandboxDeliverModification(ZEPPLMClientCoreEntityData* entity, char const* attribute) {
  if (delivering || entity == nullptr) return;
  ZEPSandboxJournalMark const mark;
  try {
    Deliver(entity, attribute);
  } catch (std::bad_alloc const&) {
    mark.Undo();
    ZEPSandboxRecording::CountLost(ZEPSandboxRecording::Lost::Notification);
  }
}
