/*
 * Defines the interface identifiers and translates between them and their names. One table pairs
 * each identifier with its name; ZEPInterfaceName searches it by value and
 * ZEPSandboxInterfaceNamed by text. Both lookups scan the table from the start, which suits its
 * small size.
 */
#include "ZEPIID.h"

#include "ZEPBaseUnknown.h"
#include "ZEPICkeParm.h"
#include "ZEPICkeType.h"
#include "ZEPIInstance.h"
#include "ZEPIList.h"
#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPIParmDictionary.h"
#include "ZEPIPsiModelAttributes.h"
#include "ZEPIType.h"
#include "ZEPITypeDictionary.h"
#include "ZEPIValue.h"
#include "ZEPKweInstanceExtensionAdapter.h"
#include "ZEPPLMClientCoreInformSEOnActionAdaptor.h"

#include "ZEPSandboxRegistry.h"

#include <cstring>

// The host's interface identifiers. Data1 numbers the interface; the rest is
// the host's common tail.
IID const IID_ZEPBaseUnknown = {0x7A450001, 0x5A45, 0x4850, {0x9A, 0x31, 0x5E, 0x50, 0x53, 0x42, 0x58, 0x01}};
// Apart from Data1, the identifiers are the same, so a new interface needs an unused Data1, and
// also a row in kKnownInterfaces to be found by name.
IID const IID_ZEPICkeParm = {0x7A450002, 0x5A45, 0x4850, {0x9A, 0x31, 0x5E, 0x50, 0x53, 0x42, 0x58, 0x01}};
IID const IID_ZEPICkeType = {0x7A450003, 0x5A45, 0x4850, {0x9A, 0x31, 0x5E, 0x50, 0x53, 0x42, 0x58, 0x01}};
IID const IID_ZEPIInstance = {0x7A450004, 0x5A45, 0x4850, {0x9A, 0x31, 0x5E, 0x50, 0x53, 0x42, 0x58, 0x01}};
IID const IID_ZEPIList = {0x7A450005, 0x5A45, 0x4850, {0x9A, 0x31, 0x5E, 0x50, 0x53, 0x42, 0x58, 0x01}};
IID const IID_ZEPIPLMClientCoreEntity = {0x7A450006, 0x5A45, 0x4850, {0x9A, 0x31, 0x5E, 0x50, 0x53, 0x42, 0x58, 0x01}};
IID const IID_ZEPIPLMClientCoreSpecializedEntity = {
    0x7A450007, 0x5A45, 0x4850, {0x9A, 0x31, 0x5E, 0x50, 0x53, 0x42, 0x58, 0x01}};
IID const IID_ZEPIParmDictionary = {0x7A450008, 0x5A45, 0x4850, {0x9A, 0x31, 0x5E, 0x50, 0x53, 0x42, 0x58, 0x01}};
IID const IID_ZEPIPsiModelAttributes = {0x7A450009, 0x5A45, 0x4850, {0x9A, 0x31, 0x5E, 0x50, 0x53, 0x42, 0x58, 0x01}};
IID const IID_ZEPIType = {0x7A45000A, 0x5A45, 0x4850, {0x9A, 0x31, 0x5E, 0x50, 0x53, 0x42, 0x58, 0x01}};
IID const IID_ZEPITypeDictionary = {0x7A45000B, 0x5A45, 0x4850, {0x9A, 0x31, 0x5E, 0x50, 0x53, 0x42, 0x58, 0x01}};
IID const IID_ZEPIValue = {0x7A45000C, 0x5A45, 0x4850, {0x9A, 0x31, 0x5E, 0x50, 0x53, 0x42, 0x58, 0x01}};
IID const IID_ZEPKweInstanceExtensionAdapter = {
    0x7A45000D, 0x5A45, 0x4850, {0x9A, 0x31, 0x5E, 0x50, 0x53, 0x42, 0x58, 0x01}};
IID const IID_ZEPPLMClientCoreInformSEOnActionAdaptor = {
    0x7A45000E, 0x5A45, 0x4850, {0x9A, 0x31, 0x5E, 0x50, 0x53, 0x42, 0x58, 0x01}};

namespace {

// Holds the address of an identifier, not a copy, so a lookup by name can hand out a pointer that
// stays valid for the whole run.
struct KnownInterface {
  IID const* iid;
  char const* name;
};

// An interface without a row here can still be queried by its identifier, but a query by name
// gives E_NOINTERFACE and its journal name is "unknown interface".
KnownInterface const kKnownInterfaces[] = {
    {&IID_ZEPBaseUnknown, "ZEPBaseUnknown"},
    {&IID_ZEPICkeParm, "ZEPICkeParm"},
    {&IID_ZEPICkeType, "ZEPICkeType"},
    {&IID_ZEPIInstance, "ZEPIInstance"},
    {&IID_ZEPIList, "ZEPIList"},
    {&IID_ZEPIPLMClientCoreEntity, "ZEPIPLMClientCoreEntity"},
    {&IID_ZEPIPLMClientCoreSpecializedEntity, "ZEPIPLMClientCoreSpecializedEntity"},
    {&IID_ZEPIParmDictionary, "ZEPIParmDictionary"},
    {&IID_ZEPIPsiModelAttributes, "ZEPIPsiModelAttributes"},
    {&IID_ZEPIType, "ZEPIType"},
    {&IID_ZEPITypeDictionary, "ZEPITypeDictionary"},
    {&IID_ZEPIValue, "ZEPIValue"},
    {&IID_ZEPKweInstanceExtensionAdapter, "ZEPKweInstanceExtensionAdapter"},
    {&IID_ZEPPLMClientCoreInformSEOnActionAdaptor, "ZEPPLMClientCoreInformSEOnActionAdaptor"},
};

}  // namespace

// Compares contents, so a module's own copy of an identifier equals the one defined here. ZEPIType
// and ZEPITypeDictionary already differ in Data1 (0x7A45000A and 0x7A45000B), so the later fields
// are not read for them.
bool operator==(IID const& left, IID const& right) {
  return left.Data1 == right.Data1 && left.Data2 == right.Data2 && left.Data3 == right.Data3 &&
         std::memcmp(left.Data4, right.Data4, sizeof left.Data4) == 0;
}

// Never answers null, which QueryInterface depends on: Query treats a null name as an invalid
// argument.
char const* ZEPInterfaceName(IID const& iid) {
  for (KnownInterface const& known : kKnownInterfaces) {
    if (*known.iid == iid) return known.name;
  }
  return "unknown interface";
}

// The match is exact and case-sensitive. Null input and an unknown name both answer null; Query
// tells the two apart by looking at the name itself.
IID const* ZEPSandboxInterfaceNamed(char const* interfaceName) {
  if (interfaceName == nullptr) return nullptr;
  for (KnownInterface const& known : kKnownInterfaces) {
    if (std::strcmp(known.name, interfaceName) == 0) return known.iid;
  }
  return nullptr;
}
