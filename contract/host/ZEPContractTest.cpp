/*
 * Builds the common ground the suite's tests stand on. Each test's SetUp resets the host, makes
 * sure the suite's key is registered and declares the late type, after which MakePart can create
 * objects of it. ClientCorePart adds a part and a counted entity face on it, given back in
 * TearDown.
 */
#include "ZEPContractTest.h"

#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPPLMClientCoreKeyRegistration.h"

#include <memory>

namespace ZEPContract {

ZEPUnicodeString const& Key() {
  // Built once, on the first test's thread; the registration lives until the
  // program ends, across every host reset.
  struct Registered {
    // Declared before the registration, whose initializer reads it: members are initialized in the
    // order of declaration.
    ZEPUnicodeString key = ZEPPLMClientCoreKeyCreation();
    std::unique_ptr<ZEPPLMClientCoreKeyRegistration> registration{
        new ZEPPLMClientCoreKeyRegistration(ZEPUnicodeString(kModeler), key)};
  };
  static Registered const registered;
  return registered.key;
}

std::optional<std::vector<ZEPHostSetup::Scalar>> Values(std::vector<ZEPHostSetup::Scalar> values) {
  return values;
}

ZEPTime TimeAt(long long seconds) {
  ZEPTime time;
  time.Settime_t(seconds);
  return time;
}

}  // namespace ZEPContract

void HostContractTest::SetUp() {
  Host().Reset();
  // Called for its effect: the first call makes the key and its registration, later ones change
  // nothing.
  ZEPContract::Key();
  using ZEPHostSetup::Kind;
  // The last field of each row is true for the multi-valued attributes.
  ASSERT_TRUE(Host().DefineLateType(ZEPContract::kPartType,
                                    {{"V_flag", Kind::Boolean, false},
                                     {"V_count", Kind::Integer, false},
                                     {"V_length", Kind::Real, false},
                                     {"V_name", Kind::String, false},
                                     {"V_date", Kind::Date, false},
                                     {"V_flags", Kind::Boolean, true},
                                     {"V_counts", Kind::Integer, true},
                                     {"V_lengths", Kind::Real, true},
                                     {"V_names", Kind::String, true},
                                     {"V_dates", Kind::Date, true},
                                     {"V_discipline", Kind::String, false}},
                                    ZEPContract::kModeler));
}

ZEPBaseUnknown_var HostContractTest::MakePart(ZEPHostSetup::Faces const& faces) {
  using namespace ZEPContract;
  return Host().CreateObject(
      kPartType,
      {ZEPHostSetup::MakeExtension<InstanceExtension, ZEPKweInstanceExtensionAdapter>(kInstanceExtension),
       ZEPHostSetup::MakeExtension<ActionExtension, ZEPPLMClientCoreInformSEOnActionAdaptor>(kActionExtension)},
      faces);
}

// The base goes first, since MakePart needs the late type it declares. The part is checked before
// the query because QueryFace calls through the pointer.
void ClientCorePart::SetUp() {
  ClientCore::SetUp();
  part = MakePart();
  ASSERT_TRUE(part != nullptr);
  entity = ZEPContract::QueryFace<ZEPIPLMClientCoreSpecializedEntity>(part);
  ASSERT_NE(nullptr, entity);
}

void ClientCorePart::TearDown() {
  // GoogleTest runs TearDown even after a fatal failure in SetUp, so the entity may still be null
  // here.
  if (entity != nullptr) entity->Release();
  entity = nullptr;
}
