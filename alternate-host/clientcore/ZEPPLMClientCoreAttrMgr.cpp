/*
 * Reads and writes single-valued attributes of one object by name. The constructor finds the
 * entity and the key's record; each getter then goes through Read and each setter through Write,
 * and both use Open to check key, name, kind and multiplicity under the host lock. Values are
 * never converted between kinds. A successful write is notified to the object after the lock is
 * given up.
 */
#include "ZEPPLMClientCoreAttrMgr.h"

#include "../object/ZEPAltComponent.h"
#include "../object/ZEPAltObject.h"
#include "ZEPAltClientCore.h"

namespace {

using namespace ZEPAlternateHostInternal;

std::string NameOf(ZEPString const& name) {
  return std::string(name.CastToCharPtr(), static_cast<std::size_t>(name.GetLengthInChar()));
}

// Under the host lock: the index of the single-valued attribute of `kind`
// that the key may open now, or the refusal.
HRESULT Open(ZEPPLMClientCoreEntityData const* entity, ZEPPLMClientCoreKeyData const* key, ZEPString const& name,
             Kind kind, int& oIndex) {
  // The key is tested before the name, so a caller whose key does not open the object gets the
  // same answer whether or not the attribute exists.
  if (!KeyOpens(key, entity)) return E_ACCESSDENIED;
  int const index = entity->lateType->Find(NameOf(name));
  if (index < 0) return E_INVALIDARG;
  AttributeDecl const& declared = entity->lateType->attributes[static_cast<std::size_t>(index)];
  // Read relies on this match when it takes the stored value by type; asking for an integer
  // attribute as a double ends here with E_INVALIDARG.
  if (declared.kind != kind || declared.multiValued) return E_INVALIDARG;
  oIndex = index;
  return S_OK;
}

// Stored is the type kept in the Scalar and must be the one that belongs to kind; Out is what the
// caller receives.
template <class Stored, class Out>
HRESULT Read(ZEPPLMClientCoreEntityData const* entity, ZEPPLMClientCoreKeyData const* key, HRESULT access,
             ZEPString const& name, Kind kind, Out& oValue) {
  if (FAILED(access)) return access;
  std::lock_guard<std::mutex> guard(HostLock());
  int index = -1;
  HRESULT const hr = Open(entity, key, name, kind, index);
  if (FAILED(hr)) return hr;
  std::optional<Scalar> const& stored = entity->values[static_cast<std::size_t>(index)].single;
  // An attribute never written gives its type's default, such as 0 or an empty text, with S_FALSE.
  // That code passes SUCCEEDED, so a caller who must tell unset from zero has to compare with
  // S_OK.
  if (!stored) {
    oValue = Out(Stored());
    return S_FALSE;
  }
  oValue = Out(std::get<Stored>(*stored));
  return S_OK;
}

// The object hears of a write only once it is made and the lock is given up.
HRESULT Write(ZEPPLMClientCoreEntityData* entity, ZEPPLMClientCoreKeyData const* key, HRESULT access,
              ZEPString const& name, Scalar value) {
  if (FAILED(access)) return access;
  {
    std::lock_guard<std::mutex> guard(HostLock());
    int index = -1;
    HRESULT const hr = Open(entity, key, name, KindOf(value), index);
    if (FAILED(hr)) return hr;
    // Open has compared the value's own kind with the declared one, so the slot keeps holding the
    // type that Read expects.
    entity->values[static_cast<std::size_t>(index)].single = std::move(value);
  }
  NotifyModification(entity, name);
  return S_OK;
}

}  // namespace

// _access is worked out from _entity, so the class must declare _entity first. An unknown key is
// not reported here: _key stays null and each later read or write answers E_ACCESSDENIED. A key
// issued but not yet registered is found, and starts to work once it is bound, since the manager
// points to the key's record.
ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr(ZEPIPLMClientCoreSpecializedEntity* entity,
                                                 ZEPUnicodeString const& key)
    : _entity(EntityOf(entity)), _key(nullptr), _access(_entity == nullptr ? E_INVALIDARG : S_OK) {
  // Held for the manager's whole life and dropped in the destructor, so the entity pointer stays
  // valid between calls.
  if (_entity != nullptr) _entity->AddHold();
  std::lock_guard<std::mutex> guard(HostLock());
  _key = FindKey(key.ConvertToChar());
}

ZEPPLMClientCoreAttrMgr::~ZEPPLMClientCoreAttrMgr() {
  if (_entity != nullptr) _entity->DropHold();
}

HRESULT ZEPPLMClientCoreAttrMgr::GetBoolean(ZEPString const& name, unsigned char& oValue) const {
  return Read<unsigned char>(_entity, _key, _access, name, Kind::Boolean, oValue);
}

HRESULT ZEPPLMClientCoreAttrMgr::GetDouble(ZEPString const& name, double& oValue) const {
  return Read<double>(_entity, _key, _access, name, Kind::Real, oValue);
}

HRESULT ZEPPLMClientCoreAttrMgr::GetInteger(ZEPString const& name, int& oValue) const {
  return Read<int>(_entity, _key, _access, name, Kind::Integer, oValue);
}

HRESULT ZEPPLMClientCoreAttrMgr::GetString(ZEPString const& name, ZEPUnicodeString& oValue) const {
  if (FAILED(_access)) return _access;
  std::string text;
  // Read into a plain string first, so that a failed read leaves the caller's text untouched; an
  // unset attribute still succeeds and gives an empty text.
  HRESULT const hr = Read<std::string>(_entity, _key, _access, name, Kind::String, text);
  if (SUCCEEDED(hr)) oValue = ZEPUnicodeString(text.c_str());
  return hr;
}

HRESULT ZEPPLMClientCoreAttrMgr::SetBoolean(ZEPString const& name, unsigned char value) {
  return Write(_entity, _key, _access, name, Scalar(value));
}

HRESULT ZEPPLMClientCoreAttrMgr::SetDouble(ZEPString const& name, double value) {
  return Write(_entity, _key, _access, name, Scalar(value));
}

HRESULT ZEPPLMClientCoreAttrMgr::SetInteger(ZEPString const& name, int value) {
  return Write(_entity, _key, _access, name, Scalar(value));
}

HRESULT ZEPPLMClientCoreAttrMgr::SetString(ZEPString const& name, ZEPUnicodeString const& value) {
  return Write(_entity, _key, _access, name, Scalar(std::string(value.ConvertToChar())));
}

HRESULT ZEPPLMClientCoreAttrMgr::SetDate(ZEPString const& name, ZEPTime const& value) {
  return Write(_entity, _key, _access, name, Scalar(value.Gettime_t()));
}
