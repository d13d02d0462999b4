#ifndef ClientCoreTestSupport_h
#define ClientCoreTestSupport_h

// A product object with one attribute of each kind and multiplicity, and a
// product modeler's key of the test's own, bound for the test's duration by
// an explicit take-over of the modeler's binding: what a loaded module would
// have, whether or not the adaptor library is in the process.

#include "ZEPSandboxTest.h"

#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPPLMClientCoreKeyRegistration.h"
#include "ZEPSandbox.h"
#include "ZEPTime.h"
#include "ZEPUnicodeString.h"
#include "ZEPVar.h"

#include <optional>
#include <string>
#include <vector>

namespace ClientCoreTest {

using Scalars = std::vector<ZEPSandbox::AttributeScalar>;
using ZEPSandbox::AttributeKind;
using ZEPSandbox::DateValue;

// "Part": V_flag, V_count, V_mass, V_name, V_created single-valued (boolean,
// integer, real, string, date); V_flags, V_counts, V_masses, V_names, V_dates
// the same kinds multi-valued; V_discipline a single-valued string.
inline std::vector<ZEPSandbox::AttributeDeclaration> PartAttributes() {
  return {{"V_flag", AttributeKind::Boolean, false},     {"V_count", AttributeKind::Integer, false},
          {"V_mass", AttributeKind::Real, false},        {"V_name", AttributeKind::String, false},
          {"V_created", AttributeKind::Date, false},     {"V_flags", AttributeKind::Boolean, true},
          {"V_counts", AttributeKind::Integer, true},    {"V_masses", AttributeKind::Real, true},
          {"V_names", AttributeKind::String, true},      {"V_dates", AttributeKind::Date, true},
          {"V_discipline", AttributeKind::String, false}};
}

inline ZEPTime TimeAt(long long seconds) {
  ZEPTime time;
  time.Settime_t(seconds);
  return time;
}

inline unsigned char Flag(int value) {
  return static_cast<unsigned char>(value);
}

// The counted specialized entity of a component; null when it has none.
inline ZEPIPLMClientCoreSpecializedEntity* SpecializedEntityOf(ZEPBaseUnknown* object) {
  void* face = nullptr;
  object->QueryInterface(IID_ZEPIPLMClientCoreSpecializedEntity, &face);
  return static_cast<ZEPIPLMClientCoreSpecializedEntity*>(face);
}

class Fixture : public ZEPSandboxTest {
 protected:
  Fixture() : product("PRODUCT", ZEPSandbox::ModelerKey::TakeOver), productKey(product.Key()) {
    ZEPSandbox::DefineLateType("Part", PartAttributes());
    part = ZEPSandbox::CreateComponent("Part", {});
    entity = SpecializedEntityOf(part);
  }
  ~Fixture() override {
    if (entity != nullptr) entity->Release();
  }

  Scalars Values(std::string const& name) const {
    std::optional<Scalars> values = ZEPSandbox::ReadAttribute(part, name);
    return values ? *values : Scalars{ZEPSandbox::AttributeScalar(std::string("<undeclared>"))};
  }

  ZEPSandbox::ModelerKey product;
  ZEPUnicodeString const& productKey;
  ZEPBaseUnknown_var part;
  ZEPIPLMClientCoreSpecializedEntity* entity = nullptr;  // counted
};

}  // namespace ClientCoreTest

#endif
