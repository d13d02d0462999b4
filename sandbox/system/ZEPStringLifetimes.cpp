#include "ZEPStringLifetimes.h"

#include "ZEPSandboxObjects.h"

namespace ZEPStringLifetimes {

void Record(char const* operation, std::string const& text) {
  std::string argument = text;
  if (!text.empty()) {
    std::string keyLabel = ZEPSandboxKeyLabel(text);
    if (keyLabel != "unknown key") argument = keyLabel;
  }
  ZEPSandboxRecording::Append(ZEPSandbox::JournalEntry{operation, std::string(), argument, std::string(), {}});
}

}  // namespace ZEPStringLifetimes
