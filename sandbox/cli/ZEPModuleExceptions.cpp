#include "ZEPModuleExceptions.h"

#include <cxxabi.h>

#include <cstdlib>
#include <exception>
#include <typeinfo>

namespace ZEPCli {

namespace {

std::string Demangled(char const* name) {
  int status = 0;
  char* readable = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string text = status == 0 && readable != nullptr ? readable : name;
  std::free(readable);
  return text;
}

}  // namespace

CaughtException CurrentException() {
  CaughtException caught;
  std::type_info const* type = abi::__cxa_current_exception_type();
  caught.type = type != nullptr ? Demangled(type->name()) : std::string("an unknown type");
  try {
    throw;
  } catch (std::exception const& exception) {
    caught.standard = true;
    caught.what = exception.what();
  } catch (...) {
  }
  return caught;
}

std::string ExceptionText(CaughtException const& exception) {
  if (!exception.standard) return "an exception that is not a std::exception (" + exception.type + ")";
  return exception.type + ": " + exception.what;
}

std::string OriginText(ExtensionOrigin const& origin) {
  return origin.extension + " (class " + origin.className + " of " + origin.module + ")";
}

std::string ThrowText(ModuleThrow const& thrown) {
  return ExceptionText(thrown.exception) + ", out of " + OriginText(thrown.origin);
}

}  // namespace ZEPCli
