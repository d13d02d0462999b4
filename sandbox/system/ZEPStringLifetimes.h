#ifndef ZEPStringLifetimes_h
#define ZEPStringLifetimes_h

// The journal of string constructors and destructors, kept only while
// ZEPSandbox::JournalStringLifetimes(true). Private to the sandbox.

#include "ZEPSandboxRecording.h"

#include <string>

namespace ZEPStringLifetimes {

inline bool Journaled() {
  return ZEPSandboxRecording::stringLifetimesOn.load(std::memory_order_relaxed) &&
         ZEPSandboxRecording::journalOn.load(std::memory_order_relaxed);
}

// Records the operation with the text as its argument; an issued key shows
// as its label, never as the key.
void Record(char const* operation, std::string const& text);
// The same for a destructor: never throws, an entry lost is counted.
void RecordEnd(char const* operation, std::string const& text) noexcept;

}  // namespace ZEPStringLifetimes

#endif
