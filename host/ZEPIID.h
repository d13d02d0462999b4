#ifndef ZEPIID_h
#define ZEPIID_h

#include "ZEPHostExport.h"

#include <cstdint>

// An interface identifier. Every interface that a counted handle can be
// built for declares one with ZEP_DECLARE_INTERFACE_ID next to its class.
struct IID {
  std::uint32_t Data1;
  std::uint16_t Data2;
  std::uint16_t Data3;
  std::uint8_t Data4[8];
};

ZEP_HOST_API bool operator==(IID const& left, IID const& right);
inline bool operator!=(IID const& left, IID const& right) {
  return !(left == right);
}

// The interface's name ("ZEPIValue"), or "unknown interface".
ZEP_HOST_API char const* ZEPInterfaceName(IID const& iid);

// Ties an interface type to its identifier. The primary template is left
// undefined on purpose: a handle of a type without an identifier does not
// compile.
template <class Interface>
struct ZEPInterfaceTraits;

#define ZEP_DECLARE_INTERFACE_ID(Interface)            \
  extern ZEP_HOST_API IID const IID_##Interface;       \
  template <>                                          \
  struct ZEPInterfaceTraits<Interface> {               \
    static IID const& Id() { return IID_##Interface; } \
    static char const* Name() { return #Interface; }   \
  }

#endif
