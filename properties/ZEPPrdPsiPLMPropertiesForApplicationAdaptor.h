#ifndef ZEPPrdPsiPLMPropertiesForApplicationAdaptor_h
#define ZEPPrdPsiPLMPropertiesForApplicationAdaptor_h

#include "ZEPBaseUnknown.h"
#include "ZEPIValue.h"
#include "ZEPPrdPccAdaptorsExport.h"
#include "ZEPResult.h"
#include "ZEPString.h"
#include "ZEPUnicodeString.h"

// Sets the applicative properties of a product object (discipline, usage,
// nature) from knowledge values: each is written as an attribute and then
// recorded on the object's knowledge instance.
//
// A base for other modules' extensions: every step is a virtual operation
// reached through the virtual table, so a derived class can replace how a
// property is written, how the discipline is resolved or how it is forced.
class ZEP_PRD_API ZEPPrdPsiPLMPropertiesForApplicationAdaptor : public ZEPBaseUnknown {
 public:
  ZEPPrdPsiPLMPropertiesForApplicationAdaptor();
  virtual ~ZEPPrdPsiPLMPropertiesForApplicationAdaptor();

  virtual HRESULT SetNatureValue(ZEPIValue* nature);
  virtual HRESULT SetDisciplineValue(ZEPIValue* discipline);
  virtual HRESULT SetUsageValue(ZEPIValue* usage);
  // Discipline, then usage, then nature; stops at the first failure with
  // E_FAIL. Any null value sets nothing.
  virtual HRESULT SetApplicativeParameters(ZEPIValue* discipline, ZEPIValue* usage, ZEPIValue* nature);

 private:
  virtual HRESULT SetApplicativePropertyValue(ZEPString const& name, ZEPIValue* value);
  virtual HRESULT ForceSetDiscipline(ZEPUnicodeString& discipline);
  virtual HRESULT SetDiscipline(ZEPIValue* discipline);
};

#endif
