// The knowledge layer's base for instance extensions. It knows no types and
// stores nothing itself; it reads what the component's knowledge instance
// holds.

#include "ZEPKweInstanceExtensionAdapter.h"

#include "ZEPSandboxCall.h"
#include "ZEPSandboxKnowledge.h"
#include "ZEPSandboxObjects.h"

namespace {

// The label is looked up only while the journal is on; otherwise the call entry gets an empty
// string.
std::string LabelIfJournaled(ZEPBaseUnknown const* object) {
  return ZEPSandboxJournalOn() ? ZEPSandboxObjects::LabelOf(object) : std::string();
}

}  // namespace

ZEPKweInstanceExtensionAdapter::ZEPKweInstanceExtensionAdapter() = default;

ZEPKweInstanceExtensionAdapter::~ZEPKweInstanceExtensionAdapter() = default;

HRESULT ZEPKweInstanceExtensionAdapter::ListSupportedTypes(ZEPListValZEPIType_var&) const {
  return ZEPSandboxAnswer([&] {
    ZEPSandboxCall call("ZEPKweInstanceExtensionAdapter::ListSupportedTypes", LabelIfJournaled(this));
    if (call.Refused()) return call.Result();
    return call.Finish(E_NOTIMPL);
  });
}

HRESULT ZEPKweInstanceExtensionAdapter::SetValue(ZEPUnicodeString const& name, ZEPIValue_var const&) {
  return ZEPSandboxAnswer([&] {
    ZEPSandboxCall call("ZEPKweInstanceExtensionAdapter::SetValue", LabelIfJournaled(this), name.ConvertToChar());
    if (call.Refused()) return call.Result();
    return call.Finish(E_NOTIMPL);
  });
}

// Answers no code: out of memory, std::bad_alloc passes on with the
// reference it would have handed out given back.
ZEPIValue* ZEPKweInstanceExtensionAdapter::GetValue(ZEPUnicodeString const& name) {
  return ZEPSandboxAtomically([&]() -> ZEPIValue* {
    std::string const key = name.ConvertToChar();
    ZEPSandboxCall call("ZEPKweInstanceExtensionAdapter::GetValue", LabelIfJournaled(this), key);
    ZEPSandboxComponent const* component = ZEPSandboxObjects::ComponentOf(this);
    if (component == nullptr || component->detached) return nullptr;
    std::shared_ptr<ZEPSandboxKnowledge::InstanceData> data = ZEPSandboxKnowledge::InstanceDataOf(this);
    if (data == nullptr) return nullptr;
    ZEPSandboxKnowledge::Taken<ZEPIValue> value(data->Get(key));
    if (value.Get() != nullptr && ZEPSandboxJournalOn()) call.SetDetail(ZEPSandboxKnowledge::TextOf(value.Get()));
    return value.HandOut();
  });
}
