// Every operation is journaled and faultable through ZEPSandboxCall, and the
// checks run in one order: an injected fault without effect, the manager's
// access (null entity, the key registered now for the object's modeler), the
// attribute (name, kind, multiplicity), the
// object still there; only then are values read or written. A refusal
// touches neither the object nor the caller's out-value. A write that stored
// its value and answers success notifies the object when the host choices
// say so (ZEPSandbox::HostChoices::notifyDuringWrite).
//
// An unset single-valued attribute reads as its kind's zero value (0, 0.0 or
// the empty text) with S_FALSE: the read succeeds, and the code tells the
// caller that nothing was ever written.

#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPSandboxCall.h"
#include "ZEPSandboxClientCore.h"
#include "ZEPSandboxKeyLabels.h"

#include <utility>

namespace {

using Kind = ZEPSandbox::AttributeKind;
using Scalar = ZEPSandbox::AttributeScalar;

// The alternative returned must be the one the getter later takes with std::get: a plain 0 for
// Real would store an int, and std::get<double> would throw on it. A date leaves the switch and
// gets zero seconds.
Scalar ZeroOf(Kind kind) {
  switch (kind) {
    case Kind::Boolean:
      // Without the cast, 0 would be stored as an int and GetBoolean's std::get<unsigned char>
      // would throw.
      return static_cast<unsigned char>(0);
    case Kind::Integer:
      return 0;
    case Kind::Real:
      return 0.0;
    case Kind::String:
      return std::string();
    case Kind::Date:
      break;
  }
  return ZEPSandbox::DateValue{0};
}

// The manager's state that every operation checks.
struct Access {
  // Null when the manager was built without an entity; `access` then holds a failure, which keeps
  // the pointer from being followed.
  ZEPPLMClientCoreEntityData* entity;
  ZEPPLMClientCoreKeyData const* key;
  HRESULT access;
};

// Returns S_OK for a written value and S_FALSE for an unset one, and leaves oValue alone on
// failure.
HRESULT ReadSingle(Access const& manager, ZEPString const& name, Kind kind, Scalar& oValue) {
  // Must come before the entity is used, since it is what turns a null entity away. The key is
  // checked again on each call, so a manager built while its key was registered is refused once
  // that registration has ended.
  HRESULT hr = ZEPSandboxAccessNow(manager.entity, manager.key, manager.access);
  if (FAILED(hr)) return hr;
  ZEPPLMClientCoreEntityData* entity = manager.entity;
  int index = -1;
  // The type never changes after its declaration, so the lookup needs no lock. The false asks for
  // a single-valued attribute.
  hr = ZEPSandboxFindAttribute(*entity->type, name, kind, false, index);
  if (FAILED(hr)) return hr;
  // The check for a destroyed component and the access to the value share one lock, so no other
  // thread can change the value in between.
  std::lock_guard<std::mutex> lock(entity->mutex);
  if (entity->GoneLocked()) return E_FAIL;
  // The index fits because the vector was sized to the type's attributes when the entity data was
  // made.
  ZEPSandboxAttributeValues const& values = entity->values[static_cast<std::size_t>(index)];
  if (!values.set) {
    oValue = ZeroOf(kind);
    // S_FALSE passes SUCCEEDED, so Get still delivers the zero value.
    return S_FALSE;
  }
  oValue = values.single;
  return S_OK;
}

// Makes the same checks in the same order as ReadSingle, so a read and a write of one attribute
// are refused for the same reasons.
HRESULT WriteSingle(Access const& manager, ZEPString const& name, Kind kind, Scalar value) {
  HRESULT hr = ZEPSandboxAccessNow(manager.entity, manager.key, manager.access);
  if (FAILED(hr)) return hr;
  ZEPPLMClientCoreEntityData* entity = manager.entity;
  int index = -1;
  hr = ZEPSandboxFindAttribute(*entity->type, name, kind, false, index);
  if (FAILED(hr)) return hr;
  std::lock_guard<std::mutex> lock(entity->mutex);
  if (entity->GoneLocked()) return E_FAIL;
  ZEPSandboxAttributeValues& values = entity->values[static_cast<std::size_t>(index)];
  values.single = std::move(value);
  values.set = true;
  return S_OK;
}

// Formats the value only while the journal is on, sparing each write that cost otherwise.
std::string DetailOf(Scalar const& value) {
  return ZEPSandboxJournalOn() ? ZEPSandboxScalarText(value) : std::string();
}

// The read's journal entry shows the value read. `deliver` writes the
// caller's out-value, only once the read itself has succeeded.
template <class Deliver>
HRESULT Get(char const* operation, Access const& manager, ZEPString const& name, Kind kind, Deliver deliver) {
  ZEPSandboxCall call(operation, ZEPSandboxEntityLabel(manager.entity), name.CastToCharPtr());
  if (call.Refused()) return call.Result();
  Scalar value;
  HRESULT hr = ReadSingle(manager, name, kind, value);
  if (SUCCEEDED(hr)) {
    if (ZEPSandboxJournalOn()) call.SetDetail(ZEPSandboxScalarText(value));
    deliver(value);
  }
  return call.Finish(hr);
}

HRESULT Set(char const* operation, Access const& manager, ZEPString const& name, Kind kind, Scalar value) {
  ZEPSandboxCall call(operation, ZEPSandboxEntityLabel(manager.entity), name.CastToCharPtr(), DetailOf(value));
  if (call.Refused()) return call.Result();
  HRESULT const written = WriteSingle(manager, name, kind, std::move(value));
  HRESULT const answer = call.Finish(written);
  if (SUCCEEDED(written) && SUCCEEDED(answer)) ZEPSandboxNotifyModification(manager.entity, name.CastToCharPtr());
  return answer;
}

}  // namespace

