#ifndef ZEPFuzzCheck_h
#define ZEPFuzzCheck_h

// How a fuzz target reports a broken rule: the rule and what was seen go to
// stderr, then the process aborts, so that libFuzzer keeps the input and a
// replay of it fails.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace ZEPFuzz {

// What the target is doing, told when a rule breaks: the decoded input and
// what the host was called with. Set by the target for each input.
inline std::function<std::string()>& Context() {
  static std::function<std::string()> context;
  return context;
}

[[noreturn]] inline void Fail(std::string const& rule, std::string const& seen) {
  std::fprintf(stderr, "ZEPFuzz: broken rule: %s\n  seen: %s\n", rule.c_str(), seen.c_str());
  if (Context()) std::fprintf(stderr, "%s\n", Context()().c_str());
  std::fflush(stderr);
  std::abort();
}

inline void Require(bool holds, std::string const& rule, std::string const& seen = std::string()) {
  if (!holds) Fail(rule, seen);
}

}  // namespace ZEPFuzz

#endif
