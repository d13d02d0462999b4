#ifndef ZEPIParmDictionary_h
#define ZEPIParmDictionary_h

#include "ZEPBaseUnknown.h"
#include "ZEPICkeType.h"
#include "ZEPVar.h"

// The knowledge layer's basic types. Each answers the same type object on
// every call while the host runs, so a handle kept from an earlier call still
// equals (operator==) the type handle of every value of that type.
class ZEP_HOST_API ZEPIParmDictionary : public ZEPBaseUnknown {
 public:
  virtual ZEPICkeType_var GetRealType() const = 0;
  virtual ZEPICkeType_var GetIntegerType() const = 0;
  virtual ZEPICkeType_var GetStringType() const = 0;
  virtual ZEPICkeType_var GetBooleanType() const = 0;
  // The root of the text types: String and e.g. Identifier are kinds of it.
  virtual ZEPICkeType_var GetStringFamilyType() const = 0;
  // The root of the real types: Real and e.g. Length and Angle are kinds of
  // it.
  virtual ZEPICkeType_var GetRealFamilyType() const = 0;
  virtual ZEPICkeType_var GetDateType() const = 0;
};

ZEP_DECLARE_INTERFACE_ID(ZEPIParmDictionary);

typedef ZEPVar<ZEPIParmDictionary> ZEPIParmDictionary_var;

#endif
