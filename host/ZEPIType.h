#ifndef ZEPIType_h
#define ZEPIType_h

#include "ZEPBaseUnknown.h"
#include "ZEPUnicodeString.h"
#include "ZEPVar.h"

class ZEPIType;
typedef ZEPVar<ZEPIType> ZEPIType_var;

// A knowledge type. Types form a kind-of hierarchy: "Length" is a kind of
// "Real", which is a kind of the real family.
class ZEP_HOST_API ZEPIType : public ZEPBaseUnknown {
 public:
  virtual ZEPUnicodeString GetTypeName() const = 0;
  // Non-zero when this type is `type` or descends from it; 0 for an empty
  // handle.
  virtual unsigned char IsKindOfType(ZEPIType_var const& type) const = 0;
};

ZEP_DECLARE_INTERFACE_ID(ZEPIType);

#endif
