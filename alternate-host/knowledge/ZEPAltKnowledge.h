#ifndef ZEPAltKnowledge_h
#define ZEPAltKnowledge_h

// The knowledge layer's inside: its types and their tables.
//
// The basic types (the dictionary's, their families, and Length, Angle and
// Identifier) live as long as the process: the dictionaries answer the same
// objects on every call, and the host's own reference on each never goes.
// Product and discipline types are the setup's, let go at its Reset.

#include "ZEPICkeType.h"
#include "ZEPIType.h"

#include <string>

namespace ZEPAlternateHostInternal {

class TypeObject : public ZEPICkeType {
 public:
  // `parent` null for a root; a parent is a basic type, which never goes.
  TypeObject(std::string name, TypeObject const* parent, bool basic);

  ZEPUnicodeString GetTypeName() const override;
  unsigned char IsKindOfType(ZEPIType_var const& type) const override;
  unsigned char IsBasicType() const override;

  std::string const& Name() const { return _name; }
  bool Descends(TypeObject const* ancestor) const;

 private:
  std::string _name;
  TypeObject const* _parent;
  bool _basic;
};

// Not counted; null for a name that is no basic type.
TypeObject* BasicType(std::string const& name);

// Under the host lock, not counted: the type that the type dictionary knows
// by `name`; the discipline type that an attribute value's text stands for;
// whether `name` names a discipline type.
TypeObject* FindProductOrBasicType(std::string const& name);
TypeObject* FindDisciplineTypeForText(std::string const& text);
bool IsDisciplineTypeName(std::string const& name);

// For the setup's Reset.
void ForgetTestTypes();

}  // namespace ZEPAlternateHostInternal

#endif
