#ifndef ZEPSandboxExtensionClasses_h
#define ZEPSandboxExtensionClasses_h

// The classes behind ZEPSandboxCreateExtension; see ZEPSandboxExtensions.h
// for what each does.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPExtensionRecorder.h"
#include "ZEPPrdPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"

namespace ZEPSandboxExtensionsDetail {

class RecordingModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  explicit RecordingModelAttributes(Recorder recorder) : _recorder(recorder) {}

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

 private:
  Recorder _recorder;
};

class RefusingModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  RefusingModelAttributes(Recorder recorder, HRESULT refusal) : _recorder(recorder), _refusal(refusal) {}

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

  Recorder _recorder;
  HRESULT _refusal;
};

class RecordingProperties : public ZEPPrdPsiPLMPropertiesForApplicationAdaptor {
 public:
  explicit RecordingProperties(Recorder recorder) : _recorder(recorder) {}

  HRESULT SetNatureValue(ZEPIValue* nature) override;
  HRESULT SetDisciplineValue(ZEPIValue* discipline) override;
  HRESULT SetUsageValue(ZEPIValue* usage) override;
  HRESULT SetApplicativeParameters(ZEPIValue* discipline, ZEPIValue* usage, ZEPIValue* nature) override;

 private:
  Recorder _recorder;
};

class RefusingActions : public ZEPPrdPLMClientCoreInformSEOnActionAdaptor {
 public:
  RefusingActions(Recorder recorder, HRESULT refusal) : _recorder(recorder), _refusal(refusal) {}

  HRESULT BeforeDeleteInContext(short context) override;
  HRESULT CheckBeforeDeleteInContext(short context) override;
  HRESULT AfterAttributeModification(ZEPUnicodeString const& attributeName) override;

 private:
  HRESULT Refuse(std::string const& call);

  Recorder _recorder;
  HRESULT _refusal;
};

}  // namespace ZEPSandboxExtensionsDetail

#endif
