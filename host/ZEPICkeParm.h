#ifndef ZEPICkeParm_h
#define ZEPICkeParm_h

#include "ZEPICkeType.h"
#include "ZEPIValue.h"
#include "ZEPVar.h"

// The knowledge-parameter face of a value: a value that knows its type.
class ZEP_HOST_API ZEPICkeParm : public ZEPIValue {
 public:
  // Empty when the value has no type.
  virtual ZEPICkeType_var GetParmType() const = 0;
};

ZEP_DECLARE_INTERFACE_ID(ZEPICkeParm);

typedef ZEPVar<ZEPICkeParm> ZEPICkeParm_var;

#endif
