#include "../object/ZEPAltHostControl.h"
#include "../object/ZEPAltObject.h"
#include "ZEPAltKnowledge.h"

#include <map>
#include <vector>

namespace ZEPAlternateHostInternal {

namespace {

void* TypeFaces(ZEPBaseUnknown* self, IID const& iid) {
  auto* type = static_cast<TypeObject*>(self);
  if (iid == IID_ZEPICkeType) return static_cast<ZEPICkeType*>(type);
  if (iid == IID_ZEPIType) return static_cast<ZEPIType*>(type);
  if (iid == IID_ZEPBaseUnknown) return static_cast<ZEPBaseUnknown*>(type);
  return nullptr;
}

struct BasicTypes {
  std::map<std::string, TypeObject*> byName;

  TypeObject* Add(char const* name, TypeObject const* parent, bool basic) {
    TypeObject*& slot = byName[name];
    slot = new TypeObject(name, parent, basic);
    ZEPBaseUnknownAccess::State(*slot)->hostReferences = 1;
    return slot;
  }

  BasicTypes() {
    TypeObject* realFamily = Add("RealFamily", nullptr, true);
    TypeObject* real = Add("Real", realFamily, true);
    Add("Length", real, false);
    Add("Angle", real, false);
    TypeObject* stringFamily = Add("StringFamily", nullptr, true);
    Add("String", stringFamily, true);
    Add("Identifier", stringFamily, false);
    Add("Integer", nullptr, true);
    Add("Boolean", nullptr, true);
    Add("Date", nullptr, true);
  }
};

BasicTypes& Basics() {
  static auto* basics = new BasicTypes();
  return *basics;
}

// Under the host lock; each entry holds the host's reference on its type.
struct TestTypes {
  std::map<std::string, TypeObject*> products;
  std::map<std::string, TypeObject*> disciplinesByText;
  std::map<std::string, TypeObject*> disciplinesByName;
};

TestTypes& Tests() {
  static auto* tests = new TestTypes();
  return *tests;
}

template <class Map>
TypeObject* Lookup(Map const& map, std::string const& key) {
  auto const found = map.find(key);
  return found == map.end() ? nullptr : found->second;
}

}  // namespace

TypeObject::TypeObject(std::string name, TypeObject const* parent, bool basic)
    : _name(std::move(name)), _parent(parent), _basic(basic) {
  ZEPBaseUnknownState state;
  state.faces = &TypeFaces;
  state.isA = "ZEPAltType";
  Adopt(this, std::move(state));
}

ZEPUnicodeString TypeObject::GetTypeName() const {
  return ZEPUnicodeString(_name.c_str());
}

bool TypeObject::Descends(TypeObject const* ancestor) const {
  for (TypeObject const* type = this; type != nullptr; type = type->_parent) {
    if (type == ancestor) return true;
  }
  return false;
}

// Only the host's types form the hierarchy; any other object is a kind of
// none of them.
unsigned char TypeObject::IsKindOfType(ZEPIType_var const& type) const {
  if (!type) return 0;
  ZEPBaseUnknown const* target = type->GetImpl(0);
  for (TypeObject const* each = this; each != nullptr; each = each->_parent) {
    if (static_cast<ZEPBaseUnknown const*>(each) == target) return 1;
  }
  return 0;
}

unsigned char TypeObject::IsBasicType() const {
  return _basic ? 1 : 0;
}

TypeObject* BasicType(std::string const& name) {
  return Lookup(Basics().byName, name);
}

TypeObject* FindProductOrBasicType(std::string const& name) {
  TypeObject* basic = BasicType(name);
  return basic != nullptr ? basic : Lookup(Tests().products, name);
}

TypeObject* FindDisciplineTypeForText(std::string const& text) {
  return Lookup(Tests().disciplinesByText, text);
}

bool IsDisciplineTypeName(std::string const& name) {
  return Tests().disciplinesByName.count(name) != 0;
}

// A product type takes a name no other type of the dictionary has.
bool DefineProductType(std::string const& name) {
  if (name.empty()) return false;
  std::lock_guard<std::mutex> guard(HostLock());
  if (FindProductOrBasicType(name) != nullptr) return false;
  Tests().products[name] = new TypeObject(name, nullptr, false);
  return true;
}

// Several texts may stand for one discipline type.
bool DefineDisciplineType(std::string const& attributeValueText, std::string const& typeName) {
  if (attributeValueText.empty() || typeName.empty()) return false;
  std::lock_guard<std::mutex> guard(HostLock());
  TestTypes& tests = Tests();
  if (tests.disciplinesByText.count(attributeValueText) != 0) return false;
  TypeObject*& type = tests.disciplinesByName[typeName];
  if (type == nullptr) type = new TypeObject(typeName, nullptr, false);
  type->AddRef();
  tests.disciplinesByText[attributeValueText] = type;
  return true;
}

void ForgetTestTypes() {
  TestTypes forgotten;
  {
    std::lock_guard<std::mutex> guard(HostLock());
    std::swap(forgotten, Tests());
  }
  for (auto& entry : forgotten.products) entry.second->Release();
  for (auto& entry : forgotten.disciplinesByText) entry.second->Release();
  for (auto& entry : forgotten.disciplinesByName) entry.second->Release();
}

}  // namespace ZEPAlternateHostInternal
