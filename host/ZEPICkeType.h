#ifndef ZEPICkeType_h
#define ZEPICkeType_h

#include "ZEPIType.h"
#include "ZEPVar.h"

// A type as the parameter dictionary hands it out. Convert it to a
// ZEPIType_var to use it as a type; two handles on one type are equal by
// operator== whichever of the two faces they hold.
class ZEP_HOST_API ZEPICkeType : public ZEPIType {
 public:
  // Non-zero for the dictionary's basic types and families.
  virtual unsigned char IsBasicType() const = 0;
};

ZEP_DECLARE_INTERFACE_ID(ZEPICkeType);

typedef ZEPVar<ZEPICkeType> ZEPICkeType_var;

#endif
