// The knowledge types: the kind-of hierarchy, the table of known types by
// name and the discipline-type table.

#include "ZEPBaseUnknownAccess.h"
#include "ZEPSandboxCall.h"
#include "ZEPSandboxKnowledge.h"
#include "ZEPSandboxObjects.h"

#include <array>
#include <utility>

// Both faces describe the same object, so a type reached as ZEPICkeType or as ZEPIType carries one
// label and one identity.
ZEPSandboxType* ZEPSandboxType::Create(std::string const& name, ZEPSandboxType* parent, bool basic) {
  ZEPSandboxType* type = new ZEPSandboxType(name, parent, basic);
  std::string const label = "Type:" + name;
  ZEPSandboxObjects::Describe(*type, label, label,
                              {ZEPSandboxFace{IID_ZEPICkeType, type, static_cast<ZEPICkeType*>(type)},
                               ZEPSandboxFace{IID_ZEPIType, type, static_cast<ZEPIType*>(type)}},
                              false);
  return type;
}

ZEPSandboxType::ZEPSandboxType(std::string const& name, ZEPSandboxType* parent, bool basic)
    : _name(name), _parent(parent), _basic(basic) {
  // This reference keeps the whole chain of ancestors alive, which lets IsKindOf follow plain
  // pointers even after ResetTypes has emptied the tables.
  if (_parent != nullptr) ZEPSandboxKnowledge::Hold(_parent);
}

ZEPSandboxType::~ZEPSandboxType() {
  // If this was the parent's last reference, the parent is destroyed here and releases its own
  // parent in turn.
  if (_parent != nullptr) ZEPSandboxKnowledge::Drop(_parent);
}

ZEPUnicodeString ZEPSandboxType::GetTypeName() const {
  return ZEPSandboxAtomically([&] {
    ZEPSandboxCall call("ZEPIType::GetTypeName", ZEPSandboxJournalOn() ? ZEPSandboxObjects::LabelOf(this) : "",
                        std::string(), _name);
    return ZEPUnicodeString(_name.c_str());
  });
}

// An empty handle, or one on a type that is not of this layer, answers 0 and is no error. The
// answer is worked out before the journal is looked at, so it is the same with the journal on or
// off.
unsigned char ZEPSandboxType::IsKindOfType(ZEPIType_var const& type) const {
  ZEPSandboxType const* other = ZEPSandboxTypeOf(type.Get());
  bool const kind = other != nullptr && IsKindOf(other);
  if (ZEPSandboxJournalOn()) {
    ZEPSandboxCall call("ZEPIType::IsKindOfType", ZEPSandboxObjects::LabelOf(this),
                        other != nullptr ? other->Name() : std::string(), kind ? "yes" : "no");
  }
  return kind ? 1 : 0;
}

unsigned char ZEPSandboxType::IsBasicType() const {
  return _basic ? 1 : 0;
}

// Compares objects, not names, from this type up to its root. Length goes to Real and then
// RealFamily, so it is a kind of all three, but RealFamily is not a kind of Length. A null `other`
// matches nothing.
bool ZEPSandboxType::IsKindOf(ZEPSandboxType const* other) const {
  for (ZEPSandboxType const* type = this; type != nullptr; type = type->_parent) {
    if (type == other) return true;
  }
  return false;
}

ZEPSandboxType const* ZEPSandboxTypeOf(ZEPIType const* type) {
  return dynamic_cast<ZEPSandboxType const*>(type);
}

namespace ZEPSandboxKnowledge {
namespace {

// Types are held counted in the tables. The permanent ones (basic and
// predefined) are never given up, so a handle kept by a loaded module stays
// equal to every later handle on them.
class TypeTables {
 public:
  TypeTables() {
    // Parents must be made before their children: `basics` starts out null, so making Real before
    // RealFamily would quietly turn it into a root.
    basics[Index(Basic::Integer)] = Permanent("Integer", nullptr, true);
    basics[Index(Basic::RealFamily)] = Permanent("RealFamily", nullptr, true);
    basics[Index(Basic::Real)] = Permanent("Real", basics[Index(Basic::RealFamily)], true);
    basics[Index(Basic::StringFamily)] = Permanent("StringFamily", nullptr, true);
    basics[Index(Basic::String)] = Permanent("String", basics[Index(Basic::StringFamily)], true);
    basics[Index(Basic::Boolean)] = Permanent("Boolean", nullptr, true);
    basics[Index(Basic::Date)] = Permanent("Date", nullptr, true);
    Permanent("Length", basics[Index(Basic::Real)], false);
    Permanent("Angle", basics[Index(Basic::Real)], false);
    // Placed under StringFamily and not String, so IsKindOf answers false for Identifier against
    // String.
    Permanent("Identifier", basics[Index(Basic::StringFamily)], false);
    Permanent("Feature", nullptr, false);
  }

  // The enumerators run from 0 to 6 and index the seven slots of `basics`; a new Basic needs a
  // larger array and an entry in the constructor.
  static std::size_t Index(Basic basic) { return static_cast<std::size_t>(basic); }

  // The answer is a borrowed pointer. Callers hold the lock, and take a reference before letting
  // it go if they keep the type.
  ZEPSandboxType* Known(std::string const& name) const {
    auto permanentType = permanent.find(name);
    if (permanentType != permanent.end()) return permanentType->second;
    auto addedType = added.find(name);
    return addedType != added.end() ? addedType->second : nullptr;
  }

