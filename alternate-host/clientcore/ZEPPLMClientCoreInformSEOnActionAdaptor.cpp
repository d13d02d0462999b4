/*
 * Gives the default answers to the notifications about an object's life, and delivers the one for
 * a changed attribute. The defaults ignore their arguments and accept, except for the two about
 * deletion in context, which answer E_NOTIMPL until a derived class overrides them.
 * NotifyModification is called after a write has succeeded and the host lock is free; it looks the
 * extension up on the object and calls it.
 */
#include "ZEPPLMClientCoreInformSEOnActionAdaptor.h"

#include "../object/ZEPAltComponent.h"
#include "ZEPAltClientCore.h"

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeDelete() {
  return S_OK;
}

// E_NOTIMPL is a failure code, so an extension that means to accept deletion in context must
// override this method and CheckBeforeDeleteInContext.
HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeDeleteInContext(short) {
  return E_NOTIMPL;
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::CheckBeforeDeleteInContext(short) {
  return E_NOTIMPL;
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeSynchronize(ZEPUnicodeString const&, int) {
  return S_OK;
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeSynchronize(ZEPUnicodeString const&) {
  return S_OK;
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeBreak(ZEPUnicodeString const&, int) {
  return S_OK;
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeBreak(ZEPUnicodeString const&) {
  return S_OK;
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::AfterAttributeModification(ZEPUnicodeString const&) {
  return S_OK;
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::AfterDuplicate(ZEPIPLMClientCoreSpecializedEntity const*) const {
  return S_OK;
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::AfterReplace(ZEPIPLMClientCoreSpecializedEntity const*) const {
  return S_OK;
}

HRESULT ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeReplace() const {
  return S_OK;
}

// The object is asked for the face as any caller would find it; its answer
// is not looked at.
void ZEPAlternateHostInternal::NotifyModification(ZEPPLMClientCoreEntityData* entity, ZEPString const& name) {
  ZEPBaseUnknown* holder = nullptr;
  void* face = entity->Find(IID_ZEPPLMClientCoreInformSEOnActionAdaptor, holder);
  // An object without the extension is normal; there is simply nobody to tell.
  if (face == nullptr) return;
  // Keeps the face's holder alive through the call, even if the handler gives up other references
  // to it.
  holder->AddRef();
  // A cast from void checks nothing: it is right only because the face was looked up under this
  // very class's identifier.
  static_cast<ZEPPLMClientCoreInformSEOnActionAdaptor*>(face)->AfterAttributeModification(
      ZEPUnicodeString(name.CastToCharPtr()));
  holder->Release();
}
