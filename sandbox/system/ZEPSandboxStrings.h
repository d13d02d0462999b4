#ifndef ZEPSandboxStrings_h
#define ZEPSandboxStrings_h

// How the host string answers where a host is free to choose
// (ZEPSandbox::HostChoices). Read with a relaxed load on every call. Private
// to the sandbox.

#include <atomic>

namespace ZEPSandboxStrings {

// ReplaceSubString replaces only the first occurrence.
extern std::atomic<bool> replaceFirstOnly;
// ConvertToNum reads the number that begins the text and leaves the rest.
extern std::atomic<bool> readLeadingNumber;

}  // namespace ZEPSandboxStrings

#endif
