#include "ZEPSandbox.h"
#include "ZEPSandboxClientCore.h"

namespace ZEPSandbox {

std::string KeyLabel(ZEPUnicodeString const& key) {
  return ZEPSandboxKeyLabel(key.ConvertToChar());
}

std::string KeyModeler(ZEPUnicodeString const& key) {
  return ZEPSandboxKeyModeler(key.ConvertToChar());
}

std::vector<Event> Events() {
  return ZEPSandboxRecordedEvents();
}

}  // namespace ZEPSandbox
