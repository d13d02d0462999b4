#ifndef ZEPContractTest_h
#define ZEPContractTest_h

// What the host contract suite's tests share: the fixtures of the host
// components, the suite's own modeler and key, its extensions, and the
// reading of references and result codes. Written against the host's
// declarations and ZEPHostSetup.h alone.

#include "ZEPBaseUnknown.h"
#include "ZEPContractResult.h"
#include "ZEPHostSetup.h"
#include "ZEPIID.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPKweInstanceExtensionAdapter.h"
#include "ZEPPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPResult.h"
#include "ZEPTime.h"
#include "ZEPUnicodeString.h"
#include "ZEPVar.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ZEPContract {

// The modeler of the suite's own objects, and its key: issued on first use
// and registered for that modeler until the program ends.
constexpr char const kModeler[] = "CONTRACT";
ZEPUnicodeString const& Key();

// The late type of the suite's part, of kModeler. Its attributes, single
// ("V_flag", ...) and multi-valued ("V_flags", ...), one of each kind, and a
// single text "V_discipline".
constexpr char const kPartType[] = "ContractPart";

// The part's extensions: the knowledge layer's and the client core's base
// classes as they are, each answering for its own interface.
class InstanceExtension : public ZEPKweInstanceExtensionAdapter {};
class ActionExtension : public ZEPPLMClientCoreInformSEOnActionAdaptor {};
constexpr char const kInstanceExtension[] = "ContractInstanceExtension";
constexpr char const kActionExtension[] = "ContractActionExtension";

// A pointer a call must not write or must overwrite: reading it back shows
// which it did.
template <class Pointer>
Pointer* Poison() {
  return reinterpret_cast<Pointer*>(static_cast<std::uintptr_t>(0xCCCCCCCCCCCCCCCCull));
}

// The face of `iid` on `object`, counted, as the base object; null when the
// query fails.
template <class Interface>
Interface* QueryFace(ZEPBaseUnknown* object) {
  void* face = nullptr;
  if (FAILED(object->QueryInterface(ZEPInterfaceTraits<Interface>::Id(), &face))) return nullptr;
  return static_cast<Interface*>(face);
}

// An attribute's values as the setup reads them back, for comparing.
std::optional<std::vector<ZEPHostSetup::Scalar>> Values(std::vector<ZEPHostSetup::Scalar> values);

// The time `seconds` after 1970-01-01 00:00:00 UTC.
ZEPTime TimeAt(long long seconds);

}  // namespace ZEPContract

// Every test starts from a host reset, with the suite's late type declared.
class HostContractTest : public ::testing::Test {
 protected:
  void SetUp() override;

  static ZEPHostSetup::Host& Host() { return ZEPHostSetup::TheHost(); }

  // A part of kPartType with both extensions and the faces asked for.
  ZEPBaseUnknown_var MakePart(ZEPHostSetup::Faces const& faces = ZEPHostSetup::Faces());

  // The references that `call` took and did not give back (negative: gave
  // back more than it took), over every object the host counts.
  template <class Call>
  long ReferencesTakenBy(Call&& call) {
    long const before = Host().HeldReferences();
    call();
    return Host().HeldReferences() - before;
  }
};

// The suites, by host component.
class ObjectModel : public HostContractTest {};
class SystemTypes : public HostContractTest {};
class ClientCore : public HostContractTest {};
class KnowledgeLayer : public HostContractTest {};
class Traces : public HostContractTest {};

// A client-core suite's part and its specialized entity, counted; the entity
// is released when the test ends, after whatever a derived fixture made on
// it is gone.
class ClientCorePart : public ClientCore {
 protected:
  void SetUp() override;
  void TearDown() override;

  ZEPBaseUnknown_var part;
  ZEPIPLMClientCoreSpecializedEntity* entity = nullptr;
};

#endif
