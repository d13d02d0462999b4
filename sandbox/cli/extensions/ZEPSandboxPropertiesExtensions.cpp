#include "ZEPSandbox.h"
#include "ZEPSandboxExtensionClasses.h"

namespace ZEPSandboxExtensionsDetail {

namespace {

// A value by its sandbox label: naming it must not call the value, or the
// record would show up among the host calls it describes.
std::string ValueText(ZEPIValue const* value) {
  return value != nullptr ? ZEPSandbox::LabelOf(value) : "null";
}

}  // namespace

HRESULT RecordingProperties::SetNatureValue(ZEPIValue* nature) {
  ZEPSandbox::RecordExtensionCall(this, "SetNatureValue(" + ValueText(nature) + ")");
  return ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetNatureValue(nature);
}

HRESULT RecordingProperties::SetDisciplineValue(ZEPIValue* discipline) {
  ZEPSandbox::RecordExtensionCall(this, "SetDisciplineValue(" + ValueText(discipline) + ")");
  return ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetDisciplineValue(discipline);
}

HRESULT RecordingProperties::SetUsageValue(ZEPIValue* usage) {
  ZEPSandbox::RecordExtensionCall(this, "SetUsageValue(" + ValueText(usage) + ")");
  return ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetUsageValue(usage);
}

HRESULT RecordingProperties::SetApplicativeParameters(ZEPIValue* discipline, ZEPIValue* usage, ZEPIValue* nature) {
  ZEPSandbox::RecordExtensionCall(this, "SetApplicativeParameters(" + ValueText(discipline) + ", " + ValueText(usage) +
                                            ", " + ValueText(nature) + ")");
  return ZEPPrdPsiPLMPropertiesForApplicationAdaptor::SetApplicativeParameters(discipline, usage, nature);
}

}  // namespace ZEPSandboxExtensionsDetail
