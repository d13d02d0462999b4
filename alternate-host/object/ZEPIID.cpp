#include "ZEPIID.h"

#include "ZEPAltObject.h"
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

#include <cstring>

// This host's identifiers: one family, told apart by the first word.
#define ZEP_ALT_DEFINE_IID(Interface, number) \
  IID const IID_##Interface = {0x5a450000u + (number), 0xa17e, 0x4e05, {0x9b, 0x21, 0x41, 0x4c, 0x54, 0x48, 0x53, 0x54}}

ZEP_ALT_DEFINE_IID(ZEPBaseUnknown, 1);
ZEP_ALT_DEFINE_IID(ZEPICkeParm, 2);
ZEP_ALT_DEFINE_IID(ZEPICkeType, 3);
ZEP_ALT_DEFINE_IID(ZEPIInstance, 4);
ZEP_ALT_DEFINE_IID(ZEPIList, 5);
ZEP_ALT_DEFINE_IID(ZEPIPLMClientCoreEntity, 6);
ZEP_ALT_DEFINE_IID(ZEPIPLMClientCoreSpecializedEntity, 7);
ZEP_ALT_DEFINE_IID(ZEPIParmDictionary, 8);
ZEP_ALT_DEFINE_IID(ZEPIPsiModelAttributes, 9);
ZEP_ALT_DEFINE_IID(ZEPIType, 10);
ZEP_ALT_DEFINE_IID(ZEPITypeDictionary, 11);
ZEP_ALT_DEFINE_IID(ZEPIValue, 12);
ZEP_ALT_DEFINE_IID(ZEPKweInstanceExtensionAdapter, 13);
ZEP_ALT_DEFINE_IID(ZEPPLMClientCoreInformSEOnActionAdaptor, 14);

namespace {

struct NamedId {
  char const* name;
  IID const* iid;
};

#define ZEP_ALT_NAMED(Interface) \
  NamedId {                      \
#Interface, &IID_##Interface \
  }

NamedId const kInterfaces[] = {
    ZEP_ALT_NAMED(ZEPBaseUnknown),
    ZEP_ALT_NAMED(ZEPICkeParm),
    ZEP_ALT_NAMED(ZEPICkeType),
    ZEP_ALT_NAMED(ZEPIInstance),
    ZEP_ALT_NAMED(ZEPIList),
    ZEP_ALT_NAMED(ZEPIPLMClientCoreEntity),
    ZEP_ALT_NAMED(ZEPIPLMClientCoreSpecializedEntity),
    ZEP_ALT_NAMED(ZEPIParmDictionary),
    ZEP_ALT_NAMED(ZEPIPsiModelAttributes),
    ZEP_ALT_NAMED(ZEPIType),
    ZEP_ALT_NAMED(ZEPITypeDictionary),
    ZEP_ALT_NAMED(ZEPIValue),
    ZEP_ALT_NAMED(ZEPKweInstanceExtensionAdapter),
    ZEP_ALT_NAMED(ZEPPLMClientCoreInformSEOnActionAdaptor),
};

}  // namespace

bool operator==(IID const& left, IID const& right) {
  return left.Data1 == right.Data1 && left.Data2 == right.Data2 && left.Data3 == right.Data3 &&
         std::memcmp(left.Data4, right.Data4, sizeof left.Data4) == 0;
}

char const* ZEPInterfaceName(IID const& iid) {
  for (NamedId const& each : kInterfaces) {
    if (*each.iid == iid) return each.name;
  }
  return "unknown interface";
}

IID const* ZEPAlternateHostInternal::FindInterfaceId(char const* name) {
  for (NamedId const& each : kInterfaces) {
    if (std::strcmp(each.name, name) == 0) return each.iid;
  }
  return nullptr;
}