  // The caller holds the lock; the new type's one reference is the table's.
  ZEPSandboxType* Add(std::string const& name, ZEPSandboxType* parent) {
    // Callers first check that Known finds nothing, because emplace would leave an existing entry
    // in place and the new type would belong to no table.
    ZEPSandboxType* type = ZEPSandboxType::Create(name, parent, false);
    added.emplace(name, type);
    return type;
  }

  // Guards `added` and `disciplines`. The other two are filled in the constructor and not changed
  // afterwards, which is why BasicType reads without it.
  std::mutex lock;
  // Borrowed pointers: the reference is the one `permanent` holds under the same object's name.
  std::array<ZEPSandboxType*, 7> basics{};
  std::map<std::string, ZEPSandboxType*> permanent;
  std::map<std::string, ZEPSandboxType*> added;
  // Each entry holds a reference of its own, besides the one the type's table has.
  std::map<std::string, ZEPSandboxType*> disciplines;  // attribute value text to a type of `permanent` or `added`

 private:
  ZEPSandboxType* Permanent(std::string const& name, ZEPSandboxType* parent, bool basic) {
    ZEPSandboxType* type = ZEPSandboxType::Create(name, parent, basic);
    ZEPBaseUnknownAccess::EnterLedger(type);
    permanent.emplace(name, type);
    return type;
  }
};

// Never destroyed: a module may still hold types while the process ends.
TypeTables& Tables() {
  static TypeTables* tables = new TypeTables();
  return *tables;
}

// Called with the lock held, so a ResetTypes on another thread cannot release the type between
// finding and counting it.
ZEPSandboxType* Counted(ZEPSandboxType* type) {
  if (type != nullptr) ZEPSandboxKnowledge::Hold(type);
  return type;
}

}  // namespace

ZEPSandboxType* BasicType(Basic basic) {
  return Tables().basics[TypeTables::Index(basic)];
}

ZEPSandboxType* FindType(std::string const& name) {
  TypeTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  return Counted(tables.Known(name));
}

// Every refusal comes before Add, so a failed call changes nothing. One lock spans the checks and
// the Add, so two threads cannot both define the same name. An empty parent makes a root; "Width"
// under "Length" becomes a kind of Real and RealFamily too.
HRESULT DefineType(std::string const& name, std::string const& parent) {
  if (name.empty()) return E_INVALIDARG;
  TypeTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  if (tables.Known(name) != nullptr) return E_INVALIDARG;
  ZEPSandboxType* parentType = nullptr;
  if (!parent.empty()) {
    parentType = tables.Known(parent);
    if (parentType == nullptr) return E_INVALIDARG;
  }
  tables.Add(name, parentType);
  return S_OK;
}

HRESULT DefineProductType(std::string const& name) {
  return DefineType(name, std::string());
}

HRESULT DefineDisciplineType(std::string const& attributeValueText, std::string const& typeName) {
  if (attributeValueText.empty() || typeName.empty()) return E_INVALIDARG;
  TypeTables& tables = Tables();
  ZEPSandboxType* replaced = nullptr;
  {
    std::lock_guard<std::mutex> guard(tables.lock);
    ZEPSandboxType* type = tables.Known(typeName);
    // Unlike an unknown parent in DefineType, an unknown type name is accepted here and becomes a
    // new root type.
    if (type == nullptr) type = tables.Add(typeName, nullptr);
    // Counted before the old entry is dropped, so recording the same type again for a text nets to
    // no change.
    ZEPSandboxKnowledge::Hold(type);
    auto entry = tables.disciplines.find(attributeValueText);
    if (entry == tables.disciplines.end()) {
      tables.disciplines.emplace(attributeValueText, type);
    } else {
      replaced = entry->second;
      entry->second = type;
    }
  }
  if (replaced != nullptr) ZEPSandboxKnowledge::Drop(replaced);
  return S_OK;
}

ZEPSandboxType* FindDisciplineType(std::string const& attributeValueText) {
  TypeTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  auto entry = tables.disciplines.find(attributeValueText);
  return entry != tables.disciplines.end() ? Counted(entry->second) : nullptr;
}

// The table is keyed by text, so the names need a scan. A type that is known but recorded for no
// text answers false.
bool IsDisciplineTypeName(std::string const& typeName) {
  TypeTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  for (auto const& entry : tables.disciplines) {
    if (entry.second->Name() == typeName) return true;
  }
  return false;
}

void MakePermanentTypes() {
  // Called for its side effect: the first use of the tables makes the permanent types.
  Tables();
}

void ResetTypes() {
  TypeTables& tables = Tables();
  std::map<std::string, ZEPSandboxType*> disciplines;
  std::map<std::string, ZEPSandboxType*> added;
  {
    std::lock_guard<std::mutex> guard(tables.lock);
    disciplines.swap(tables.disciplines);
    added.swap(tables.added);
  }
  // Released outside the lock: a type going away releases its parent.
  for (auto const& entry : disciplines) ZEPSandboxKnowledge::Drop(entry.second);
  // The order among these does not matter: a parent dropped before its child lives on through the
  // child's reference and goes when the child does.
  for (auto const& entry : added) ZEPSandboxKnowledge::Drop(entry.second);
}

}  // namespace ZEPSandboxKnowledge
