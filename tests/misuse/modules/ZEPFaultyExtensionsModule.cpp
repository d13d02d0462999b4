// The faulty extension classes as a module developer's extension module
// registers them for zep-sandbox; the misregistered one by hand, as the
// registration line never would.

#include "../ZEPFaultyExtensions.h"

#include "ZEPSandboxExtension.h"

ZEP_SANDBOX_EXTENSION(ZEPOverReleasingModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
ZEP_SANDBOX_EXTENSION(ZEPValueReleasingModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
ZEP_SANDBOX_EXTENSION(ZEPDictionaryKeepingModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
ZEP_SANDBOX_EXTENSION(ZEPRecordingWhenMadeModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
ZEP_SANDBOX_EXTENSION(ZEPThrowingWhenMadeModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
ZEP_SANDBOX_EXTENSION(ZEPThrowingModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
ZEP_SANDBOX_EXTENSION(ZEPThrowingIntModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
ZEP_SANDBOX_EXTENSION(ZEPAbortingModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
ZEP_SANDBOX_EXTENSION(ZEPNullWritingModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
ZEP_SANDBOX_EXTENSION(ZEPControlCallingModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
ZEP_SANDBOX_EXTENSION(ZEPMisuseDrainingModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)

namespace {

class HandWrittenRegistration {
 public:
  HandWrittenRegistration() : _registration(ZEPMisregisteredModelAttributes()) {
    ZEPSandbox::RegisterExtensionClass(&_registration);
  }
  ~HandWrittenRegistration() { ZEPSandbox::WithdrawExtensionClass(&_registration); }

 private:
  ZEPSandbox::ExtensionClass const _registration;
};

HandWrittenRegistration const handWritten;

}  // namespace
