#ifndef ZEPAltHostControl_h
#define ZEPAltHostControl_h

// The host's own control surface, exported for its test setup only (under
// this namespace, beside the host's declared interface): it makes the late
// types, objects, values and types that tests work with and reads back what
// a call did. No module is meant to call it.

#include "../clientcore/ZEPAltLateType.h"
#include "ZEPBaseUnknown.h"
#include "ZEPIID.h"
#include "ZEPIValue.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#define ZEP_ALT_CONTROL __attribute__((visibility("default")))

namespace ZEPAlternateHostInternal {

struct ExtensionSpec {
  std::string name;
  ZEPBaseUnknown* object;  // its one reference passes to the component
  std::vector<std::pair<IID, void*>> faces;
};

struct EventRecord {
  std::string category;
  ZEPBaseUnknown const* object;
  std::string objectType;
  std::string identity;  // the component's identifier; empty for an object of none
  int action;
};

struct TraceRecord {
  std::string heading;
  std::string text;
};

// Lets go of every object, late type, product and discipline type, event and
// trace line; keys, registrations, trace channels and the dictionaries stay.
ZEP_ALT_CONTROL void Reset();

// False for an empty or used name, an empty modeler, an empty or repeated
// attribute name.
ZEP_ALT_CONTROL bool DefineLateType(LateType lateType);
// The implementation's face, counted; null for an undeclared late type (the
// extensions are then released).
ZEP_ALT_CONTROL ZEPBaseUnknown* CreateObject(std::string const& lateType, std::vector<ExtensionSpec> extensions,
                                             bool specializedEntity, bool knowledgeInstance);
// Not counted; null when none.
ZEP_ALT_CONTROL ZEPBaseUnknown* FindExtension(ZEPBaseUnknown const* anyFace, std::string const& name);

ZEP_ALT_CONTROL bool WriteAttribute(ZEPBaseUnknown const* anyFace, std::string const& name,
                                    std::vector<Scalar> const& values);
ZEP_ALT_CONTROL std::optional<std::vector<Scalar>> ReadAttribute(ZEPBaseUnknown const* anyFace,
                                                                 std::string const& name);
ZEP_ALT_CONTROL std::string DisciplineOf(ZEPBaseUnknown const* anyFace);

// A value of the named type, counted: an int for "Integer", a byte for
// "Boolean", a double for a kind of the real family, a text for a kind of the
// string family or for "Date". Null when the value does not fit the type.
ZEP_ALT_CONTROL ZEPIValue* MakeValue(std::string const& typeName, Scalar const& value);
ZEP_ALT_CONTROL ZEPIValue* MakeList(std::vector<ZEPIValue_var> const& items);

ZEP_ALT_CONTROL bool DefineDisciplineType(std::string const& attributeValueText, std::string const& typeName);
ZEP_ALT_CONTROL bool DefineProductType(std::string const& name);

ZEP_ALT_CONTROL std::vector<EventRecord> Events();
ZEP_ALT_CONTROL std::vector<TraceRecord> TraceLines();

// The counts of every host object but the two dictionaries, summed.
ZEP_ALT_CONTROL long HeldReferences();
// Misuse recorded since the host was loaded.
ZEP_ALT_CONTROL long Faults();

}  // namespace ZEPAlternateHostInternal

#endif
