#ifndef ZEPAltLateType_h
#define ZEPAltLateType_h

// The client core's data model: a late type declares typed attributes, each
// of one kind and multiplicity; an object keeps one value slot per declared
// attribute.

#include "ZEPAltGapRing.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace ZEPAlternateHostInternal {

enum class Kind { Boolean, Integer, Real, String, Date };

// One stored value; the alternative's index is its Kind. Dates are seconds
// since 1970-01-01 00:00:00 UTC.
using Scalar = std::variant<unsigned char, int, double, std::string, long long>;

inline Kind KindOf(Scalar const& value) {
  return static_cast<Kind>(value.index());
}

struct AttributeDecl {
  std::string name;
  Kind kind;
  bool multiValued;
};

struct LateType {
  std::string name;
  std::string modeler;
  std::vector<AttributeDecl> attributes;

  // The attribute's index, -1 when undeclared.
  int Find(std::string const& attribute) const {
    for (std::size_t i = 0; i < attributes.size(); ++i) {
      if (attributes[i].name == attribute) return static_cast<int>(i);
    }
    return -1;
  }
};

// A single-valued attribute uses `single` (empty until written), a
// multi-valued one `multi`.
struct AttributeValues {
  std::optional<Scalar> single;
  GapRing<Scalar> multi;
};

}  // namespace ZEPAlternateHostInternal

#endif
