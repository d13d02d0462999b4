// The late types the setup declares, and the setup's direct reads and writes
// of an object's attributes (no key, no event, no notification).

#include "../object/ZEPAltComponent.h"
#include "../object/ZEPAltHostControl.h"
#include "../object/ZEPAltObject.h"
#include "ZEPAltClientCore.h"

#include <map>
#include <set>

namespace ZEPAlternateHostInternal {

namespace {

// Under the host lock. An object keeps its late type after the table lets go.
std::map<std::string, std::shared_ptr<LateType const>>& LateTypes() {
  // Allocated on first use and never deleted, so code that runs while static objects are being
  // destroyed can still reach the table.
  static auto* lateTypes = new std::map<std::string, std::shared_ptr<LateType const>>();
  return *lateTypes;
}

}  // namespace

// Answers false, and changes nothing, for an empty type or modeler name, an empty or repeated
// attribute name, or a type name already in the table; the first definition of a name stays.
// Repeated attribute names must be refused because LateType::Find answers the first match, so the
// second one's slot could never be reached by name.
bool DefineLateType(LateType lateType) {
  if (lateType.name.empty() || lateType.modeler.empty()) return false;
  std::set<std::string> names;
  for (AttributeDecl const& attribute : lateType.attributes) {
    if (attribute.name.empty() || !names.insert(attribute.name).second) return false;
  }
  std::lock_guard<std::mutex> guard(HostLock());
  // Copied before the move below, which leaves lateType's own name unspecified and so unfit as the
  // key.
  std::string const name = lateType.name;
  return LateTypes().emplace(name, std::make_shared<LateType const>(std::move(lateType))).second;
}

// The shared pointer is copied under the lock, so the type stays alive for the caller even if
// ForgetLateTypes clears the table right after.
std::shared_ptr<LateType const> FindLateType(std::string const& name) {
  std::lock_guard<std::mutex> guard(HostLock());
  auto const found = LateTypes().find(name);
  return found == LateTypes().end() ? nullptr : found->second;
}

void ForgetLateTypes() {
  std::lock_guard<std::mutex> guard(HostLock());
  LateTypes().clear();
}

// A single-valued attribute takes exactly one value.
bool WriteAttribute(ZEPBaseUnknown const* anyFace, std::string const& name, std::vector<Scalar> const& values) {
  ZEPPLMClientCoreEntityData* component = anyFace == nullptr ? nullptr : ComponentOf(anyFace);
  if (component == nullptr) return false;
  int const index = component->lateType->Find(name);
  if (index < 0) return false;
  AttributeDecl const& declared = component->lateType->attributes[static_cast<std::size_t>(index)];
  // This also turns away an empty list for a single-valued attribute, which makes values.front()
  // below valid. For a multi-valued attribute an empty list is accepted and empties it.
  if (!declared.multiValued && values.size() != 1) return false;
  // Every value is checked before the slot is touched, so a refused write leaves the old values
  // whole: an integer attribute given 1 and then 2.0 fails at the second value and stores neither.
  for (Scalar const& value : values) {
    if (KindOf(value) != declared.kind) return false;
  }
  std::lock_guard<std::mutex> guard(HostLock());
  AttributeValues& slot = component->values[static_cast<std::size_t>(index)];
  if (!declared.multiValued) {
    slot.single = values.front();
    return true;
  }
  // The list replaces what was there; each value then goes in at the current size, which keeps the
  // order given.
  slot.multi.Clear();
  for (Scalar const& value : values) slot.multi.Insert(slot.multi.Size(), value);
  return true;
}

// No answer means that the object or the attribute was not found; an empty vector means that the
// attribute is declared but holds no value.
std::optional<std::vector<Scalar>> ReadAttribute(ZEPBaseUnknown const* anyFace, std::string const& name) {
  ZEPPLMClientCoreEntityData* component = anyFace == nullptr ? nullptr : ComponentOf(anyFace);
  if (component == nullptr) return std::nullopt;
  int const index = component->lateType->Find(name);
  if (index < 0) return std::nullopt;
  std::lock_guard<std::mutex> guard(HostLock());
  AttributeValues const& slot = component->values[static_cast<std::size_t>(index)];
  std::vector<Scalar> values;
  if (component->lateType->attributes[static_cast<std::size_t>(index)].multiValued) {
    for (int i = 0; i < slot.multi.Size(); ++i) values.push_back(slot.multi.At(i));
  } else if (slot.single) {
    values.push_back(*slot.single);
  }
  return values;
}

// Empty both for an object without a component and for one that has no discipline yet; callers
// cannot tell the two apart here.
std::string DisciplineOf(ZEPBaseUnknown const* anyFace) {
  ZEPPLMClientCoreEntityData* component = anyFace == nullptr ? nullptr : ComponentOf(anyFace);
  if (component == nullptr) return std::string();
  std::lock_guard<std::mutex> guard(HostLock());
  return component->discipline;
}

}  // namespace ZEPAlternateHostInternal
