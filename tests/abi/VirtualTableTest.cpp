// The virtual tables as the library built them. A module that derives from an
// adaptor calls by slot: its own table copies the base's layout, and a call
// through ZEPBaseUnknown or a host interface lands on whatever the slot
// holds. So each slot of each exported table must hold the operation the
// class's header declares there, or the host base's where the class does not
// override, and the table must have exactly the declared number of slots: one
// added at the end moves the slots of every class derived elsewhere.
//
// Slots are compared by address. Operations with identical code that the
// optimiser folds into one share an address, so an exchange of two of them
// goes unseen here; the order itself is what the per-class slot tests and the
// binary-interface gate check.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPExportedInterface.h"
#include "ZEPPrdInstanceExtensionAdapter.h"
#include "ZEPPrdPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPSandboxTest.h"

#include <cxxabi.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>

#include <cstddef>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using ZEPExportedInterface::ExportedClass;
using ZEPExportedInterface::Symbol;

// clang's AddressSanitizer counts the redzone it puts behind a global in the
// global's symbol size, so there the size only bounds the table from above.
#if defined(__clang__) && defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEP_GLOBAL_SIZES_PADDED 1
#endif
#endif
#ifdef ZEP_GLOBAL_SIZES_PADDED
constexpr bool kGlobalSizesPadded = true;
#else
constexpr bool kGlobalSizesPadded = false;
#endif

// An Itanium virtual table: the offset to the top of the object, the type
// information, then the slots; objects point at the first slot.
struct VirtualTable {
  void* const* words = nullptr;
  std::size_t slotCount = 0;

  void* const* FirstSlot() const { return words + 2; }
};

VirtualTable FindVirtualTable(char const* mangled) {
  VirtualTable table;
  void* address = dlsym(RTLD_DEFAULT, mangled);
  if (address == nullptr) return table;
  Dl_info info;
  void* entry = nullptr;
  if (dladdr1(address, &info, &entry, RTLD_DL_SYMENT) == 0 || entry == nullptr) return table;
  ElfW(Sym) const* symbol = static_cast<ElfW(Sym) const*>(entry);
  table.words = static_cast<void* const*>(address);
  table.slotCount = symbol->st_size / sizeof(void*) - 2;
  return table;
}

std::string NameAt(void const* address) {
  Dl_info info;
  if (dladdr(address, &info) == 0 || info.dli_sname == nullptr) return "an unnamed address";
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(info.dli_sname, nullptr, nullptr, &status),
                                              &std::free);
  return status == 0 ? std::string(text.get()) : std::string(info.dli_sname);
}

// The table's symbols by slot, null where the table names none. Two symbols
// for one slot fail the test: the table would be wrong.
std::vector<Symbol const*> SymbolsBySlot(ExportedClass const& exported) {
  std::vector<Symbol const*> bySlot(static_cast<std::size_t>(exported.slotCount), nullptr);
  for (auto const* group : {&exported.own, &exported.inherited}) {
    for (Symbol const& symbol : *group) {
      if (symbol.slot < 0) continue;
      if (symbol.slot >= exported.slotCount) {
        ADD_FAILURE() << symbol.demangled << " is listed in slot " << symbol.slot << " of " << exported.slotCount;
        continue;
      }
      Symbol const*& entry = bySlot[static_cast<std::size_t>(symbol.slot)];
      if (entry != nullptr) ADD_FAILURE() << entry->demangled << " and " << symbol.demangled << " share a slot";
      entry = &symbol;
    }
  }
  return bySlot;
}

TEST(LibraryVirtualTables, EachSlotHoldsTheOperationDeclaredThere) {
  for (ExportedClass const& exported : ZEPExportedInterface::Classes()) {
    if (exported.virtualTable == nullptr) continue;
    SCOPED_TRACE(exported.name);
    VirtualTable const table = FindVirtualTable(exported.virtualTable);
    ASSERT_NE(nullptr, table.words) << exported.virtualTable << " is not exported";
    if (kGlobalSizesPadded) {
      ASSERT_LE(static_cast<std::size_t>(exported.slotCount), table.slotCount);
    } else {
      ASSERT_EQ(static_cast<std::size_t>(exported.slotCount), table.slotCount);
    }
    EXPECT_EQ(nullptr, table.words[0]) << "the class is its object's primary part";
    EXPECT_EQ(dlsym(RTLD_DEFAULT, exported.typeInfo), table.words[1]);

    std::vector<Symbol const*> const bySlot = SymbolsBySlot(exported);
    for (std::size_t slot = 0; slot < bySlot.size(); ++slot) {
      void* const held = table.FirstSlot()[slot];
      Symbol const* symbol = bySlot[slot];
      if (symbol == nullptr) {
        ADD_FAILURE() << "slot " << slot << " (" << NameAt(held) << ") is not listed";
        continue;
      }
      void* const expected = dlsym(RTLD_DEFAULT, symbol->mangled);
      ASSERT_NE(nullptr, expected) << symbol->mangled << " is not exported";
      EXPECT_EQ(expected, held) << "slot " << slot << " holds " << NameAt(held) << ", not " << symbol->demangled;
    }
  }
}

using ConstructedAdaptors = ZEPSandboxTest;

// The library's constructor makes the object one of its class: the object
// points at that class's exported table, the one checked above.
TEST_F(ConstructedAdaptors, PointAtTheirClassTable) {
  struct Case {
    char const* name;
    std::function<ZEPBaseUnknown*()> create;
  };
  Case const cases[] = {
      {"ZEPEPsiModelAttributesPsiAdaptor2", [] { return new ZEPEPsiModelAttributesPsiAdaptor2(); }},
      {"ZEPPrdPsiPLMPropertiesForApplicationAdaptor", [] { return new ZEPPrdPsiPLMPropertiesForApplicationAdaptor(); }},
      {"ZEPPrdInstanceExtensionAdapter", [] { return new ZEPPrdInstanceExtensionAdapter(); }},
      {"ZEPPrdPLMClientCoreInformSEOnActionAdaptor", [] { return new ZEPPrdPLMClientCoreInformSEOnActionAdaptor(); }},
  };
  for (Case const& each : cases) {
    SCOPED_TRACE(each.name);
    ExportedClass const* exported = nullptr;
    for (ExportedClass const& candidate : ZEPExportedInterface::Classes()) {
      if (std::string(candidate.name) == each.name) exported = &candidate;
    }
    ASSERT_NE(nullptr, exported);
    VirtualTable const table = FindVirtualTable(exported->virtualTable);
    ASSERT_NE(nullptr, table.words);

    ZEPBaseUnknown* object = each.create();
    EXPECT_EQ(table.FirstSlot(), *reinterpret_cast<void* const* const*>(object));
    EXPECT_EQ(0ul, object->Release());
  }
}

}  // namespace
