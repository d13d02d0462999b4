// Loads the product modeler's adaptor library into the sandbox host, writes
// one attribute of a product object through the client core with the
// product modeler's key, and prints the attribute and the event.

#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPPLMCommonPrivateEventServices.h"
#include "ZEPSandbox.h"

#include <dlfcn.h>

#include <cstdio>

namespace {

// ZEPPsiPrdModelerKeyRegistration::PrdModelerKey, as the loader sees it.
char const kPrdModelerKeySymbol[] = "_ZN31ZEPPsiPrdModelerKeyRegistration13PrdModelerKeyE";

// Returns the process status: 0 once the write has succeeded and the results are printed, 1 when
// the part gives no specialized entity or the write is refused.
int WriteDescription(ZEPUnicodeString const& key) {
  ZEPSandbox::DefineLateType("Part", {{"V_description", ZEPSandbox::AttributeKind::String, false}});
  ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("Part", {});

  ZEPIPLMClientCoreSpecializedEntity* entity = nullptr;
  // A successful query hands over a reference in a raw pointer, which the Release below gives
  // back.
  HRESULT hr = part->QueryInterface(IID_ZEPIPLMClientCoreSpecializedEntity, reinterpret_cast<void**>(&entity));
  if (FAILED(hr) || entity == nullptr) {
    std::printf("no specialized entity: %s\n", ZEPSandbox::DescribeResult(hr).c_str());
    return 1;
  }
  {
    // The block ends the manager's life before the entity it was built on is released; hr is
    // declared outside, so the write's result outlives it.
    ZEPPLMClientCoreAttrMgr manager(entity, key);
    hr = manager.SetString("V_description", "bracket, left-hand");
  }
  entity->Release();
  std::printf("SetString V_description: %s\n", ZEPSandbox::DescribeResult(hr).c_str());
  if (FAILED(hr)) return 1;

  // Reached only after a successful write, so a refused one logs no event here.
  ZEPPLMCommonPrivateEventServices events("Product");
  events.LogPLMEvent(part, ZEPPLMModelerEventModifyAttribute);

  for (auto const& [name, values] : ZEPSandbox::ReadAttributes(part)) {
    for (ZEPSandbox::AttributeScalar const& value : values) {
      // Values of another kind are passed over without a line.
      if (auto const* text = std::get_if<std::string>(&value)) {
        std::printf("%s %s = \"%s\"\n", ZEPSandbox::LabelOf(part).c_str(), name.c_str(), text->c_str());
      }
    }
  }
  for (ZEPSandbox::Event const& event : ZEPSandbox::Events()) {
    std::printf("event %s %s (%s) action %d\n", event.category.c_str(), event.objectId.c_str(),
                event.objectType.c_str(), event.action);
  }
  return 0;
}

}  // namespace

int main() {
  // RTLD_NOW resolves the library's undefined symbols here, so a missing one fails the load
  // instead of a later call.
  void* library = dlopen(ZEP_ADAPTORS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    std::printf("cannot load %s: %s\n", ZEP_ADAPTORS_LIBRARY, dlerror());
    return 1;
  }
  // This is the address of the key inside the library, not a copy, so it must not be used after
  // dlclose.
  auto const* key = static_cast<ZEPUnicodeString const*>(dlsym(library, kPrdModelerKeySymbol));
  int status = 1;
  if (key == nullptr) {
    std::printf("the library exports no product modeler key\n");
  } else {
    std::printf("loaded %s; product modeler key %s, registered for %s\n", ZEP_ADAPTORS_LIBRARY,
                ZEPSandbox::KeyLabel(*key).c_str(), ZEPSandbox::KeyModeler(*key).c_str());
    status = WriteDescription(*key);
  }
  // The host is reset while the library is still loaded.
  ZEPSandbox::Reset();
  dlclose(library);
  return status;
}