// The entity is held once the journal entry is made: a constructor that runs
// out of memory holds nothing.
ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr(ZEPIPLMClientCoreSpecializedEntity* entity,
                                                 ZEPUnicodeString const& key)
    : _entity(ZEPSandboxEntityDataOf(entity)), _key(ZEPSandboxFindKey(key)), _access(S_OK) {
  if (_entity == nullptr) _access = E_INVALIDARG;
  ZEPSandboxAtomically([&] {
    ZEPSandboxCall call("ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr", ZEPSandboxEntityLabel(_entity),
                        std::string(), ZEPSandboxJournalOn() ? ZEPSandboxKeyLabel(key.ConvertToChar()) : std::string());
  });
  ZEPSandboxHoldEntity(_entity);
}

ZEPPLMClientCoreAttrMgr::~ZEPPLMClientCoreAttrMgr() {
  ZEPSandboxJournalOrCount([&] {
    ZEPSandboxCall call("ZEPPLMClientCoreAttrMgr::~ZEPPLMClientCoreAttrMgr", ZEPSandboxEntityLabel(_entity));
  });
  ZEPSandboxReleaseEntity(_entity);
}

HRESULT ZEPPLMClientCoreAttrMgr::GetBoolean(ZEPString const& name, unsigned char& oValue) const {
  return ZEPSandboxAnswer([&] {
    return Get("ZEPPLMClientCoreAttrMgr::GetBoolean", Access{_entity, _key, _access}, name, Kind::Boolean,
               [&oValue](Scalar const& value) { oValue = std::get<unsigned char>(value); });
  });
}

HRESULT ZEPPLMClientCoreAttrMgr::GetDouble(ZEPString const& name, double& oValue) const {
  return ZEPSandboxAnswer([&] {
    return Get("ZEPPLMClientCoreAttrMgr::GetDouble", Access{_entity, _key, _access}, name, Kind::Real,
               [&oValue](Scalar const& value) { oValue = std::get<double>(value); });
  });
}

HRESULT ZEPPLMClientCoreAttrMgr::GetInteger(ZEPString const& name, int& oValue) const {
  return ZEPSandboxAnswer([&] {
    return Get("ZEPPLMClientCoreAttrMgr::GetInteger", Access{_entity, _key, _access}, name, Kind::Integer,
               [&oValue](Scalar const& value) { oValue = std::get<int>(value); });
  });
}

HRESULT ZEPPLMClientCoreAttrMgr::GetString(ZEPString const& name, ZEPUnicodeString& oValue) const {
  return ZEPSandboxAnswer([&] {
    return Get("ZEPPLMClientCoreAttrMgr::GetString", Access{_entity, _key, _access}, name, Kind::String,
               [&oValue](Scalar const& value) { oValue = ZEPUnicodeString(std::get<std::string>(value).c_str()); });
  });
}

HRESULT ZEPPLMClientCoreAttrMgr::SetBoolean(ZEPString const& name, unsigned char value) {
  return ZEPSandboxAnswer([&] {
    return Set("ZEPPLMClientCoreAttrMgr::SetBoolean", Access{_entity, _key, _access}, name, Kind::Boolean, value);
  });
}

HRESULT ZEPPLMClientCoreAttrMgr::SetDouble(ZEPString const& name, double value) {
  return ZEPSandboxAnswer([&] {
    return Set("ZEPPLMClientCoreAttrMgr::SetDouble", Access{_entity, _key, _access}, name, Kind::Real, value);
  });
}

HRESULT ZEPPLMClientCoreAttrMgr::SetInteger(ZEPString const& name, int value) {
  return ZEPSandboxAnswer([&] {
    return Set("ZEPPLMClientCoreAttrMgr::SetInteger", Access{_entity, _key, _access}, name, Kind::Integer, value);
  });
}

HRESULT ZEPPLMClientCoreAttrMgr::SetString(ZEPString const& name, ZEPUnicodeString const& value) {
  return ZEPSandboxAnswer([&] {
    return Set("ZEPPLMClientCoreAttrMgr::SetString", Access{_entity, _key, _access}, name, Kind::String,
               std::string(value.ConvertToChar()));
  });
}

HRESULT ZEPPLMClientCoreAttrMgr::SetDate(ZEPString const& name, ZEPTime const& value) {
  return ZEPSandboxAnswer([&] {
    return Set("ZEPPLMClientCoreAttrMgr::SetDate", Access{_entity, _key, _access}, name, Kind::Date,
               ZEPSandbox::DateValue{value.Gettime_t()});
  });
}
