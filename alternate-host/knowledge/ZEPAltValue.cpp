// Knowledge values (with their knowledge-parameter face) and lists.

#include "../object/ZEPAltHostControl.h"
#include "../object/ZEPAltObject.h"
#include "ZEPAltKnowledge.h"
#include "ZEPICkeParm.h"
#include "ZEPIList.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ZEPAlternateHostInternal {

namespace {

// The whole text as a decimal integer of int's range; 0 when it is none.
int IntegerOfText(std::string const& text) {
  char* end = nullptr;
  errno = 0;
  long long const value = std::strtoll(text.c_str(), &end, 10);
  if (text.empty() || *end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX) return 0;
  return static_cast<int>(value);
}

double RealOfText(std::string const& text) {
  char* end = nullptr;
  double const value = std::strtod(text.c_str(), &end);
  return text.empty() || *end != '\0' ? 0.0 : value;
}

// The shortest decimal that reads back to the same real.
std::string TextOfReal(double value) {
  char text[32];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

class ValueObject : public ZEPICkeParm {
 public:
  ValueObject(TypeObject* type, Scalar value) : _type(type), _value(std::move(value)) {}

  int GetIntegerValue() const override {
    switch (KindOf(_value)) {
      case Kind::Boolean:
        return std::get<unsigned char>(_value) != 0;
      case Kind::Integer:
        return std::get<int>(_value);
      case Kind::Real: {
        double const real = std::trunc(std::get<double>(_value));
        return real >= INT_MIN && real <= INT_MAX ? static_cast<int>(real) : 0;
      }
      case Kind::String:
      case Kind::Date:
        break;
    }
    return IntegerOfText(std::get<std::string>(_value));
  }

  double GetRealValue() const override {
    switch (KindOf(_value)) {
      case Kind::Boolean:
        return std::get<unsigned char>(_value) != 0 ? 1.0 : 0.0;
      case Kind::Integer:
        return std::get<int>(_value);
      case Kind::Real:
        return std::get<double>(_value);
      case Kind::String:
      case Kind::Date:
        break;
    }
    return RealOfText(std::get<std::string>(_value));
  }

  ZEPUnicodeString GetTextValue() const override {
    switch (KindOf(_value)) {
      case Kind::Boolean:
        return ZEPUnicodeString(std::get<unsigned char>(_value) != 0 ? "true" : "false");
      case Kind::Integer:
        return ZEPUnicodeString(std::to_string(std::get<int>(_value)).c_str());
      case Kind::Real:
        return ZEPUnicodeString(TextOfReal(std::get<double>(_value)).c_str());
      case Kind::String:
      case Kind::Date:
        break;
    }
    return ZEPUnicodeString(std::get<std::string>(_value).c_str());
  }

  unsigned char GetBooleanValue() const override {
    switch (KindOf(_value)) {
      case Kind::Boolean:
        return std::get<unsigned char>(_value) != 0;
      case Kind::Integer:
        return std::get<int>(_value) != 0;
      case Kind::Real: {
        double const real = std::get<double>(_value);
        return !std::isnan(real) && real != 0.0;
      }
      case Kind::String:
      case Kind::Date:
        break;
    }
    return std::get<std::string>(_value) == "true";
  }

  ZEPICkeType_var GetParmType() const override {
    _type->AddRef();
    return ZEPICkeType_var(_type, ZEPAdoptReference());
  }

 private:
  TypeObject* _type;  // a basic type, which never goes
  Scalar _value;      // texts and dates as their text
};

// A list reads as no number and no boolean; its text joins its items' with
// ", ".
class ListObject : public ZEPIList {
 public:
  explicit ListObject(std::vector<ZEPIValue_var> items) : _items(std::move(items)) {}

  int GetIntegerValue() const override { return 0; }
  double GetRealValue() const override { return 0.0; }
  unsigned char GetBooleanValue() const override { return 0; }
  ZEPUnicodeString GetTextValue() const override {
    std::string text;
    for (std::size_t i = 0; i < _items.size(); ++i) {
      if (i > 0) text += ", ";
      if (!!_items[i]) text += _items[i]->GetTextValue().ConvertToChar();
    }
    return ZEPUnicodeString(text.c_str());
  }

  int GetItemCount() const override { return static_cast<int>(_items.size()); }

  HRESULT GetItem(int position, ZEPIValue_var& oItem) const override {
    if (position < 1 || position > GetItemCount()) {
      oItem = nullptr;
      return E_INVALIDARG;
    }
    oItem = _items[static_cast<std::size_t>(position - 1)];
    return S_OK;
  }

 private:
  std::vector<ZEPIValue_var> _items;
};

void* ValueFaces(ZEPBaseUnknown* self, IID const& iid) {
  auto* value = static_cast<ValueObject*>(self);
  if (iid == IID_ZEPICkeParm) return static_cast<ZEPICkeParm*>(value);
  if (iid == IID_ZEPIValue) return static_cast<ZEPIValue*>(value);
  if (iid == IID_ZEPBaseUnknown) return self;
  return nullptr;
}

void* ListFaces(ZEPBaseUnknown* self, IID const& iid) {
  auto* list = static_cast<ListObject*>(self);
  if (iid == IID_ZEPIList) return static_cast<ZEPIList*>(list);
  if (iid == IID_ZEPIValue) return static_cast<ZEPIValue*>(list);
  if (iid == IID_ZEPBaseUnknown) return self;
  return nullptr;
}

template <class Made>
Made* Registered(Made* made, FaceFinder faces, char const* isA) {
  ZEPBaseUnknownState state;
  state.faces = faces;
  state.isA = isA;
  Adopt(made, std::move(state));
  return made;
}

bool Fits(std::string const& typeName, TypeObject const* type, Kind kind) {
  if (typeName == "Integer") return kind == Kind::Integer;
  if (typeName == "Boolean") return kind == Kind::Boolean;
  if (typeName == "Date") return kind == Kind::String;
  if (type->Descends(BasicType("RealFamily"))) return kind == Kind::Real;
  if (type->Descends(BasicType("StringFamily"))) return kind == Kind::String;
  return false;
}

}  // namespace

ZEPIValue* MakeValue(std::string const& typeName, Scalar const& value) {
  TypeObject* type = BasicType(typeName);
  if (type == nullptr || !Fits(typeName, type, KindOf(value))) return nullptr;
  return Registered(new ValueObject(type, value), &ValueFaces, "ZEPAltValue");
}

ZEPIValue* MakeList(std::vector<ZEPIValue_var> const& items) {
  return Registered(new ListObject(items), &ListFaces, "ZEPAltList");
}

}  // namespace ZEPAlternateHostInternal
