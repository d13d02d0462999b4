#ifndef ZEPModuleExceptions_h
#define ZEPModuleExceptions_h

// What zep-sandbox says of an exception that a module's code let out of a
// call the sandbox made on it (an extension's constructor or one of its
// operations): which object's extension ran, of which class and module, and
// what was thrown. Such a throw fails the run with its own exit code.

#include <string>

namespace ZEPCli {

// The code a scenario object's extension runs: its class and the module
// that brings it ("the extension module build/libquantity.so", "the adaptor
// library .../libZEPPrdPccAdaptors.so.1").
struct ExtensionOrigin {
  std::string extension;  // as the report names it: "part/quantity"
  std::string className;
  std::string module;
};

struct CaughtException {
  std::string type;  // demangled: "std::runtime_error", "int"
  bool standard = false;
  std::string what;  // what(), for a std::exception only
};

// The exception being handled; only inside a catch block.
CaughtException CurrentException();

// "std::runtime_error: the count is refused", or "an exception that is not
// a std::exception (int)".
std::string ExceptionText(CaughtException const& exception);

// "part/quantity (class ZEPQuantityModelAttributes of the extension module
// build/libquantity.so)"
std::string OriginText(ExtensionOrigin const& origin);

struct ModuleThrow {
  ExtensionOrigin origin;
  CaughtException exception;
};

// "std::runtime_error: the count is refused, out of part/quantity (class
// ZEPQuantityModelAttributes of the extension module build/libquantity.so)"
std::string ThrowText(ModuleThrow const& thrown);

}  // namespace ZEPCli

#endif
