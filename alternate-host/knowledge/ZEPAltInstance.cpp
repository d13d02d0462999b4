// The knowledge-instance face of a product object, and the base adapter of
// the extensions that make an object a knowledge instance.

#include "../object/ZEPAltComponent.h"
#include "../object/ZEPAltObject.h"
#include "ZEPIInstance.h"
#include "ZEPIList.h"
#include "ZEPKweInstanceExtensionAdapter.h"

namespace ZEPAlternateHostInternal {

namespace {

// The values live with the component; a value it replaces is let go once
// the lock is given up, since its destructor may be a module's.
class InstanceFace : public ZEPIInstance {
 public:
  HRESULT SetNamedValue(ZEPUnicodeString const& name, ZEPIValue_var const& value) override {
    if (name.GetLengthInChar() == 0 || !value) return E_INVALIDARG;
    ZEPIValue_var held(value);
    {
      std::lock_guard<std::mutex> guard(HostLock());
      held.Swap(ComponentOf(this)->namedValues[name.ConvertToChar()]);
    }
    return S_OK;
  }

  HRESULT SetNamedListValue(ZEPUnicodeString const& name, ZEPIValue_var const& value) override {
    if (!value) return E_INVALIDARG;
    ZEPBaseUnknown* holder = nullptr;
    if (FindFace(value.Get(), IID_ZEPIList, holder) == nullptr) return E_INVALIDARG;
    return SetNamedValue(name, value);
  }

  ZEPIValue* GetNamedValue(ZEPUnicodeString const& name) const override {
    std::lock_guard<std::mutex> guard(HostLock());
    auto const& named = ComponentOf(this)->namedValues;
    auto const found = named.find(name.ConvertToChar());
    if (found == named.end()) return nullptr;
    found->second->AddRef();
    return found->second.Get();
  }
};

}  // namespace

ZEPBaseUnknown* NewInstanceFace() {
  return new InstanceFace();
}

}  // namespace ZEPAlternateHostInternal

ZEPKweInstanceExtensionAdapter::ZEPKweInstanceExtensionAdapter() = default;

ZEPKweInstanceExtensionAdapter::~ZEPKweInstanceExtensionAdapter() = default;

HRESULT ZEPKweInstanceExtensionAdapter::ListSupportedTypes(ZEPListValZEPIType_var&) const {
  return E_NOTIMPL;
}

HRESULT ZEPKweInstanceExtensionAdapter::SetValue(ZEPUnicodeString const&, ZEPIValue_var const&) {
  return E_NOTIMPL;
}

ZEPIValue* ZEPKweInstanceExtensionAdapter::GetValue(ZEPUnicodeString const& name) {
  ZEPIInstance_var instance(this);
  if (!instance) return nullptr;
  return instance->GetNamedValue(name);
}
