#ifndef ZEPSandboxExtensionClasses_h
#define ZEPSandboxExtensionClasses_h

// The sandbox's own derived extensions: small classes derived from the
// adaptor library's classes that record what reaches them or refuse it, so
// that a scenario shows which of an adaptor's virtual operations the library
// calls and what happens when a derived extension refuses. They are a module
// like any user's (libZEPSandboxExtensions.so), registered with
// ZEP_SANDBOX_EXTENSION and recording with RecordExtensionCall; zep-sandbox
// loads it after the library, before any other extension module.
//
//   RecordingModelAttributes  model attributes; records every typed setter
//                             call and does the library's work; its forced
//                             discipline (SetDiscipline) records and writes
//                             "V_discipline" as text through SetStringSva
//   RefusingModelAttributes   model attributes; every typed setter records
//                             and answers the refusal code, writing nothing
//   RecordingProperties       application properties; records each public
//                             setter and does the library's work
//   RefusingActions           action notifications; the library's own three
//                             (the two deletion-in-context checks and the
//                             attribute modification) record and answer the
//                             refusal code

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPExtensionTexts.h"
#include "ZEPPrdPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPSandboxExtension.h"

namespace ZEPSandboxExtensionsDetail {

class RecordingModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT SetStringSva(ZEPString const& name, ZEPUnicodeString const& value) override;
  HRESULT SetStringMva(ZEPString const& name, ZEPListValZEPUnicodeString const& values) override;
  HRESULT SetBooleanSva(ZEPString const& name, unsigned char value) override;
  HRESULT SetBooleanMva(ZEPString const& name, ZEPListValZEPBoolean const& values) override;
  HRESULT SetDoubleSva(ZEPString const& name, double value) override;
  HRESULT SetDoubleMva(ZEPString const& name, ZEPRawColldouble const& values) override;
  HRESULT SetIntegerSva(ZEPString const& name, int value) override;
  HRESULT SetIntegerMva(ZEPString const& name, ZEPRawCollint const& values) override;
  HRESULT SetDateSva(ZEPString const& name, ZEPTime const& value) override;
  HRESULT SetDateMva(ZEPString const& name, ZEPTime const& value, int position) override;
  HRESULT SetDiscipline(ZEPUnicodeString const& discipline) override;
};

class RefusingModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  explicit RefusingModelAttributes(ZEPSandbox::ExtensionSettings const& settings) : _refusal(settings.refusal) {}

  HRESULT SetStringSva(ZEPString const& name, ZEPUnicodeString const& value) override;
  HRESULT SetStringMva(ZEPString const& name, ZEPListValZEPUnicodeString const& values) override;
  HRESULT SetBooleanSva(ZEPString const& name, unsigned char value) override;
  HRESULT SetBooleanMva(ZEPString const& name, ZEPListValZEPBoolean const& values) override;
  HRESULT SetDoubleSva(ZEPString const& name, double value) override;
  HRESULT SetDoubleMva(ZEPString const& name, ZEPRawColldouble const& values) override;
  HRESULT SetIntegerSva(ZEPString const& name, int value) override;
  HRESULT SetIntegerMva(ZEPString const& name, ZEPRawCollint const& values) override;
  HRESULT SetDateSva(ZEPString const& name, ZEPTime const& value) override;
  HRESULT SetDateMva(ZEPString const& name, ZEPTime const& value, int position) override;

 private:
  HRESULT Refuse(std::string const& call);

  HRESULT _refusal;
};

class RecordingProperties : public ZEPPrdPsiPLMPropertiesForApplicationAdaptor {
 public:
  HRESULT SetNatureValue(ZEPIValue* nature) override;
  HRESULT SetDisciplineValue(ZEPIValue* discipline) override;
  HRESULT SetUsageValue(ZEPIValue* usage) override;
  HRESULT SetApplicativeParameters(ZEPIValue* discipline, ZEPIValue* usage, ZEPIValue* nature) override;
};

class RefusingActions : public ZEPPrdPLMClientCoreInformSEOnActionAdaptor {
 public:
  explicit RefusingActions(ZEPSandbox::ExtensionSettings const& settings) : _refusal(settings.refusal) {}

  HRESULT BeforeDeleteInContext(short context) override;
  HRESULT CheckBeforeDeleteInContext(short context) override;
  HRESULT AfterAttributeModification(ZEPUnicodeString const& attributeName) override;

 private:
  HRESULT Refuse(std::string const& call);

  HRESULT _refusal;
};

}  // namespace ZEPSandboxExtensionsDetail

#endif
