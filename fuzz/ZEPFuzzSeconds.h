#ifndef ZEPFuzzSeconds_h
#define ZEPFuzzSeconds_h

// The text of a date as the host's string and time types read it, written
// afresh from their contracts so that the fuzz targets can tell what a
// conversion must give: one signed 64-bit decimal integer with optional
// blanks around it, an optional sign, at least one digit and nothing else,
// read up to the first NUL; and a count of seconds that the host's time
// takes, 0001-01-01 00:00:00 to 9999-12-31 23:59:59 UTC.

#include <string>

namespace ZEPFuzz {

constexpr long long kEarliestSeconds = -62135596800LL;  // 0001-01-01 00:00:00
constexpr long long kLatestSeconds = 253402300799LL;    // 9999-12-31 23:59:59

inline bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The seconds that `text` holds, when it is a date the host takes.
inline bool ReadSeconds(std::string const& text, long long& oSeconds) {
  std::string const read = text.substr(0, text.find('\0'));
  std::size_t at = 0;
  while (at < read.size() && IsBlank(read[at])) ++at;
  bool negative = false;
  if (at < read.size() && (read[at] == '+' || read[at] == '-')) negative = read[at++] == '-';
  std::size_t const digits = at;
  // Beyond the host's range long before any 64-bit overflow: 12 digits hold
  // every accepted count, so the value is built only from what fits.
  long long magnitude = 0;
  bool tooLarge = false;
  for (; at < read.size() && read[at] >= '0' && read[at] <= '9'; ++at) {
    if (magnitude > 1000000000000000LL) tooLarge = true;
    if (!tooLarge) magnitude = magnitude * 10 + (read[at] - '0');
  }
  if (at == digits) return false;
  while (at < read.size() && IsBlank(read[at])) ++at;
  if (at != read.size() || tooLarge) return false;
  long long const seconds = negative ? -magnitude : magnitude;
  if (seconds < kEarliestSeconds || seconds > kLatestSeconds) return false;
  oSeconds = seconds;
  return true;
}

}  // namespace ZEPFuzz

#endif
