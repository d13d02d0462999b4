#ifndef ZEPFaultyExtensions_h
#define ZEPFaultyExtensions_h

// Extension classes as an adversarial module developer writes them, one for
// each way of misusing the host that the sandbox must never pass: the kit's
// suite links them, and the extension module registers them for
// zep-sandbox. Each derives from the model attributes and does the library's
// work before its fault, so that only the fault can fail it.

#include "ZEPCkeGlobalFunctions.h"
#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPIParmDictionary.h"
#include "ZEPIValue.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPSandboxExtension.h"
#include "ZEPString.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

// Writes, then asks its object for the specialized entity and releases it
// twice: the second Release gives up the reference the component holds.
class ZEPOverReleasingModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT SetIntegerSva(ZEPString const& name, int value) override {
    HRESULT const hr = ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerSva(name, value);
    void* face = nullptr;
    if (SUCCEEDED(QueryInterface(IID_ZEPIPLMClientCoreSpecializedEntity, &face)) && face != nullptr) {
      auto* entity = static_cast<ZEPIPLMClientCoreSpecializedEntity*>(face);
      entity->Release();
      entity->Release();
    }
    return hr;
  }
};

// Dispatches, then releases the value it was handed: the caller's reference,
// so that the value is destroyed while its caller still holds it.
class ZEPValueReleasingModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT InitialSetValue(ZEPString const& name, ZEPIValue* value) override {
    HRESULT const hr = ZEPEPsiModelAttributesPsiAdaptor2::InitialSetValue(name, value);
    if (value != nullptr) value->Release();
    return hr;
  }
};

// Dispatches, then takes a reference on the parameter dictionary of its own
// and keeps it for good.
class ZEPDictionaryKeepingModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT InitialSetValue(ZEPString const& name, ZEPIValue* value) override {
    HRESULT const hr = ZEPEPsiModelAttributesPsiAdaptor2::InitialSetValue(name, value);
    static_cast<void>(ZEPCkeGlobalFunctions::GetParmDictionary().Detach());
    return hr;
  }
};

// Records that it was made, in its constructor, before the sandbox has
// attached it to its object.
class ZEPRecordingWhenMadeModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  ZEPRecordingWhenMadeModelAttributes() { ZEPSandbox::RecordExtensionCall(this, "made"); }
};

// Throws from its constructor, before the sandbox could attach it to its
// object.
class ZEPThrowingWhenMadeModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  ZEPThrowingWhenMadeModelAttributes() { throw std::runtime_error("no gauge fitted"); }
};

// Writes, then throws a std::exception instead of answering: called by a
// step directly, or by the library's own InitialSetValue on its way to the
// typed setter.
class ZEPThrowingModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT SetIntegerSva(ZEPString const& name, int value) override {
    HRESULT const hr = ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerSva(name, value);
    if (FAILED(hr)) return hr;
    throw std::runtime_error("the count " + std::to_string(value) + " is refused");
  }
};

// Throws what is no std::exception.
class ZEPThrowingIntModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT SetIntegerSva(ZEPString const&, int) override { throw 42; }
};

// Ends the process with abort() in its setter.
class ZEPAbortingModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT SetIntegerSva(ZEPString const&, int) override { std::abort(); }
};

// Writes through a null pointer in its setter, one the compiler cannot see
// is null, so that the write is made and faults; unchecked by a sanitizer
// build, which would end the process its own way first.
inline int* volatile zepNowhere = nullptr;
class ZEPNullWritingModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  __attribute__((no_sanitize("null"))) HRESULT SetIntegerSva(ZEPString const&, int value) override {
    *zepNowhere = value;
    return S_OK;
  }
};

// What a hand-written registration of a model-attributes class makes by
// mistake: the application properties, whose operations sit elsewhere in
// its virtual table.
inline ZEPBaseUnknown* ZEPMakeMisregisteredModelAttributes(ZEPSandbox::ExtensionSettings const&) {
  return new ZEPPrdPsiPLMPropertiesForApplicationAdaptor();
}

inline ZEPSandbox::ExtensionClass ZEPMisregisteredModelAttributes() {
  return ZEPSandbox::ExtensionClass{"ZEPMisregisteredModelAttributes", "ZEPEPsiModelAttributesPsiAdaptor2",
                                    &ZEPMakeMisregisteredModelAttributes};
}

#endif
