#include "ZEPSandboxClasses.h"

#include "ZEPBaseUnknown.h"

#include <cxxabi.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <typeinfo>

namespace {

// The type information of the object's most derived class, or null: the
// slot before its virtual table's first entry. Read by hand: a module built
// without type information leaves the slot null, where typeid would fail.
std::type_info const* TypeOf(ZEPBaseUnknown const* object) {
  if (object == nullptr) return nullptr;
  void* const* table = *reinterpret_cast<void* const* const*>(object);
  return static_cast<std::type_info const*>(table[-1]);
}

// A type's name as the compiler mangled it; GCC marks a class of internal
// linkage with a leading '*'.
char const* MangledName(std::type_info const& type) {
  char const* name = type.name();
  return name[0] == '*' ? name + 1 : name;
}

// The mangled name of a class at namespace scope: its length, then it.
std::string MangledClass(std::string const& className) {
  return std::to_string(className.size()) + className;
}

bool IsOrDerivesFrom(std::type_info const& type, std::string const& mangled) {
  if (mangled == MangledName(type)) return true;
  if (auto const* single = dynamic_cast<abi::__si_class_type_info const*>(&type)) {
    return IsOrDerivesFrom(*single->__base_type, mangled);
  }
  if (auto const* multiple = dynamic_cast<abi::__vmi_class_type_info const*>(&type)) {
    for (unsigned int i = 0; i < multiple->__base_count; ++i) {
      if (IsOrDerivesFrom(*multiple->__base_info[i].__base_type, mangled)) return true;
    }
  }
  return false;
}

}  // namespace

namespace ZEPSandboxClasses {

std::string ClassOf(ZEPBaseUnknown const* object) {
  std::type_info const* type = TypeOf(object);
  if (type == nullptr) return std::string();
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(MangledName(*type), nullptr, nullptr, &status),
                                                  &std::free);
  return status == 0 && readable != nullptr ? std::string(readable.get()) : std::string(MangledName(*type));
}

bool DerivesFrom(ZEPBaseUnknown const* object, std::string const& className) {
  std::type_info const* type = TypeOf(object);
  return type == nullptr || IsOrDerivesFrom(*type, MangledClass(className));
}

}  // namespace ZEPSandboxClasses
