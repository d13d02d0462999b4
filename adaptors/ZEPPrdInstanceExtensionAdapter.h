#ifndef ZEPPrdInstanceExtensionAdapter_h
#define ZEPPrdInstanceExtensionAdapter_h

#include "ZEPKweInstanceExtensionAdapter.h"
#include "ZEPPrdPccAdaptorsExport.h"

// The knowledge-instance extension of a product object: the object supports
// the knowledge type named by its late type without the parts "PCCMem" and
// "OSM_". Values cannot be set by name through it.
class ZEP_PRD_API ZEPPrdInstanceExtensionAdapter : public ZEPKweInstanceExtensionAdapter {
 public:
  ZEPPrdInstanceExtensionAdapter();
  virtual ~ZEPPrdInstanceExtensionAdapter();

  virtual HRESULT ListSupportedTypes(ZEPListValZEPIType_var& oTypes) const;
  virtual HRESULT SetValue(ZEPUnicodeString const& name, ZEPIValue_var const& value);
};

#endif
