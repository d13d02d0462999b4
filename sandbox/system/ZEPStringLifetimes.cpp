#include "ZEPStringLifetimes.h"

#include "ZEPSandboxCall.h"

namespace ZEPStringLifetimes {

// Called from the strings' destructors too, so it never throws: an entry
// that cannot be made is lost and counted.
void Record(char const* operation, std::string const& text) noexcept {
  ZEPSandboxJournalOrCount([&] {
    ZEPSandboxRecording::Append(ZEPSandbox::JournalEntry{operation, std::string(), text, std::string(), {}});
  });
}

}  // namespace ZEPStringLifetimes
