// The control surface of the knowledge layer: types, values and lists for a
// test's starting state, and what the knowledge instances hold.

#include "ZEPSandbox.h"

#include "ControlGuard.h"

#include "ZEPSandboxKnowledge.h"

namespace ZEPSandbox {
namespace {

using ZEPSandboxKnowledge::Basic;

// Takes over the reference the create function hands out instead of adding one. A pointer that is
// merely borrowed must not go through here, or the handle would later release a reference it never
// had.
ZEPIValue_var Adopt(ZEPIValue* value) {
  return ZEPIValue_var(value, ZEPAdoptReference());
}

// Leaves the type's reference alone: a caller that got the type from FindType still has to Drop
// it. The type may be null, which is how MakeUntypedValue asks for a value without one.
ZEPIValue_var MakeOfType(ZEPSandboxType* type, std::string const& text) {
  return Adopt(ZEPSandboxKnowledge::CreateParmValue(type, text));
}

// A value of the named type when it is a kind of `family`; empty otherwise.
ZEPIValue_var MakeInFamily(std::string const& typeName, Basic family, std::string const& text) {
  // What FindType answers is given back with Drop, so the path past the null test must reach the
  // Drop below.
  ZEPSandboxType* type = ZEPSandboxKnowledge::FindType(typeName);
  if (type == nullptr) return ZEPIValue_var();
  ZEPIValue_var value;
  // A type outside the family leaves the handle empty rather than failing loudly. MakeReal(2.5,
  // "Length") gives a value, since Length is a kind of Real and so of RealFamily; MakeReal(2.5,
  // "Identifier") gives an empty handle.
  if (type->IsKindOf(ZEPSandboxKnowledge::BasicType(family))) value = MakeOfType(type, text);
  ZEPSandboxKnowledge::Drop(type);
  return value;
}

}  // namespace

HRESULT DefineKnowledgeType(std::string const& name, std::string const& parent) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::DefineKnowledgeType()", __builtin_return_address(0)))
    return E_ACCESSDENIED;
  return ZEPSandboxKnowledge::DefineType(name, parent);
}

ZEPIValue_var MakeInteger(int value) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::MakeInteger()", __builtin_return_address(0))) return ZEPIValue_var();
  // A type from BasicType is used without a Drop, unlike one from FindType.
  return MakeOfType(ZEPSandboxKnowledge::BasicType(Basic::Integer), ZEPSandboxKnowledge::IntegerText(value));
}

ZEPIValue_var MakeReal(double value, std::string const& type) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::MakeReal()", __builtin_return_address(0))) return ZEPIValue_var();
  // The number is turned into text first, because values are created from a type and a text
  // whatever their kind.
  return MakeInFamily(type, Basic::RealFamily, ZEPSandboxKnowledge::RealText(value));
}

ZEPIValue_var MakeString(std::string const& text, std::string const& type) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::MakeString()", __builtin_return_address(0))) return ZEPIValue_var();
  // "String" and "Identifier" are both kinds of StringFamily and pass; "Integer" is not, and gives
  // an empty handle.
  return MakeInFamily(type, Basic::StringFamily, text);
}

ZEPIValue_var MakeBoolean(unsigned char value) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::MakeBoolean()", __builtin_return_address(0))) return ZEPIValue_var();
  return MakeOfType(ZEPSandboxKnowledge::BasicType(Basic::Boolean), ZEPSandboxKnowledge::BooleanText(value));
}

ZEPIValue_var MakeDate(std::string const& text) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::MakeDate()", __builtin_return_address(0))) return ZEPIValue_var();
  return MakeOfType(ZEPSandboxKnowledge::BasicType(Basic::Date), text);
}

ZEPIValue_var MakeValueOfType(std::string const& type, std::string const& text) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::MakeValueOfType()", __builtin_return_address(0))) return ZEPIValue_var();
  ZEPSandboxType* known = ZEPSandboxKnowledge::FindType(type);
  if (known == nullptr) return ZEPIValue_var();
  // No family is asked for here, so any known type will do, and the text goes on as given: "abc"
  // for an Integer is not stopped by this function.
  ZEPIValue_var value = MakeOfType(known, text);
  ZEPSandboxKnowledge::Drop(known);
  return value;
}

ZEPIValue_var MakeValueWithoutParm(std::string const& text) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::MakeValueWithoutParm()", __builtin_return_address(0)))
    return ZEPIValue_var();
  return Adopt(ZEPSandboxKnowledge::CreatePlainValue(text));
}

ZEPIValue_var MakeUntypedValue(std::string const& text) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::MakeUntypedValue()", __builtin_return_address(0))) return ZEPIValue_var();
  return MakeOfType(nullptr, text);
}

ZEPIValue_var MakeList(std::vector<ZEPIValue_var> const& items, std::optional<int> itemCount) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::MakeList()", __builtin_return_address(0))) return ZEPIValue_var();
  std::vector<ZEPIValue*> pointers;
  pointers.reserve(items.size());
  // The pointers are borrowed from the handles in items, which hold the objects during the call.
  // An empty handle keeps its slot, so that later items stay at their positions: of {a, empty, c},
  // c is still the third.
  for (ZEPIValue_var const& item : items) pointers.push_back(item.Get());
  return Adopt(ZEPSandboxKnowledge::CreateList(pointers, itemCount));
}

HRESULT DefineDisciplineType(std::string const& attributeValueText, std::string const& typeName) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::DefineDisciplineType()", __builtin_return_address(0)))
    return E_ACCESSDENIED;
  // Functions that answer a code report a refusal as E_ACCESSDENIED; the Make functions can only
  // answer an empty handle, which looks the same as an unknown type.
  return ZEPSandboxKnowledge::DefineDisciplineType(attributeValueText, typeName);
}

HRESULT DefineProductType(std::string const& name) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::DefineProductType()", __builtin_return_address(0))) return E_ACCESSDENIED;
  return ZEPSandboxKnowledge::DefineProductType(name);
}

std::map<std::string, std::string> InstanceValues(ZEPBaseUnknown const* anyMember) {
  // The shared pointer keeps the data alive while its texts are collected. No data and an instance
  // that holds nothing both give an empty map.
  std::shared_ptr<ZEPSandboxKnowledge::InstanceData> data = ZEPSandboxKnowledge::InstanceDataOf(anyMember);
  if (data == nullptr) return {};
  return data->Texts();
}

void SetParmDictionaryAvailable(bool available) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::SetParmDictionaryAvailable()", __builtin_return_address(0))) return;
  ZEPSandboxKnowledge::SetParmDictionaryAvailable(available);
}

void SetTypeDictionaryAvailable(bool available) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::SetTypeDictionaryAvailable()", __builtin_return_address(0))) return;
  ZEPSandboxKnowledge::SetTypeDictionaryAvailable(available);
}

}  // namespace ZEPSandbox
