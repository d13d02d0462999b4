// Modules derive their extensions from the adaptor classes in their own
// libraries, and those link against every operation of the classes: a derived
// class's constructor calls the base's, its table points at the operations it
// does not override, an override calls the protected event. So every
// operation is exported, the private and protected ones included, and the
// dynamic symbol table of the built library (nm -D --defined-only) must name
// each under its mangled name.

#include "ZEPExportedInterface.h"

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

using ZEPExportedInterface::ExportedClass;
using ZEPExportedInterface::Kind;
using ZEPExportedInterface::Symbol;

// Symbol name to nm's kind letter, for every defined dynamic symbol.
struct DefinedSymbols {
  std::map<std::string, char> kinds;
  std::string failure;  // empty when nm could be read
};

DefinedSymbols ReadDefinedSymbols(char const* library) {
  DefinedSymbols defined;
  std::string const command = std::string("nm -D --defined-only '") + library + "' 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    defined.failure = "cannot run: " + command;
    return defined;
  }
  std::string output;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) {
    output += buffer;
    char address[64];
    char kind = 0;
    char name[2048];
    if (std::sscanf(buffer, "%63s %c %2047s", address, &kind, name) == 3) defined.kinds[name] = kind;
  }
  if (pclose(pipe) != 0) defined.failure = command + " failed:\n" + output;
  return defined;
}

DefinedSymbols const& LibrarySymbols() {
  static DefinedSymbols const defined = ReadDefinedSymbols(ZEP_ADAPTORS_LIBRARY);
  return defined;
}

std::string Demangled(char const* mangled) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  return status == 0 ? std::string(text.get()) : std::string(mangled);
}

// A defined function or a defined object, strong or weak: T and W are code;
// V is a weak object (tables and type information, made without
// STB_GNU_UNIQUE), B, D and R strong data.
bool IsDefinedAs(Kind kind, char letter) {
  return std::strchr(kind == Kind::Function ? "TW" : "VBDR", letter) != nullptr;
}

// Whether a demangled name is one of the class's operations, data, table or
// type information.
bool BelongsTo(std::string const& demangled, std::string const& className) {
  for (char const* prefix : {"vtable for ", "typeinfo for ", "typeinfo name for "}) {
    if (demangled == prefix + className) return true;
  }
  return demangled.compare(0, className.size() + 2, className + "::") == 0;
}

class ExportedInterface : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ("", LibrarySymbols().failure); }
};

// Each operation, constructor, destructor (complete, base and deleting),
// table and type information, under the mangled name its declaration has.
TEST_F(ExportedInterface, EveryOperationOfTheClassesIsExported) {
  std::map<std::string, char> const& kinds = LibrarySymbols().kinds;
  for (ExportedClass const& exported : ZEPExportedInterface::Classes()) {
    for (Symbol const& symbol : exported.own) {
      SCOPED_TRACE(symbol.demangled);
      auto const found = kinds.find(symbol.mangled);
      ASSERT_NE(kinds.end(), found) << symbol.mangled << " is not exported by " << ZEP_ADAPTORS_LIBRARY;
      EXPECT_TRUE(IsDefinedAs(symbol.kind, found->second))
          << symbol.mangled << " is exported as '" << found->second << "'";
    }
  }
}

// The host's loader finds the library by this undecorated name.
TEST_F(ExportedInterface, TheMarkerIsExportedUndecorated) {
  std::map<std::string, char> const& kinds = LibrarySymbols().kinds;
  auto const found = kinds.find(ZEPExportedInterface::kMarker);
  ASSERT_NE(kinds.end(), found);
  EXPECT_EQ('T', found->second);
}

// The table checks what it says: each mangled name stands for the declaration
// written beside it.
TEST_F(ExportedInterface, EachMangledNameIsTheDeclarationNamed) {
  for (ExportedClass const& exported : ZEPExportedInterface::Classes()) {
    for (auto const* group : {&exported.own, &exported.inherited}) {
      for (Symbol const& symbol : *group) EXPECT_EQ(symbol.demangled, Demangled(symbol.mangled)) << symbol.mangled;
    }
  }
}

// An operation added to a class without being added here would go
// unchecked; so would one exported by mistake.
TEST_F(ExportedInterface, TheLibraryExportsNothingOfTheClassesThatIsNotListed) {
  std::map<std::string, bool> listed;
  for (ExportedClass const& exported : ZEPExportedInterface::Classes()) {
    for (Symbol const& symbol : exported.own) listed[symbol.mangled] = true;
  }
  for (auto const& [mangled, kind] : LibrarySymbols().kinds) {
    std::string const demangled = Demangled(mangled.c_str());
    for (ExportedClass const& exported : ZEPExportedInterface::Classes()) {
      if (!BelongsTo(demangled, exported.name)) continue;
      EXPECT_TRUE(listed.count(mangled) != 0) << demangled << " (" << mangled << ", '" << kind << "') is not listed";
    }
  }
}

}  // namespace
