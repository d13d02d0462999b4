#ifndef ZEPCkePLMCoreServices_h
#define ZEPCkePLMCoreServices_h

#include "ZEPHostExport.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPResult.h"
#include "ZEPUnicodeString.h"

class ZEP_HOST_API ZEPCkePLMCoreServices {
 public:
  // Puts the discipline named `disciplineTypeName` on the object. The key
  // must be registered for the object's modeler (else E_ACCESSDENIED); the
  // name must be a discipline type that the knowledge layer knows (else
  // E_INVALIDARG); a null entity gives E_INVALIDARG. When the object's late
  // type declares a single-valued string "V_discipline", that attribute takes
  // the name too. `flag` non-zero also replaces a discipline already set;
  // with 0 an object that has another discipline answers E_FAIL.
  static HRESULT AddDisciplineOntoObject(ZEPIPLMClientCoreSpecializedEntity* entity, ZEPUnicodeString const& key,
                                         ZEPUnicodeString disciplineTypeName, unsigned char flag);
};

#endif
