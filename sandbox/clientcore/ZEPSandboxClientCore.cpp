#include "ZEPSandboxObjects.h"

#include <string>

void ZEPSandboxResetClientCore() {}

std::string ZEPSandboxKeyLabel(std::string const&) {
  return "unknown key";
}
