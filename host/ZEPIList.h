#ifndef ZEPIList_h
#define ZEPIList_h

#include "ZEPIValue.h"
#include "ZEPResult.h"
#include "ZEPVar.h"

// A list of knowledge values, items at positions 1 to the count. The list
// is itself a value (its ZEPIValue face); its text form joins the items'.
class ZEP_HOST_API ZEPIList : public ZEPIValue {
 public:
  virtual int GetItemCount() const = 0;
  // Assigns the item to oItem (a counted handle). A position outside 1..count
  // gives E_INVALIDARG and empties oItem.
  virtual HRESULT GetItem(int position, ZEPIValue_var& oItem) const = 0;
};

ZEP_DECLARE_INTERFACE_ID(ZEPIList);

typedef ZEPVar<ZEPIList> ZEPIList_var;

#endif
