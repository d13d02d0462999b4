#ifndef ZEPIPsiModelAttributes_h
#define ZEPIPsiModelAttributes_h

#include "ZEPBaseUnknown.h"
#include "ZEPBinary.h"
#include "ZEPIValue.h"
#include "ZEPListValZEPBoolean.h"
#include "ZEPListValZEPUnicodeString.h"
#include "ZEPRawColldouble.h"
#include "ZEPRawCollint.h"
#include "ZEPResult.h"
#include "ZEPString.h"
#include "ZEPTime.h"
#include "ZEPUnicodeString.h"
#include "ZEPVar.h"

// The model attributes of a product object: typed reads and writes of its
// single-valued (Sva) and multi-valued (Mva) attributes, the entry that
// turns a knowledge value into such a write, and the object's properties.
//
// The order of the operations is the interface's binary layout: extensions
// built against it depend on every slot staying where it is.
class ZEP_HOST_API ZEPIPsiModelAttributes : public ZEPBaseUnknown {
 public:
  virtual HRESULT SetStringSva(ZEPString const& name, ZEPUnicodeString const& value) = 0;
  virtual HRESULT SetStringMva(ZEPString const& name, ZEPListValZEPUnicodeString const& values) = 0;
  virtual HRESULT GetStringSva(ZEPString const& name, ZEPUnicodeString& oValue) = 0;
  virtual HRESULT GetStringMva(ZEPString const& name, ZEPListValZEPUnicodeString& oValues) = 0;
  virtual HRESULT SetBooleanSva(ZEPString const& name, unsigned char value) = 0;
  virtual HRESULT SetBooleanMva(ZEPString const& name, ZEPListValZEPBoolean const& values) = 0;
  virtual HRESULT GetBooleanSva(ZEPString const& name, unsigned char& oValue) = 0;
  virtual HRESULT GetBooleanMva(ZEPString const& name, ZEPListValZEPBoolean& oValues) = 0;
  virtual HRESULT SetDoubleSva(ZEPString const& name, double value) = 0;
  virtual HRESULT SetDoubleMva(ZEPString const& name, ZEPRawColldouble const& values) = 0;
  virtual HRESULT GetDoubleSva(ZEPString const& name, double& oValue) = 0;
  virtual HRESULT GetDoubleMva(ZEPString const& name, ZEPRawColldouble& oValues) = 0;
  virtual HRESULT SetIntegerSva(ZEPString const& name, int value) = 0;
  virtual HRESULT SetIntegerMva(ZEPString const& name, ZEPRawCollint const& values) = 0;
  virtual HRESULT GetIntegerSva(ZEPString const& name, int& oValue) = 0;
  virtual HRESULT GetIntegerMva(ZEPString const& name, ZEPRawCollint& oValues) = 0;
  virtual HRESULT SetBinary(ZEPString const& name, ZEPBinary value) = 0;
  virtual HRESULT GetBinary(ZEPString const& name, ZEPBinary& oValue) = 0;
  virtual HRESULT SetDateSva(ZEPString const& name, ZEPTime const& value) = 0;
  // Replaces the date at `position` (from 1) of a multi-valued date.
  virtual HRESULT SetDateMva(ZEPString const& name, ZEPTime const& value, int position) = 0;
  virtual HRESULT GetDateSva(ZEPString const& name, ZEPTime& oValue) = 0;
  virtual HRESULT GetDateMva(ZEPString const& name, ZEPTime& oValue, int position) = 0;
  // Sets the attribute from a knowledge value or list, borrowed for the call.
  virtual HRESULT InitialSetValue(ZEPString const& name, ZEPIValue* value) = 0;

  // The object's properties. The fourth, SetDiscipline, is the one that
  // forces a discipline given as text.
  virtual HRESULT SetNature(ZEPUnicodeString const& nature) = 0;
  virtual HRESULT SetUsage(ZEPUnicodeString const& usage) = 0;
  virtual HRESULT SetCustoDiscipline(ZEPUnicodeString const& discipline) = 0;
  virtual HRESULT SetDiscipline(ZEPUnicodeString const& discipline) = 0;
  virtual HRESULT GetisUptodateProperty(ZEPUnicodeString& oUptodate) = 0;
  virtual HRESULT SetTerminalProperty(unsigned char const& terminal) = 0;
  virtual HRESULT GetTerminalProperty(unsigned char& oTerminal) = 0;
  virtual HRESULT SetOnceInstanciableProperty(unsigned char onceInstanciable) = 0;
  virtual HRESULT GetOnceInstanciableProperty(unsigned char& oOnceInstanciable) = 0;
};

ZEP_DECLARE_INTERFACE_ID(ZEPIPsiModelAttributes);

typedef ZEPVar<ZEPIPsiModelAttributes> ZEPIPsiModelAttributes_var;

#endif
