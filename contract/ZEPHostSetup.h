#ifndef ZEPHostSetup_h
#define ZEPHostSetup_h

// What the host contract suite and the portable suite ask of a host in order
// to make what they test with: a late type with its attributes, a product
// object with extensions, knowledge values, discipline and product types,
// and a way to read back what a call did. Nothing else of a host is reached
// from those suites but the host's declarations (host/).
//
// Each host supplies this once: one source that defines
// ZEPHostSetup::TheHost(), built into the host's setup target (see
// zep_add_host_contract_tests). It is test-only code: no module and no
// library calls it.
//
// Knowledge types every host must know by these names: "Integer", "Real",
// "String", "Boolean", "Date" (the dictionary's basic types), "Length" (a
// kind of Real) and "Identifier" (a kind of the string family, not of
// String).

#include "ZEPBaseUnknown.h"
#include "ZEPIID.h"
#include "ZEPIValue.h"
#include "ZEPResult.h"
#include "ZEPVar.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace ZEPHostSetup {

enum class Kind { Boolean, Integer, Real, String, Date };

struct Attribute {
  std::string name;
  Kind kind;
  bool multiValued;
};

struct Date {
  long long seconds;  // since 1970-01-01 00:00:00 UTC
  bool operator==(Date const& other) const { return seconds == other.seconds; }
};

// One stored value, by the attribute's kind: unsigned char for booleans,
// int, double, std::string (UTF-8), Date.
using Scalar = std::variant<unsigned char, int, double, std::string, Date>;

// One interface an extension answers for: its identifier and the cast from
// the extension object to that interface.
struct Face {
  IID const* iid;
  void* (*cast)(ZEPBaseUnknown* extension);
};

// How to make one extension of an object.
struct Extension {
  std::string name;                         // what IsA() answers on the extension
  std::function<ZEPBaseUnknown*()> create;  // a new object holding one reference
  std::vector<Face> faces;
};

template <class Made, class Interface>
void* CastTo(ZEPBaseUnknown* extension) {
  return static_cast<Interface*>(static_cast<Made*>(extension));
}

// An extension made with `new Made` that answers for each of `Interfaces`.
template <class Made, class... Interfaces>
Extension MakeExtension(std::string name) {
  return Extension{std::move(name),
                   [] { return static_cast<ZEPBaseUnknown*>(new Made()); },
                   {Face{&ZEPInterfaceTraits<Interfaces>::Id(), &CastTo<Made, Interfaces>}...}};
}

// Which of the host's own faces an object gets besides its extensions.
// Without the specialized entity the object has no client-core face at all
// (nor a base entity); without the knowledge instance it has no
// ZEPIInstance face.
struct Faces {
  bool specializedEntity = true;
  bool knowledgeInstance = true;
};

// One record of the PLM event log.
struct LoggedEvent {
  std::string category;
  ZEPBaseUnknown const* object;  // the object logged, as LogPLMEvent received it; not counted
  std::string objectType;        // its IsA() at the time
  int action;
};

struct TraceLine {
  std::string heading;  // the method name the error line was opened with
  std::string text;     // what was written after it, up to endl
};

class Host {
 public:
  virtual ~Host() = default;

  // Back to a host with no late types, objects, values, discipline or product
  // types, events or trace lines of a test's making. What a loaded library
  // holds (its key and registration, its dictionary handles) stays valid.
  // Called before each test.
  virtual void Reset() = 0;

  // Declares a late type of `modeler` and its attributes. False when the host
  // refuses (a name in use, an empty name, a repeated attribute).
  virtual bool DefineLateType(std::string const& lateType, std::vector<Attribute> const& attributes,
                              std::string const& modeler = "PRODUCT") = 0;

  // A product object of a declared late type: its implementation, the faces
  // `faces` asks for, and the extensions in order, each answering for its
  // faces. A handle on the implementation, whose IsA() is the late type; an
  // empty handle when the late type is not declared. The host keeps the
  // object until Reset.
  virtual ZEPBaseUnknown_var CreateObject(std::string const& lateType, std::vector<Extension> const& extensions,
                                          Faces const& faces = Faces()) = 0;

  // The extension of that name on the object of `anyFace`, not counted;
  // null when there is none.
  virtual ZEPBaseUnknown* FindExtension(ZEPBaseUnknown const* anyFace, std::string const& name) = 0;

  // A starting state, written without key, event or notification: one value
  // for a single-valued attribute, any number for a multi-valued one. False,
  // changing nothing, for an undeclared name or a value of another kind.
  virtual bool WriteAttribute(ZEPBaseUnknown const* anyFace, std::string const& name,
                              std::vector<Scalar> const& values) = 0;
  // The attribute's values in position order; none for a single-valued
  // attribute never written. nullopt for an undeclared name.
  virtual std::optional<std::vector<Scalar>> ReadAttribute(ZEPBaseUnknown const* anyFace, std::string const& name) = 0;
  // The discipline type name AddDisciplineOntoObject put on the object; empty
  // when none.
  virtual std::string DisciplineOf(ZEPBaseUnknown const* anyFace) = 0;

  // Values with the knowledge-parameter face (ZEPICkeParm) and ZEPIValue.
  virtual ZEPIValue_var MakeInteger(int value) = 0;
  // `type` is "Real" or a kind of it ("Length").
  virtual ZEPIValue_var MakeReal(double value, std::string const& type = "Real") = 0;
  // `type` is "String" or a kind of the string family ("Identifier").
  virtual ZEPIValue_var MakeString(std::string const& text, std::string const& type = "String") = 0;
  virtual ZEPIValue_var MakeBoolean(unsigned char value) = 0;
  // A date value whose text form is `text`.
  virtual ZEPIValue_var MakeDate(std::string const& text) = 0;
  // A list (ZEPIList and ZEPIValue faces) of the items, in order.
  virtual ZEPIValue_var MakeList(std::vector<ZEPIValue_var> const& items) = 0;

  // The type that RetrieveDisciplineTypeFromAttributeValue finds for
  // `attributeValueText`. False when refused.
  virtual bool DefineDisciplineType(std::string const& attributeValueText, std::string const& typeName) = 0;
  // A product type that the type dictionary's FindTypeByName finds. False
  // when refused.
  virtual bool DefineProductType(std::string const& name) = 0;

  // The PLM event log since Reset, in order.
  virtual std::vector<LoggedEvent> Events() = 0;
  // The error trace lines completed since Reset, in order.
  virtual std::vector<TraceLine> TraceLines() = 0;

  // The references held now on every counted object the host made, summed
  // over the objects (over each face where the host counts faces apart); the
  // parameter and type dictionaries are left out, since a loaded library may
  // keep a handle on them until it is unloaded. Two readings around a call
  // that gives back all it takes are equal.
  virtual long HeldReferences() = 0;
};

// The host's one setup, made on first use.
Host& TheHost();

}  // namespace ZEPHostSetup

#endif
