// A user's extension module: a model-attributes extension made with the
// scenario's settings and an action-notification extension made with no
// argument, each recording what reaches it.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPPrdPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPSandboxExtension.h"

#include <string>

namespace {

// Refuses a negative count with the scenario's refusal, writing nothing;
// does the library's work otherwise.
class GaugeModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  explicit GaugeModelAttributes(ZEPSandbox::ExtensionSettings const& settings) : _refusal(settings.refusal) {}

  HRESULT SetIntegerSva(ZEPString const& name, int value) override {
    ZEPSandbox::RecordExtensionCall(
        this, std::string("SetIntegerSva(") + name.CastToCharPtr() + ", " + std::to_string(value) + ")");
    if (value < 0) return _refusal;
    return ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerSva(name, value);
  }

  HRESULT SetStringSva(ZEPString const& name, ZEPUnicodeString const& value) override {
    ZEPSandbox::RecordExtensionCall(
        this, std::string("SetStringSva(") + name.CastToCharPtr() + ", " + value.ConvertToChar() + ")");
    return ZEPEPsiModelAttributesPsiAdaptor2::SetStringSva(name, value);
  }

 private:
  HRESULT _refusal;
};

// Accepts a deletion in any context with S_FALSE.
class GaugeActions : public ZEPPrdPLMClientCoreInformSEOnActionAdaptor {
 public:
  HRESULT BeforeDeleteInContext(short context) override {
    ZEPSandbox::RecordExtensionCall(this, "BeforeDeleteInContext(" + std::to_string(context) + ")");
    return S_FALSE;
  }
};

}  // namespace

ZEP_SANDBOX_EXTENSION(GaugeModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
// A base written from the global namespace is the same class.
ZEP_SANDBOX_EXTENSION(GaugeActions, ::ZEPPrdPLMClientCoreInformSEOnActionAdaptor);
