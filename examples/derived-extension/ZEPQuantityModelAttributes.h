#ifndef ZEPQuantityModelAttributes_h
#define ZEPQuantityModelAttributes_h

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"

// The model attributes of a module whose quantities are never negative: an
// integer below zero is written as zero. Everything else is the product
// modeler's behaviour, and the product modeler's knowledge dispatch reaches
// this setter through the virtual table.
class ZEPQuantityModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT SetIntegerSva(ZEPString const& name, int value) override;

  // How many integer writes reached this class.
  int integerWrites = 0;
};

#endif
