#ifndef ZEPPsiPrdModelerKeyRegistration_h
#define ZEPPsiPrdModelerKeyRegistration_h

#include "ZEPPrdPccAdaptorsExport.h"
#include "ZEPUnicodeString.h"

// Holds the product modeler's client-core key, issued when the library is
// loaded and registered for the modeler "PRODUCT" until it is unloaded.
// Every attribute manager, base-entity request and discipline call of the
// product modeler presents it.
class ZEP_PRD_API ZEPPsiPrdModelerKeyRegistration {
 public:
  // Nothing to assign: the class has no instance data.
  ZEPPsiPrdModelerKeyRegistration& operator=(ZEPPsiPrdModelerKeyRegistration const& other);
  ZEPPsiPrdModelerKeyRegistration& operator=(ZEPPsiPrdModelerKeyRegistration&& other);

  static ZEPUnicodeString PrdModelerKey;
};

#endif
