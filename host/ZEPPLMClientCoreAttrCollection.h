#ifndef ZEPPLMClientCoreAttrCollection_h
#define ZEPPLMClientCoreAttrCollection_h

#include "ZEPHostExport.h"
#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPResult.h"
#include "ZEPString.h"
#include "ZEPTime.h"
#include "ZEPUnicodeString.h"

// The values of one multi-valued attribute, at positions 1 to size.
//
// It takes the manager's entity and key, and checks the key on every
// operation as the manager does: while the key is not registered for the
// object's modeler every operation answers E_ACCESSDENIED. An empty or
// undeclared name, a single-valued attribute, or a flag other than 1 makes
// every operation answer E_INVALIDARG. An append or insert of another kind
// than the attribute's is refused with E_INVALIDARG; a position outside the
// range an operation accepts is refused with E_INVALIDARG. A refusal changes
// nothing.
//
// An edit costs constant time (amortised) at either end, in any mix of the
// two, and next to the last edit, so replacing n old values by n new ones
// (append them, then remove the old ones from the last down) costs O(n); an
// edit elsewhere costs its distance from the last one.
class ZEP_HOST_API ZEPPLMClientCoreAttrCollection {
 public:
  ZEPPLMClientCoreAttrCollection(ZEPPLMClientCoreAttrMgr const& manager, ZEPString const& name, unsigned char flag);
  ~ZEPPLMClientCoreAttrCollection();

  ZEPPLMClientCoreAttrCollection(ZEPPLMClientCoreAttrCollection const&) = delete;
  ZEPPLMClientCoreAttrCollection& operator=(ZEPPLMClientCoreAttrCollection const&) = delete;

  // oSize is written only on success.
  HRESULT GetSize(int& oSize) const;

  HRESULT AppendBoolean(unsigned char value);
  HRESULT AppendDouble(double value);
  HRESULT AppendInteger(int value);
  HRESULT AppendString(ZEPUnicodeString const& value);
  // Positions 1 to size + 1; later values move on.
  HRESULT InsertDate(int position, ZEPTime const& value);
  // Positions 1 to size; later values move back.
  HRESULT Remove(int position);

 private:
  ZEPPLMClientCoreEntityData* _entity;
  ZEPPLMClientCoreKeyData const* _key;
  HRESULT _managerAccess;  // E_INVALIDARG for a manager on a null entity
  int _attribute;
  HRESULT _access;  // E_INVALIDARG for the name or the flag
};

#endif
