#include "ZEPStringLifetimes.h"

#include "ZEPSandboxCall.h"

namespace ZEPStringLifetimes {

// A constructor's entry may throw: the string is then not made.
void Record(char const* operation, std::string const& text) {
  ZEPSandboxRecording::Append(ZEPSandbox::JournalEntry{operation, std::string(), text, std::string(), {}});
}

// A destructor's never throws: an entry that cannot be made is lost and
// counted.
void RecordEnd(char const* operation, std::string const& text) noexcept {
  ZEPSandboxJournalOrCount([&] { Record(operation, text); });
}

}  // namespace ZEPStringLifetimes
