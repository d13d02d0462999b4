#ifndef ZEPCheckedNatureProperties_h
#define ZEPCheckedNatureProperties_h

#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"

// The application properties of a module whose parts always have a nature:
// a nature whose text is empty is refused with E_INVALIDARG before anything
// is written. Every other nature, and the discipline and usage, are set by
// the product modeler. SetApplicativeParameters reaches this setter through
// the virtual table, so it refuses an empty nature there too (as a failed
// nature: E_FAIL, the discipline and usage already set).
class ZEPCheckedNatureProperties : public ZEPPrdPsiPLMPropertiesForApplicationAdaptor {
 public:
  HRESULT SetNatureValue(ZEPIValue* nature) override;
};

#endif
