/*
 * Edits and measures one multi-valued attribute of an object. The constructor takes the entity,
 * key and access result from an attribute manager and resolves the name to an index; a failure
 * there is remembered and answered by the later calls. Each edit passes through EditValues, which
 * checks access, runs a small function on the value ring under the host lock and then notifies the
 * object outside it. Positions given by callers count from 1, those of the ring from 0.
 */
#include "ZEPPLMClientCoreAttrCollection.h"

#include "../object/ZEPAltComponent.h"
#include "../object/ZEPAltObject.h"
#include "ZEPAltClientCore.h"

namespace {

using namespace ZEPAlternateHostInternal;

// Runs `edit` on the attribute's values and kind under the host lock, once
// the checks every operation makes have passed; the object hears of an edit
// that succeeded once the lock is given up.
template <class Edit>
HRESULT EditValues(ZEPPLMClientCoreEntityData* entity, ZEPPLMClientCoreKeyData const* key, HRESULT managerAccess,
                   HRESULT access, int attribute, ZEPString const& name, Edit edit) {
  // The manager's own failure comes first, as there may then be no entity at all.
  if (FAILED(managerAccess)) return managerAccess;
  HRESULT hr = S_OK;
  {
    std::lock_guard<std::mutex> guard(HostLock());
    // Checked again on every call, because the key's registration can end between two calls.
    if (!KeyOpens(key, entity)) return E_ACCESSDENIED;
    // Must come before the index is used: an unresolved attribute is -1, which would become a huge
    // index.
    if (FAILED(access)) return access;
    std::size_t const index = static_cast<std::size_t>(attribute);
    hr = edit(entity->values[index].multi, entity->lateType->attributes[index].kind);
  }
  // Outside the block because the host lock is a plain mutex: a handler that reads or writes an
  // attribute takes it again, which would deadlock if it were still held here.
  if (SUCCEEDED(hr)) NotifyModification(entity, name);
  return hr;
}

}  // namespace

// Takes its own hold on the entity, so the collection may outlive the manager it was made from. A
// flag other than 1, an undeclared name or a single-valued attribute leaves _access at
// E_INVALIDARG, which the later calls answer.
ZEPPLMClientCoreAttrCollection::ZEPPLMClientCoreAttrCollection(ZEPPLMClientCoreAttrMgr const& manager,
                                                               ZEPString const& name, unsigned char flag)
    : _entity(manager._entity),
      _key(manager._key),
      _managerAccess(manager._access),
      _attribute(-1),
      _access(E_INVALIDARG) {
  if (_entity == nullptr) return;
  _entity->AddHold();
  if (flag != 1) return;
  int const index = _entity->lateType->Find(std::string(name.CastToCharPtr(), name.GetLengthInChar()));
  if (index < 0 || !_entity->lateType->attributes[static_cast<std::size_t>(index)].multiValued) return;
  _attribute = index;
  _access = S_OK;
}

ZEPPLMClientCoreAttrCollection::~ZEPPLMClientCoreAttrCollection() {
  if (_entity != nullptr) _entity->DropHold();
}

// Makes the same checks in the same order as EditValues, but changes nothing and so notifies
// nobody.
HRESULT ZEPPLMClientCoreAttrCollection::GetSize(int& oSize) const {
  if (FAILED(_managerAccess)) return _managerAccess;
  std::lock_guard<std::mutex> guard(HostLock());
  if (!KeyOpens(_key, _entity)) return E_ACCESSDENIED;
  if (FAILED(_access)) return _access;
  oSize = _entity->values[static_cast<std::size_t>(_attribute)].multi.Size();
  return S_OK;
}

namespace {

// The name the object is told of; the collection keeps only the index.
ZEPString NameAt(ZEPPLMClientCoreEntityData const* entity, int attribute) {
  // The name is worked out before EditValues has checked anything, so a missing entity or an
  // unresolved attribute must be borne here.
  if (entity == nullptr || attribute < 0) return ZEPString();
  std::string const& name = entity->lateType->attributes[static_cast<std::size_t>(attribute)].name;
  return ZEPString(name.data(), static_cast<int>(name.size()));
}

// The kind comes from the value's own type and is never converted: appending the integer 3 to a
// real attribute answers E_INVALIDARG. The returned function owns its copy of the value.
auto Appending(Scalar value) {
  return [value = std::move(value)](GapRing<Scalar>& values, Kind kind) {
    if (kind != KindOf(value)) return E_INVALIDARG;
    values.Insert(values.Size(), value);
    return S_OK;
  };
}

}  // namespace

HRESULT ZEPPLMClientCoreAttrCollection::AppendBoolean(unsigned char value) {
  return EditValues(_entity, _key, _managerAccess, _access, _attribute, NameAt(_entity, _attribute),
                    Appending(Scalar(value)));
}

HRESULT ZEPPLMClientCoreAttrCollection::AppendDouble(double value) {
  return EditValues(_entity, _key, _managerAccess, _access, _attribute, NameAt(_entity, _attribute),
                    Appending(Scalar(value)));
}

HRESULT ZEPPLMClientCoreAttrCollection::AppendInteger(int value) {
  return EditValues(_entity, _key, _managerAccess, _access, _attribute, NameAt(_entity, _attribute),
                    Appending(Scalar(value)));
}

HRESULT ZEPPLMClientCoreAttrCollection::AppendString(ZEPUnicodeString const& value) {
  return EditValues(_entity, _key, _managerAccess, _access, _attribute, NameAt(_entity, _attribute),
                    Appending(Scalar(std::string(value.ConvertToChar()))));
}

HRESULT ZEPPLMClientCoreAttrCollection::InsertDate(int position, ZEPTime const& value) {
  long long const seconds = value.Gettime_t();
  return EditValues(_entity, _key, _managerAccess, _access, _attribute, NameAt(_entity, _attribute),
                    [&](GapRing<Scalar>& values, Kind kind) {
                      // One position past the end is allowed and appends: with 3 values, positions
                      // 1 to 4 are accepted, and 4 inserts at index 3.
                      if (kind != Kind::Date || position < 1 || position > values.Size() + 1) return E_INVALIDARG;
                      values.Insert(position - 1, Scalar(seconds));
                      return S_OK;
                    });
}

HRESULT ZEPPLMClientCoreAttrCollection::Remove(int position) {
  return EditValues(_entity, _key, _managerAccess, _access, _attribute, NameAt(_entity, _attribute),
                    [&](GapRing<Scalar>& values, Kind) {
                      // Unlike insertion, the position must name an existing value, so an empty
                      // collection refuses every position.
                      if (position < 1 || position > values.Size()) return E_INVALIDARG;
                      values.Erase(position - 1);
                      return S_OK;
                    });
}
