#ifndef ZEPQuantityModelAttributes_h
#define ZEPQuantityModelAttributes_h

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"

// The model attributes of a module whose quantities are never negative: an
// integer below zero is written as zero. Everything else is the product
// modeler's behaviour, and the product modeler's knowledge dispatch
// (InitialSetValue) reaches this setter through the virtual table.
class ZEPQuantityModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT SetIntegerSva(ZEPString const& name, int value) override;
};

#endif
