#ifndef ZEPPLMClientCoreAttrMgr_h
#define ZEPPLMClientCoreAttrMgr_h

#include "ZEPHostExport.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPResult.h"
#include "ZEPString.h"
#include "ZEPTime.h"
#include "ZEPUnicodeString.h"

struct ZEPPLMClientCoreEntityData;
struct ZEPPLMClientCoreKeyData;

// Reads and writes the single-valued attributes of one object.
//
// The key is checked on every operation: unless it is registered for the
// object's modeler at that moment, the operation answers E_ACCESSDENIED and
// reads or writes nothing, so a manager outliving its key's registration
// opens nothing any more. A null entity makes every operation answer
// E_INVALIDARG.
// The manager keeps the object usable by itself, so the caller may release
// its entity pointer while the manager lives.
//
// A write is refused with E_INVALIDARG, changing nothing, when the name is
// empty or not declared by the object's late type, or when the attribute is
// of another kind or multi-valued. A read refused the same way leaves the
// out-value as it was. A single-valued attribute never written reads as its
// kind's zero value (0, 0.0, the empty text) with S_FALSE.
class ZEP_HOST_API ZEPPLMClientCoreAttrMgr {
 public:
  ZEPPLMClientCoreAttrMgr(ZEPIPLMClientCoreSpecializedEntity* entity, ZEPUnicodeString const& key);
  ~ZEPPLMClientCoreAttrMgr();

  ZEPPLMClientCoreAttrMgr(ZEPPLMClientCoreAttrMgr const&) = delete;
  ZEPPLMClientCoreAttrMgr& operator=(ZEPPLMClientCoreAttrMgr const&) = delete;

  HRESULT GetBoolean(ZEPString const& name, unsigned char& oValue) const;
  HRESULT GetDouble(ZEPString const& name, double& oValue) const;
  HRESULT GetInteger(ZEPString const& name, int& oValue) const;
  HRESULT GetString(ZEPString const& name, ZEPUnicodeString& oValue) const;

  HRESULT SetBoolean(ZEPString const& name, unsigned char value);
  HRESULT SetDouble(ZEPString const& name, double value);
  HRESULT SetInteger(ZEPString const& name, int value);
  HRESULT SetString(ZEPString const& name, ZEPUnicodeString const& value);
  HRESULT SetDate(ZEPString const& name, ZEPTime const& value);

 private:
  friend class ZEPPLMClientCoreAttrCollection;

  ZEPPLMClientCoreEntityData* _entity;
  ZEPPLMClientCoreKeyData const* _key;  // null for a text that is no issued key
  HRESULT _access;                      // E_INVALIDARG for a null entity
};

#endif
