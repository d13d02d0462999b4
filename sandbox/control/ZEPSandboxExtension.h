#ifndef ZEPSandboxExtension_h
#define ZEPSandboxExtension_h

// How a module makes its extension classes known to the sandbox host by
// name, so that zep-sandbox scenarios can attach them to objects, and how an
// extension records the calls it receives: all a module may call of the
// sandbox. The control surface (ZEPSandbox.h) is not reachable from here nor
// from the targets a module links. One line per class, at namespace scope in
// a source of the module:
//
//   ZEP_SANDBOX_EXTENSION(ZEPQuantityModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
//
// The first argument is the class, written as scenarios name it; the second
// the adaptor library's class it derives from, whose host interfaces the
// objects answer for. The class is constructible from
// ZEPSandbox::ExtensionSettings const& (what a scenario's extension entry
// gives it) or with no argument. The registration is made when the module
// is loaded and withdrawn when it is unloaded; in a program, at its start
// and exit. A registration in a static library is only made if the linker
// keeps its object file: put the line in a source the program or module
// compiles, or in the source of the class itself.
//
// The host keeps every registration; a name registered a second time is
// kept as a conflict that is never made (zep-sandbox refuses to run then).
// A registration written by hand must make an object of its base's class
// or of one derived from it: the sandbox checks what the create function
// made, by its type information, and refuses the object otherwise (see
// ZEPSandbox::CreateComponent and ExtensionSpec::base).

#include "ZEPBaseUnknown.h"
#include "ZEPResult.h"

#include <string>
#include <type_traits>

#ifndef ZEP_SANDBOX_API
#define ZEP_SANDBOX_API __attribute__((visibility("default")))
#endif

namespace ZEPSandbox {

// What a scenario's extension entry gives the object it makes.
struct ExtensionSettings {
  HRESULT refusal = E_INVALIDARG;  // the code a refusing extension answers
};

// Records that `extension` received `call` (e.g. "SetIntegerSva(V_count, 3)")
// under the extension's label; read with ExtensionCalls() (ZEPSandbox.h). It
// makes no host call, so it never shows in the journal. In the extension's
// constructor, while the sandbox makes it for a component, the label is the
// one it is made for ("Part#1/gauge"), the same in every run.
ZEP_SANDBOX_API void RecordExtensionCall(ZEPBaseUnknown const* extension, std::string const& call);

// The object's label ("Part#1", "IntegerValue#3"), as the sandbox's records
// name it; for an object the sandbox did not make, "object@<address>". It
// reads and changes nothing else, and makes no host call.
ZEP_SANDBOX_API std::string LabelOf(ZEPBaseUnknown const* object);

// One registration. The texts and the function live in the registering
// module: they are valid until it is unloaded.
struct ExtensionClass {
  char const* name;  // the class, as scenarios name it
  char const* base;  // the adaptor library's class it derives from
  // A new object holding one reference, as ZEPBaseUnknown of its base.
  ZEPBaseUnknown* (*create)(ExtensionSettings const& settings);
};

// What ZEP_SANDBOX_EXTENSION does; the registration is known by its address
// until it is withdrawn.
ZEP_SANDBOX_API void RegisterExtensionClass(ExtensionClass const* registration);
ZEP_SANDBOX_API void WithdrawExtensionClass(ExtensionClass const* registration);

namespace ExtensionDetail {

template <class Class, class Base>
ZEPBaseUnknown* Create(ExtensionSettings const& settings) {
  static_assert(std::is_base_of<Base, Class>::value, "an extension class must derive from the base it names");
  static_assert(std::is_base_of<ZEPBaseUnknown, Base>::value, "an extension's base must be a host component class");
  static_assert(
      std::is_constructible<Class, ExtensionSettings const&>::value || std::is_default_constructible<Class>::value,
      "an extension class must be constructible from ExtensionSettings const& or with no argument");
  Base* made = nullptr;
  if constexpr (std::is_constructible<Class, ExtensionSettings const&>::value) {
    made = new Class(settings);
  } else {
    (void)settings;
    made = new Class();
  }
  // Through the base, so that the faces cast from its ZEPBaseUnknown.
  return made;
}

// Registers on construction, withdraws on destruction.
class Registrar {
 public:
  explicit Registrar(ExtensionClass registration) : _registration(registration) {
    RegisterExtensionClass(&_registration);
  }
  ~Registrar() { WithdrawExtensionClass(&_registration); }

  Registrar(Registrar const&) = delete;
  Registrar& operator=(Registrar const&) = delete;

 private:
  ExtensionClass const _registration;
};

}  // namespace ExtensionDetail

}  // namespace ZEPSandbox

#define ZEP_SANDBOX_EXTENSION_JOIN2(first, second) first##second
#define ZEP_SANDBOX_EXTENSION_JOIN(first, second) ZEP_SANDBOX_EXTENSION_JOIN2(first, second)

// The registrar has internal linkage, so that two modules, or a module and a
// program, never share one whatever their symbol visibility. A semicolon
// after the line is allowed, not needed.
#define ZEP_SANDBOX_EXTENSION(Class, Base)                                                                     \
  namespace {                                                                                                  \
  ::ZEPSandbox::ExtensionDetail::Registrar const ZEP_SANDBOX_EXTENSION_JOIN(zepSandboxExtension, __COUNTER__){ \
      ::ZEPSandbox::ExtensionClass{#Class, #Base, &::ZEPSandbox::ExtensionDetail::Create<Class, Base>}};       \
  }

#endif
