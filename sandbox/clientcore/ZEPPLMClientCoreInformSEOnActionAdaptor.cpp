// The client core's answers to its own notifications. Each is journaled and
// faultable, so a test can see that a derived adaptor left a notification to
// this base, and make the base refuse.

#include "ZEPPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPSandboxCall.h"
#include "ZEPSandboxObjects.h"

#include <string>

namespace {

// `argument` makes the journal's argument, inside the answer: building it may
// run out of memory too.
template <class Argument>
HRESULT Answer(char const* operation, ZEPBaseUnknown const* adaptor, Argument argument, HRESULT answer) {
  return ZEPSandboxAnswer([&] {
    ZEPSandboxCall call(operation, ZEPSandboxObjects::LabelOf(adaptor), argument());
    if (call.Refused()) return call.Result();
    return call.Finish(answer);
  });
}

// A null entity is journaled as the word null, which keeps it apart from a notification without an
// argument, whose text is empty.
std::string LabelOrNull(ZEPIPLMClientCoreSpecializedEntity const* entity) {
  return entity == nullptr ? std::string("null") : ZEPSandboxObjects::LabelOf(entity);
}

}  // namespace

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeDelete() {
  return Answer(
      "ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeDelete", this, [] { return std::string(); }, S_OK);
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeDeleteInContext(short context) {
  return Answer(
      "ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeDeleteInContext", this, [&] { return std::to_string(context); },
      E_NOTIMPL);
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::CheckBeforeDeleteInContext(short context) {
  return Answer(
      "ZEPPLMClientCoreInformSEOnActionAdaptor::CheckBeforeDeleteInContext", this,
      [&] { return std::to_string(context); }, E_NOTIMPL);
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeSynchronize(ZEPUnicodeString const& repository, int mode) {
  return Answer(
      "ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeSynchronize", this,
      [&] { return std::string(repository.ConvertToChar()) + " " + std::to_string(mode); }, S_OK);
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeSynchronize(ZEPUnicodeString const& repository) {
  return Answer(
      "ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeSynchronize", this,
      [&] { return std::string(repository.ConvertToChar()); }, S_OK);
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeBreak(ZEPUnicodeString const& link, int mode) {
  return Answer(
      "ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeBreak", this,
      [&] { return std::string(link.ConvertToChar()) + " " + std::to_string(mode); }, S_OK);
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeBreak(ZEPUnicodeString const& link) {
  return Answer(
      "ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeBreak", this, [&] { return std::string(link.ConvertToChar()); },
      S_OK);
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::AfterAttributeModification(ZEPUnicodeString const& attributeName) {
  return Answer(
      "ZEPPLMClientCoreInformSEOnActionAdaptor::AfterAttributeModification", this,
      [&] { return std::string(attributeName.ConvertToChar()); }, S_OK);
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::AfterDuplicate(
    ZEPIPLMClientCoreSpecializedEntity const* original) const {
  return Answer(
      "ZEPPLMClientCoreInformSEOnActionAdaptor::AfterDuplicate", this, [&] { return LabelOrNull(original); }, S_OK);
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::AfterReplace(
    ZEPIPLMClientCoreSpecializedEntity const* replaced) const {
  return Answer(
      "ZEPPLMClientCoreInformSEOnActionAdaptor::AfterReplace", this, [&] { return LabelOrNull(replaced); }, S_OK);
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeReplace() const {
  return Answer(
      "ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeReplace", this, [] { return std::string(); }, S_OK);
}
