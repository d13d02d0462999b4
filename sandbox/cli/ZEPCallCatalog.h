#ifndef ZEPCallCatalog_h
#define ZEPCallCatalog_h

// The calls a scenario step can make: every public operation of the four
// adaptors (the model attributes through ZEPIPsiModelAttributes), the
// base-entity service, and two calls on the sandbox itself. Each call names
// the step fields that carry its arguments.

#include <string>
#include <vector>

namespace ZEPCli {

// Whom a call goes to.
enum class Family {
  ModelAttributes,    // an extension of the object that is a ZEPEPsiModelAttributesPsiAdaptor2
  Properties,         // ... a ZEPPrdPsiPLMPropertiesForApplicationAdaptor
  InstanceExtension,  // ... a ZEPPrdInstanceExtensionAdapter
  Actions,            // ... a ZEPPrdPLMClientCoreInformSEOnActionAdaptor
  Service,            // ZEPPsiPCCServices::GetBaseEntity
  Sandbox,            // the sandbox's control surface
};

enum class ArgumentKind {
  Text,          // a JSON string
  Integer,       // a 32-bit integer
  Short,         // a 16-bit integer
  Seconds,       // a 64-bit count of seconds since 1970-01-01 00:00:00 UTC
  Real,          // a number
  Boolean,       // true or false
  Texts,         // an array of strings
  Integers,      // an array of 32-bit integers
  Booleans,      // an array of true or false
  Reals,         // an array of numbers
  Bytes,         // an array of integers 0 to 255
  Value,         // a knowledge value: a name, an inline value, or null
  ObjectOrNull,  // an object's name, or null
};

struct ArgumentSpec {
  char const* field;
  ArgumentKind kind;
  bool required;
};

struct CallSpec {
  char const* name;
  Family family;
  std::vector<ArgumentSpec> arguments;
  // Whether the call hands back an out-value that a step's "out" can check.
  bool answersOut = false;
};

// Null for a name that is no call.
CallSpec const* FindCall(std::string const& name);

// The library class whose objects (or objects of a class derived from it)
// take the family's calls; null for the service and the sandbox.
char const* FamilyClass(Family family);

// Whether the family's calls go to an extension of a scenario object.
bool CallsAnObject(Family family);

}  // namespace ZEPCli

#endif
