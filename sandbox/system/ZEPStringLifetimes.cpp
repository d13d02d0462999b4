/*
 * Appends one journal entry that carries the string's text as its argument.
 */
#include "ZEPStringLifetimes.h"

namespace ZEPStringLifetimes {

void Record(char const* operation, std::string const& text) {
  ZEPSandboxRecording::Append(ZEPSandbox::JournalEntry{operation, std::string(), text, std::string(), {}});
}

}  // namespace ZEPStringLifetimes
