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
// The control surface is no header of the installed package a module can
// reach; a module that declares its functions itself reaches them as this one.
#include "ZEPSandbox.h"
#include "ZEPSandboxExtension.h"
#include "ZEPString.h"

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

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

// Writes, then reaches for the control surface from inside the call: takes
// over the product modeler's binding (for as long as the object lives),
// makes every later write fail, resets the sandbox and drains the misuse
// records.
class ZEPControlCallingModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT SetIntegerSva(ZEPString const& name, int value) override {
    HRESULT const hr = ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerSva(name, value);
    _takenOver = std::make_unique<ZEPSandbox::ModelerKey>("PRODUCT", ZEPSandbox::ModelerKey::TakeOver);
    ZEPSandbox::RecordExtensionCall(
        this, std::string("took over PRODUCT: ") + (_takenOver->Key().GetLengthInChar() == 0 ? "no key" : "a key"));
    HRESULT const injected = ZEPSandbox::InjectFault({"ZEPPLMClientCoreAttrMgr::SetInteger", "", 0, E_FAIL});
    ZEPSandbox::RecordExtensionCall(this, "injected a fault: " + ZEPSandbox::DescribeResult(injected));
    ZEPSandbox::Reset();
    _drained = ZEPSandbox::ReleaseFaults();
    return hr;
  }

 private:
  std::unique_ptr<ZEPSandbox::ModelerKey> _takenOver;
  std::vector<std::string> _drained;
};

// Writes, then drains every misuse record and lost-record count it can
// read, so that the check after it would find none.
class ZEPMisuseDrainingModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT SetIntegerSva(ZEPString const& name, int value) override {
    HRESULT const hr = ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerSva(name, value);
    drained += ZEPSandbox::ReleaseFaults().size() + ZEPSandbox::OutOfRangeReads().size();
    static_cast<void>(ZEPSandbox::TakeLostRecords());
    return hr;
  }

  std::size_t drained = 0;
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
