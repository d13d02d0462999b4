#include "ZEPPLMCommonPrivateEventServices.h"
#include "ZEPSandboxCall.h"
#include "ZEPSandboxClientCore.h"
#include "ZEPSandboxKeyLabels.h"
#include "ZEPSandboxObjects.h"

#include <string>
#include <string_view>
#include <utility>

namespace {

bool KnownAction(ZEPPLMModelerEventActionType action) {
  return action >= ZEPPLMModelerEventCreate && action <= ZEPPLMModelerEventModifyAttribute;
}

// A call's argument is looked at only while calls are observed: the copy of
// a long category is not made for nothing.
std::string Argument(ZEPString const& category) {
  return ZEPSandboxCallsObserved() ? std::string(category.CastToCharPtr()) : std::string();
}

}  // namespace

ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices(ZEPString category)
    : _category(std::move(category)) {
  ZEPSandboxCall call("ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices", std::string(),
                      Argument(_category));
}

ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices() {
  ZEPSandboxJournalOrCount([&] {
    ZEPSandboxCall call("ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices", std::string(),
                        Argument(_category));
  });
}

// The object is named from the host's own record of it (its state), not
// through its IsA, so that logging adds no call of the object to the journal.
// Unobserved, an event whose texts the thread has logged before allocates
// nothing: the texts go to the event log as views of the object's state.
HRESULT ZEPPLMCommonPrivateEventServices::LogPLMEvent(ZEPBaseUnknown* object, ZEPPLMModelerEventActionType action) {
  return ZEPSandboxAnswer([&] {
    ZEPBaseUnknownState const* state = object == nullptr ? nullptr : ZEPSandboxObjects::StateOf(object);
    std::string unnamed;  // the label of an object without a state
    if (state == nullptr && object != nullptr) unnamed = ZEPSandboxObjects::LabelOf(object);
    std::string const& label = state != nullptr ? state->label : unnamed;
    ZEPSandboxCall call("ZEPPLMCommonPrivateEventServices::LogPLMEvent", label, Argument(_category),
                        ZEPSandboxCallsObserved() ? std::to_string(static_cast<int>(action)) : std::string());
    if (call.Refused()) return call.Result();
    if (object == nullptr || _category.GetLengthInChar() < 1 || !KnownAction(action)) return call.Finish(E_INVALIDARG);
    std::string hidden;
    std::string_view const category = ZEPSandboxHideKeysOf(_category.CastToCharPtr(), hidden);
    ZEPSandboxRecordEvent(category, state != nullptr ? std::string_view(state->isA) : "ZEPBaseUnknown", label,
                          static_cast<int>(action));
    return call.Finish(S_OK);
  });
}
