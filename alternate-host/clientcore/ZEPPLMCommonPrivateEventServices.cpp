#include "ZEPPLMCommonPrivateEventServices.h"

#include "../object/ZEPAltComponent.h"
#include "../object/ZEPAltHostControl.h"
#include "../object/ZEPAltObject.h"
#include "ZEPAltClientCore.h"

#include <utility>

namespace ZEPAlternateHostInternal {

namespace {

// Under the host lock.
std::vector<EventRecord>& Log() {
  static auto* log = new std::vector<EventRecord>();
  return *log;
}

}  // namespace

std::vector<EventRecord> Events() {
  std::lock_guard<std::mutex> guard(HostLock());
  return Log();
}

void ForgetEvents() {
  std::lock_guard<std::mutex> guard(HostLock());
  Log().clear();
}

}  // namespace ZEPAlternateHostInternal

ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices(ZEPString category)
    : _category(std::move(category)) {}

ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices() = default;

HRESULT ZEPPLMCommonPrivateEventServices::LogPLMEvent(ZEPBaseUnknown* object, ZEPPLMModelerEventActionType action) {
  if (object == nullptr || _category.GetLengthInChar() == 0) return E_INVALIDARG;
  if (action < ZEPPLMModelerEventCreate || action > ZEPPLMModelerEventModifyAttribute) return E_INVALIDARG;
  ZEPAlternateHostInternal::EventRecord record;
  record.category.assign(_category.CastToCharPtr(), static_cast<std::size_t>(_category.GetLengthInChar()));
  record.object = object;
  record.objectType = object->IsA();
  ZEPPLMClientCoreEntityData const* component = ZEPAlternateHostInternal::ComponentOf(object);
  if (component != nullptr) record.identity = component->identifier;
  record.action = action;
  std::lock_guard<std::mutex> guard(ZEPAlternateHostInternal::HostLock());
  ZEPAlternateHostInternal::Log().push_back(std::move(record));
  return S_OK;
}
