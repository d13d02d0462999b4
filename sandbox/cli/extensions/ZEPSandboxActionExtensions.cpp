/*
 * Each notification renders its argument as text and passes it to Refuse, which records the call
 * against this object and returns the code given at construction. The base adaptor's versions are
 * not called from here.
 */
#include "ZEPSandboxExtensionClasses.h"

namespace ZEPSandboxExtensionsDetail {

HRESULT RefusingActions::Refuse(std::string const& call) {
  ZEPSandbox::RecordExtensionCall(this, call);
  return _refusal;
}

HRESULT RefusingActions::BeforeDeleteInContext(short context) {
  return Refuse("BeforeDeleteInContext(" + std::to_string(context) + ")");
}

HRESULT RefusingActions::CheckBeforeDeleteInContext(short context) {
  return Refuse("CheckBeforeDeleteInContext(" + std::to_string(context) + ")");
}

HRESULT RefusingActions::AfterAttributeModification(ZEPUnicodeString const& attributeName) {
  return Refuse("AfterAttributeModification(" + QuotedText(attributeName) + ")");
}

}  // namespace ZEPSandboxExtensionsDetail
