// Journaled and faultable like the manager, with the same order of checks,
// and an append, insertion or removal notifies as the manager's writes do.
// The journal's argument is the attribute name; the detail the value, the
// position ("2") or both ("2: 2024-05-01 00:00:00").
//
// The collection holds the entity data itself, so it stays usable after the
// manager it was built on is gone.

#include "ZEPPLMClientCoreAttrCollection.h"
#include "ZEPSandboxCall.h"
#include "ZEPSandboxClientCore.h"

#include <utility>

namespace {

using Kind = ZEPSandbox::AttributeKind;
using Scalar = ZEPSandbox::AttributeScalar;

char const kConstructor[] = "ZEPPLMClientCoreAttrCollection::ZEPPLMClientCoreAttrCollection";
char const kDestructor[] = "ZEPPLMClientCoreAttrCollection::~ZEPPLMClientCoreAttrCollection";

// The multi-valued attribute of that name, of any kind, or -1.
int FindMultiValued(ZEPSandboxLateType const& type, ZEPString const& name) {
  // A length below 1 must leave here: cast to size_t, a negative one would become a huge view
  // length.
  int length = name.GetLengthInChar();
  if (length < 1) return -1;
  int index = type.Find(std::string_view(name.CastToCharPtr(), static_cast<std::size_t>(length)));
  // A single-valued attribute counts as not found, so the collection never indexes one through
  // `multi`.
  return index >= 0 && type.attributes[static_cast<std::size_t>(index)].multiValued ? index : -1;
}

// The journal's argument: the attribute's name, empty when there is none.
std::string const& NameOf(ZEPPLMClientCoreEntityData const* entity, int attribute) {
  // Static because the function returns a reference, which must outlive the call.
  static std::string const none;
  return entity == nullptr || attribute < 0 ? none : entity->type->attributes[static_cast<std::size_t>(attribute)].name;
}

// The collection's state that every operation checks: the manager's access
// and key, then the collection's own refusal (name, flag).
struct Access {
  ZEPPLMClientCoreEntityData* entity;
  ZEPPLMClientCoreKeyData const* key;
  HRESULT managerAccess;
  HRESULT access;
};

// Runs `edit` on the attribute's values under the object's lock, once the
// access, the kind (when `kind` is given) and the object are checked.
template <class Edit>
HRESULT WithValues(Access const& collection, int attribute, Kind const* kind, Edit edit) {
  // The manager's access is judged before the collection's own refusal, so when both fail the
  // caller gets the manager's code.
  HRESULT hr = ZEPSandboxAccessNow(collection.entity, collection.key, collection.managerAccess);
  if (FAILED(hr)) return hr;
  // Also guards the code below: a null entity or an unknown name leaves the attribute at -1, and
  // the constructor then always stores a failure in `access`. Past this line the entity and the
  // index can be used.
  if (FAILED(collection.access)) return collection.access;
  ZEPPLMClientCoreEntityData* entity = collection.entity;
  if (kind != nullptr && entity->type->attributes[static_cast<std::size_t>(attribute)].kind != *kind) {
    return E_INVALIDARG;
  }
  std::lock_guard<std::mutex> lock(entity->mutex);
  // Asked under the same lock that covers the edit, which is held until `edit` returns. An edit
  // should therefore stay short and leave journaling to its caller.
  if (entity->GoneLocked()) return E_FAIL;
  return edit(entity->values[static_cast<std::size_t>(attribute)].multi);
}

// The buffer's growth throws with the values as they were.
HRESULT InsertAt(ZEPSandboxGapBuffer<Scalar>& values, std::size_t index, Scalar value) {
  values.Insert(index, std::move(value));
  return S_OK;
}

// The answer of a change that did `done`; a change made and answered as a
// success notifies the object before it returns.
HRESULT Finished(ZEPSandboxCall& call, ZEPPLMClientCoreEntityData* entity, int attribute, HRESULT done) {
  HRESULT const answer = call.Finish(done);
  if (SUCCEEDED(done) && SUCCEEDED(answer)) ZEPSandboxNotifyModification(entity, NameOf(entity, attribute).c_str());
  return answer;
}

HRESULT Append(char const* operation, Access const& collection, int attribute, Kind kind, Scalar value) {
  ZEPSandboxCall call(operation, ZEPSandboxEntityLabel(collection.entity), NameOf(collection.entity, attribute),
                      ZEPSandboxJournalOn() ? ZEPSandboxScalarText(value) : std::string());
  if (call.Refused()) return call.Result();
  HRESULT hr = WithValues(collection, attribute, &kind, [&value](ZEPSandboxGapBuffer<Scalar>& values) {
    return InsertAt(values, values.Size(), std::move(value));
  });
  return Finished(call, collection.entity, attribute, hr);
}

}  // namespace

