#ifndef ZEPEPsiModelAttributesPsiAdaptor2_h
#define ZEPEPsiModelAttributesPsiAdaptor2_h

#include "ZEPIList.h"
#include "ZEPIPsiModelAttributes.h"
#include "ZEPPrdPccAdaptorsExport.h"

// The product modeler's model attributes: reads and writes a product
// object's attributes through the client core with the product modeler's
// key, and logs an attribute-modification event after each successful write.
//
// A base for the model-attributes extensions of other modules: the knowledge
// dispatch (InitialSetValue) calls the typed setters through the virtual
// table, so an override receives the calls. The class has no data of its own.
class ZEP_PRD_API ZEPEPsiModelAttributesPsiAdaptor2 : public ZEPIPsiModelAttributes {
 public:
  ZEPEPsiModelAttributesPsiAdaptor2();
  virtual ~ZEPEPsiModelAttributesPsiAdaptor2();

  virtual HRESULT SetStringSva(ZEPString const& name, ZEPUnicodeString const& value);
  virtual HRESULT SetStringMva(ZEPString const& name, ZEPListValZEPUnicodeString const& values);
  virtual HRESULT GetStringSva(ZEPString const& name, ZEPUnicodeString& oValue);
  virtual HRESULT GetStringMva(ZEPString const& name, ZEPListValZEPUnicodeString& oValues);
  virtual HRESULT SetBooleanSva(ZEPString const& name, unsigned char value);
  virtual HRESULT SetBooleanMva(ZEPString const& name, ZEPListValZEPBoolean const& values);
  virtual HRESULT GetBooleanSva(ZEPString const& name, unsigned char& oValue);
  virtual HRESULT GetBooleanMva(ZEPString const& name, ZEPListValZEPBoolean& oValues);
  virtual HRESULT SetDoubleSva(ZEPString const& name, double value);
  virtual HRESULT SetDoubleMva(ZEPString const& name, ZEPRawColldouble const& values);
  virtual HRESULT GetDoubleSva(ZEPString const& name, double& oValue);
  virtual HRESULT GetDoubleMva(ZEPString const& name, ZEPRawColldouble& oValues);
  virtual HRESULT SetIntegerSva(ZEPString const& name, int value);
  virtual HRESULT SetIntegerMva(ZEPString const& name, ZEPRawCollint const& values);
  virtual HRESULT GetIntegerSva(ZEPString const& name, int& oValue);
  virtual HRESULT GetIntegerMva(ZEPString const& name, ZEPRawCollint& oValues);
  virtual HRESULT SetBinary(ZEPString const& name, ZEPBinary value);
  virtual HRESULT GetBinary(ZEPString const& name, ZEPBinary& oValue);
  virtual HRESULT SetDateSva(ZEPString const& name, ZEPTime const& value);
  virtual HRESULT SetDateMva(ZEPString const& name, ZEPTime const& value, int position);
  virtual HRESULT GetDateSva(ZEPString const& name, ZEPTime& oValue);
  virtual HRESULT GetDateMva(ZEPString const& name, ZEPTime& oValue, int position);
  virtual HRESULT InitialSetValue(ZEPString const& name, ZEPIValue* value);

  // The product modeler sets none of the properties here: each answers
  // E_FAIL without reading its argument.
  virtual HRESULT SetNature(ZEPUnicodeString const& nature);
  virtual HRESULT SetUsage(ZEPUnicodeString const& usage);
  virtual HRESULT SetCustoDiscipline(ZEPUnicodeString const& discipline);
  virtual HRESULT SetDiscipline(ZEPUnicodeString const& discipline);
  virtual HRESULT GetisUptodateProperty(ZEPUnicodeString& oUptodate);
  virtual HRESULT SetTerminalProperty(unsigned char const& terminal);
  virtual HRESULT GetTerminalProperty(unsigned char& oTerminal);
  virtual HRESULT SetOnceInstanciableProperty(unsigned char onceInstanciable);
  virtual HRESULT GetOnceInstanciableProperty(unsigned char& oOnceInstanciable);

 protected:
  // Logs the attribute-modification event for this adaptor; always answers
  // S_OK, whatever the event log answered.
  HRESULT LogModifyAttrEvent();

 private:
  friend struct ZEPEPsiModelAttributesPsiAdaptor2Access;

  // Reads a signed 64-bit count of seconds since 1970-01-01 UTC from `text`;
  // `date` is written only on success.
  HRESULT ConvertStringToDate(ZEPUnicodeString const& text, ZEPTime& date);
  HRESULT InitialSetSva(ZEPString const& name, ZEPIValue* value);
  HRESULT InitialSetMva(ZEPString const& name, ZEPIList_var& list);
};

#endif
