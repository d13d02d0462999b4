#ifndef ZEPIValue_h
#define ZEPIValue_h

#include "ZEPBaseUnknown.h"
#include "ZEPUnicodeString.h"
#include "ZEPVar.h"

// A knowledge value. Each read answers the value as that plain type: the
// number of a numeric value, the text of a text value; a read that does not
// fit the value (the integer of a text that is no number) answers 0, 0.0,
// the empty text or 0.
class ZEP_HOST_API ZEPIValue : public ZEPBaseUnknown {
 public:
  virtual int GetIntegerValue() const = 0;
  virtual double GetRealValue() const = 0;
  // Every value has a text form: decimal for numbers (the shortest that reads
  // back to the same real), "true" or "false", the text itself for texts and
  // dates.
  virtual ZEPUnicodeString GetTextValue() const = 0;
  virtual unsigned char GetBooleanValue() const = 0;
};

ZEP_DECLARE_INTERFACE_ID(ZEPIValue);

typedef ZEPVar<ZEPIValue> ZEPIValue_var;

#endif