ZEPPLMClientCoreAttrCollection::ZEPPLMClientCoreAttrCollection(ZEPPLMClientCoreAttrMgr const& manager,
                                                               ZEPString const& name, unsigned char flag)
    : _entity(manager._entity), _key(manager._key), _managerAccess(manager._access), _attribute(-1), _access(S_OK) {
  // Resolved whatever the access, so that the journal names the attribute.
  if (_entity != nullptr) _attribute = FindMultiValued(*_entity->type, name);
  if (flag != 1 || _attribute < 0) _access = E_INVALIDARG;
  // Held once the entry is made: a constructor out of memory holds nothing.
  ZEPSandboxAtomically([&] {
    ZEPSandboxCall call(kConstructor, ZEPSandboxEntityLabel(_entity), name.CastToCharPtr(),
                        ZEPSandboxJournalOn() ? std::to_string(flag) : std::string());
  });
  ZEPSandboxHoldEntity(_entity);
}

ZEPPLMClientCoreAttrCollection::~ZEPPLMClientCoreAttrCollection() {
  ZEPSandboxJournalOrCount([&] { ZEPSandboxCall call(kDestructor, ZEPSandboxEntityLabel(_entity)); });
  ZEPSandboxReleaseEntity(_entity);
}

// The size is written once the journal has it.
HRESULT ZEPPLMClientCoreAttrCollection::GetSize(int& oSize) const {
  return ZEPSandboxAnswer([&] {
    ZEPSandboxCall call("ZEPPLMClientCoreAttrCollection::GetSize", ZEPSandboxEntityLabel(_entity),
                        NameOf(_entity, _attribute));
    if (call.Refused()) return call.Result();
    int size = 0;
    HRESULT hr = WithValues(Access{_entity, _key, _managerAccess, _access}, _attribute, nullptr,
                            [&size](ZEPSandboxGapBuffer<Scalar>& values) {
                              size = static_cast<int>(values.Size());
                              return S_OK;
                            });
    if (SUCCEEDED(hr) && ZEPSandboxJournalOn()) call.SetDetail(std::to_string(size));
    if (SUCCEEDED(hr)) oSize = size;
    return call.Finish(hr);
  });
}

HRESULT ZEPPLMClientCoreAttrCollection::AppendBoolean(unsigned char value) {
  return ZEPSandboxAnswer([&] {
    return Append("ZEPPLMClientCoreAttrCollection::AppendBoolean", Access{_entity, _key, _managerAccess, _access},
                  _attribute, Kind::Boolean, value);
  });
}

HRESULT ZEPPLMClientCoreAttrCollection::AppendDouble(double value) {
  return ZEPSandboxAnswer([&] {
    return Append("ZEPPLMClientCoreAttrCollection::AppendDouble", Access{_entity, _key, _managerAccess, _access},
                  _attribute, Kind::Real, value);
  });
}

HRESULT ZEPPLMClientCoreAttrCollection::AppendInteger(int value) {
  return ZEPSandboxAnswer([&] {
    return Append("ZEPPLMClientCoreAttrCollection::AppendInteger", Access{_entity, _key, _managerAccess, _access},
                  _attribute, Kind::Integer, value);
  });
}

HRESULT ZEPPLMClientCoreAttrCollection::AppendString(ZEPUnicodeString const& value) {
  return ZEPSandboxAnswer([&] {
    return Append("ZEPPLMClientCoreAttrCollection::AppendString", Access{_entity, _key, _managerAccess, _access},
                  _attribute, Kind::String, std::string(value.ConvertToChar()));
  });
}

HRESULT ZEPPLMClientCoreAttrCollection::InsertDate(int position, ZEPTime const& value) {
  return ZEPSandboxAnswer([&] {
    Scalar date = ZEPSandbox::DateValue{value.Gettime_t()};
    ZEPSandboxCall call(
        "ZEPPLMClientCoreAttrCollection::InsertDate", ZEPSandboxEntityLabel(_entity), NameOf(_entity, _attribute),
        ZEPSandboxJournalOn() ? std::to_string(position) + ": " + ZEPSandboxScalarText(date) : std::string());
    if (call.Refused()) return call.Result();
    Kind const kind = Kind::Date;
    HRESULT hr = WithValues(Access{_entity, _key, _managerAccess, _access}, _attribute, &kind,
                            [&](ZEPSandboxGapBuffer<Scalar>& values) {
                              if (position < 1 || static_cast<std::size_t>(position) > values.Size() + 1)
                                return E_INVALIDARG;
                              return InsertAt(values, static_cast<std::size_t>(position - 1), std::move(date));
                            });
    return Finished(call, _entity, _attribute, hr);
  });
}

HRESULT ZEPPLMClientCoreAttrCollection::Remove(int position) {
  return ZEPSandboxAnswer([&] {
    ZEPSandboxCall call("ZEPPLMClientCoreAttrCollection::Remove", ZEPSandboxEntityLabel(_entity),
                        NameOf(_entity, _attribute), ZEPSandboxJournalOn() ? std::to_string(position) : std::string());
    if (call.Refused()) return call.Result();
    HRESULT hr = WithValues(Access{_entity, _key, _managerAccess, _access}, _attribute, nullptr,
                            [position](ZEPSandboxGapBuffer<Scalar>& values) {
                              if (position < 1 || static_cast<std::size_t>(position) > values.Size())
                                return E_INVALIDARG;
                              values.Erase(static_cast<std::size_t>(position - 1));
                              return S_OK;
                            });
    return Finished(call, _entity, _attribute, hr);
  });
}
