#ifndef ZEPExportedInterface_h
#define ZEPExportedInterface_h

// The library's exported interface as a module that derives from the adaptors
// links against it: every symbol of the four adaptor classes, the base-entity
// service and the product modeler key, by its mangled name, with the
// virtual-table slot it fills. The slots follow the classes' headers: the
// eighteen of ZEPBaseUnknown (the class's own destructor in slots 8 and 9),
// then the class's and its host base's operations in declaration order.

#include <vector>

namespace ZEPExportedInterface {

enum class Kind { Function, Object };

struct Symbol {
  char const* mangled;
  char const* demangled;
  Kind kind;
  int slot;  // its slot in the class's virtual table; -1 when it fills none
};

struct ExportedClass {
  char const* name;
  char const* virtualTable;  // its mangled name; null for a class without one
  char const* typeInfo;
  int slotCount;
  std::vector<Symbol> own;        // defined and exported by the library
  std::vector<Symbol> inherited;  // slots left to the host's base classes, defined by the host
};

constexpr Kind kFunction = Kind::Function;
constexpr Kind kObject = Kind::Object;

// The slots of ZEPBaseUnknown that no adaptor overrides.
inline std::vector<Symbol> BaseUnknownSlots() {
  return {
      {"_ZN14ZEPBaseUnknown14QueryInterfaceERK3IIDPPv", "ZEPBaseUnknown::QueryInterface(IID const&, void**)", kFunction,
       0},
      {"_ZN14ZEPBaseUnknown6AddRefEv", "ZEPBaseUnknown::AddRef()", kFunction, 1},
      {"_ZN14ZEPBaseUnknown7ReleaseEv", "ZEPBaseUnknown::Release()", kFunction, 2},
      {"_ZN14ZEPBaseUnknown16GetTypeInfoCountEPj", "ZEPBaseUnknown::GetTypeInfoCount(unsigned int*)", kFunction, 3},
      {"_ZN14ZEPBaseUnknown11GetTypeInfoEjmPPv", "ZEPBaseUnknown::GetTypeInfo(unsigned int, unsigned long, void**)",
       kFunction, 4},
      {"_ZN14ZEPBaseUnknown13GetIDsOfNamesERK3IIDPPcjmPl",
       "ZEPBaseUnknown::GetIDsOfNames(IID const&, char**, unsigned int, unsigned long, long*)", kFunction, 5},
      {"_ZN14ZEPBaseUnknown6InvokeElRK3IIDmtPvS3_S3_Pj",
       "ZEPBaseUnknown::Invoke(long, IID const&, unsigned long, unsigned short, void*, void*, void*, unsigned int*)",
       kFunction, 6},
      {"_ZN14ZEPBaseUnknown14QueryInterfaceEPKcPPv", "ZEPBaseUnknown::QueryInterface(char const*, void**)", kFunction,
       7},
      {"_ZNK14ZEPBaseUnknown13GetMetaObjectEv", "ZEPBaseUnknown::GetMetaObject() const", kFunction, 10},
      {"_ZNK14ZEPBaseUnknown3IsAEv", "ZEPBaseUnknown::IsA() const", kFunction, 11},
      {"_ZNK14ZEPBaseUnknown9IsAKindOfEPKc", "ZEPBaseUnknown::IsAKindOf(char const*) const", kFunction, 12},
      {"_ZNK14ZEPBaseUnknown7GetImplEi", "ZEPBaseUnknown::GetImpl(int) const", kFunction, 13},
      {"_ZN14ZEPBaseUnknown7SetImplEPS_", "ZEPBaseUnknown::SetImpl(ZEPBaseUnknown*)", kFunction, 14},
      {"_ZNK14ZEPBaseUnknown6IsNullEv", "ZEPBaseUnknown::IsNull() const", kFunction, 15},
      {"_ZNK14ZEPBaseUnknown7IsEqualEPKS_", "ZEPBaseUnknown::IsEqual(ZEPBaseUnknown const*) const", kFunction, 16},
      {"_ZN14ZEPBaseUnknown20ChangeComponentStateEiii", "ZEPBaseUnknown::ChangeComponentState(int, int, int)",
       kFunction, 17},
  };
}

inline std::vector<Symbol> Concatenated(std::vector<Symbol> first, std::vector<Symbol> const& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

// Every exported class and service of the library.
std::vector<ExportedClass> const& Classes();

// The marker, exported under its undecorated name.
constexpr char const kMarker[] = "TARVEK_MOZ2_INTERNAL_ZEPPrdPccAdaptors";

}  // namespace ZEPExportedInterface

#endif
