#include "ZEPPLMCommonPrivateEventServices.h"
#include "ZEPSandboxCall.h"
#include "ZEPSandboxClientCore.h"
#include "ZEPSandboxKeyLabels.h"
#include "ZEPSandboxObjects.h"

#include <string>
#include <utility>

namespace {

// Relies on the enumerators running without gaps from Create to ModifyAttribute; an action added
// outside that range would be refused.
bool KnownAction(ZEPPLMModelerEventActionType action) {
  return action >= ZEPPLMModelerEventCreate && action <= ZEPPLMModelerEventModifyAttribute;
}

}  // namespace

ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices(ZEPString category)
    : _category(std::move(category)) {
  // Reads the member, since the parameter has been moved from.
  ZEPSandboxCall call("ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices", std::string(),
                      _category.CastToCharPtr());
}

ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices() {
  ZEPSandboxJournalOrCount([&] {
    ZEPSandboxCall call("ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices", std::string(),
                        _category.CastToCharPtr());
  });
}

// The object is named from the host's own record of it (its state), not
// through its IsA, so that logging adds no call of the object to the journal.
HRESULT ZEPPLMCommonPrivateEventServices::LogPLMEvent(ZEPBaseUnknown* object, ZEPPLMModelerEventActionType action) {
  return ZEPSandboxAnswer([&] {
    ZEPBaseUnknownState const* state = object == nullptr ? nullptr : ZEPSandboxObjects::StateOf(object);
    std::string label = state != nullptr ? state->label : object != nullptr ? ZEPSandboxObjects::LabelOf(object) : "";
    ZEPSandboxCall call("ZEPPLMCommonPrivateEventServices::LogPLMEvent", label, _category.CastToCharPtr(),
                        std::to_string(static_cast<int>(action)));
    if (call.Refused()) return call.Result();
    if (object == nullptr || _category.GetLengthInChar() < 1 || !KnownAction(action)) return call.Finish(E_INVALIDARG);
    std::string const category = ZEPSandboxHideKeys(_category.CastToCharPtr());
    std::string const type = state != nullptr ? state->isA : std::string("ZEPBaseUnknown");
    ZEPSandboxRecordEvent(category, type, label, static_cast<int>(action));
    return call.Finish(S_OK);
  });
}
