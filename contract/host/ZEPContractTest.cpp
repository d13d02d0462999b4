#include "ZEPContractTest.h"

#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPPLMClientCoreKeyRegistration.h"

#include <cstdio>
#include <memory>

namespace ZEPContract {

void PrintTo(Result const& result, std::ostream* os) {
  struct Named {
    HRESULT code;
    char const* name;
  };
  static Named const kNames[] = {
      {S_OK, "S_OK"},
      {S_FALSE, "S_FALSE"},
      {E_NOTIMPL, "E_NOTIMPL"},
      {E_NOINTERFACE, "E_NOINTERFACE"},
      {E_FAIL, "E_FAIL"},
      {E_UNEXPECTED, "E_UNEXPECTED"},
      {E_ACCESSDENIED, "E_ACCESSDENIED"},
      {E_INVALIDARG, "E_INVALIDARG"},
      {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
  };
  char hex[24];
  std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(result.code) & 0xFFFFFFFFul);
  for (Named const& named : kNames) {
    if (named.code == result.code) {
      *os << named.name << " (" << hex << ")";
      return;
    }
  }
  *os << hex;
}

ZEPUnicodeString const& Key() {
  // Built once, on the first test's thread; the registration lives until the
  // program ends, across every host reset.
  struct Registered {
    ZEPUnicodeString key = ZEPPLMClientCoreKeyCreation();
    std::unique_ptr<ZEPPLMClientCoreKeyRegistration> registration{
        new ZEPPLMClientCoreKeyRegistration(ZEPUnicodeString(kModeler), key)};
  };
  static Registered const registered;
  return registered.key;
}

}  // namespace ZEPContract

void HostContractTest::SetUp() {
  Host().Reset();
  ZEPContract::Key();
  using ZEPHostSetup::Kind;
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
