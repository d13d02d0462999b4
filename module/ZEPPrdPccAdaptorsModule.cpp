// The module's load-time objects. They live in this one translation unit so
// that the order of their definitions is the order of their creation at load;
// the platform's exit list destroys them in the reverse order at unload.
// Nothing else of the module runs at load.

#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPPLMClientCoreKeyRegistration.h"
#include "ZEPPrdPccAdaptorsMarker.h"
#include "ZEPPrdPccAdaptors_internal.h"
#include "ZEPPsiPrdModelerKeyRegistration.h"
#include "ZEPTraMode.h"
#include "ZEPTrace.h"
#include "ZEPUnicodeString.h"

namespace {

ZEPTrace ZEPPsiOnPCCTrace("ZEPPsiOnPCCTrace",
                          "Traces for proto ProductStructure (PLMsessionServices) on PLMCore2 meta modeler",
                          ZEPTraModeOff, "STDERR", 1024);

}  // namespace

ZEPUnicodeString const ZEPPsiPCCServicesGetBaseEntityName("ZEPPsiPCCServices::GetBaseEntity");

ZEPUnicodeString ZEPPsiPrdModelerKeyRegistration::PrdModelerKey = ZEPPLMClientCoreKeyCreation();

namespace {

// Reads PrdModelerKey, so it must come after it. The modeler name is a
// temporary, gone as soon as the registration is built.
ZEPPLMClientCoreKeyRegistration PrdModelerKeyRegistration(ZEPUnicodeString("PRODUCT"),
                                                          ZEPPsiPrdModelerKeyRegistration::PrdModelerKey);

}  // namespace

ZEPPsiPrdModelerKeyRegistration& ZEPPsiPrdModelerKeyRegistration::operator=(ZEPPsiPrdModelerKeyRegistration const&) {
  return *this;
}

ZEPPsiPrdModelerKeyRegistration& ZEPPsiPrdModelerKeyRegistration::operator=(ZEPPsiPrdModelerKeyRegistration&&) {
  return *this;
}

extern "C" int TARVEK_MOZ2_INTERNAL_ZEPPrdPccAdaptors() {
  return 1;
}
