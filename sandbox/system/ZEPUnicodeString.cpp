/*
 * Keeps text as UTF-8 in a std::string and adds character counting, substring replacement and
 * integer parsing to it. Constructors and the destructor report the text to the lifetimes journal
 * while that is on; assignments and replacements do not. The two atomic switches defined here are
 * read on each call and choose between the behaviours a host may have: replacing all matches or
 * just the first, and refusing or ignoring text after a number.
 */
#include "ZEPUnicodeString.h"

#include "ZEPSandboxStrings.h"
#include "ZEPStringLifetimes.h"

#include <climits>
#include <cstring>
#include <utility>

namespace ZEPSandboxStrings {

std::atomic<bool> replaceFirstOnly{false};
std::atomic<bool> readLeadingNumber{false};

}  // namespace ZEPSandboxStrings

namespace {

void Constructed(std::string const& text) {
  if (ZEPStringLifetimes::Journaled()) ZEPStringLifetimes::Record("ZEPUnicodeString::ZEPUnicodeString", text);
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// One signed 64-bit decimal integer with optional blanks before it, read
// without any arithmetic that could overflow. With `whole`, only blanks may
// follow it; otherwise anything may.
bool ReadInteger(std::string const& text, bool whole, long long& oValue) {
  std::size_t at = 0;
  std::size_t const end = text.size();
  while (at < end && IsBlank(text[at])) ++at;
  bool negative = false;
  // The sign must touch the first digit: "-5" is read, "- 5" is refused by the next check.
  if (at < end && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at == end || text[at] < '0' || text[at] > '9') return false;
  // A negative number may reach a magnitude one greater than a positive one, as LLONG_MIN has no
  // positive counterpart.
  unsigned long long const limit =
      negative ? static_cast<unsigned long long>(LLONG_MAX) + 1ULL : static_cast<unsigned long long>(LLONG_MAX);
  unsigned long long magnitude = 0;
  for (; at < end && text[at] >= '0' && text[at] <= '9'; ++at) {
    unsigned long long digit = static_cast<unsigned long long>(text[at] - '0');
    // Tests magnitude * 10 + digit > limit without computing it. With the positive limit
    // 9223372036854775807 and magnitude 922337203685477580, a digit 7 gives a bound of
    // 922337203685477580 and passes; a digit 8 gives 922337203685477579 and is refused.
    if (magnitude > (limit - digit) / 10ULL) return false;
    magnitude = magnitude * 10ULL + digit;
  }
  if (whole) {
    while (at < end && IsBlank(text[at])) ++at;
    if (at != end) return false;
  }
  if (!negative) {
    oValue = static_cast<long long>(magnitude);
  } else if (magnitude == static_cast<unsigned long long>(LLONG_MAX) + 1ULL) {
    // This magnitude does not fit a long long, so it cannot be converted and then negated as
    // below.
    oValue = LLONG_MIN;
  } else {
    oValue = -static_cast<long long>(magnitude);
  }
  return true;
}

}  // namespace

ZEPUnicodeString::ZEPUnicodeString() : _utf8() {
  Constructed(_utf8);
}

ZEPUnicodeString::ZEPUnicodeString(char const* text) : _utf8(text != nullptr ? text : "") {
  Constructed(_utf8);
}

ZEPUnicodeString::ZEPUnicodeString(ZEPUnicodeString const& other) : _utf8(other._utf8) {
  Constructed(_utf8);
}

ZEPUnicodeString::ZEPUnicodeString(ZEPUnicodeString&& other) noexcept : _utf8(std::move(other._utf8)) {
  other._utf8.clear();
  Constructed(_utf8);
}

ZEPUnicodeString& ZEPUnicodeString::operator=(ZEPUnicodeString const& other) {
  if (this != &other) _utf8 = other._utf8;
  return *this;
}

ZEPUnicodeString& ZEPUnicodeString::operator=(ZEPUnicodeString&& other) noexcept {
  // A self-move would otherwise end with the text cleared.
  if (this != &other) {
    _utf8 = std::move(other._utf8);
    other._utf8.clear();
  }
  return *this;
}

ZEPUnicodeString::~ZEPUnicodeString() {
  if (ZEPStringLifetimes::Journaled()) ZEPStringLifetimes::RecordEnd("ZEPUnicodeString::~ZEPUnicodeString", _utf8);
}

int ZEPUnicodeString::GetLengthInChar() const {
  // Every byte but a UTF-8 continuation byte starts a character.
  int characters = 0;
  for (char byte : _utf8) {
    // The top two bits of a continuation byte are 10. For the bytes C3 A9, one accented letter, C3
    // masks to C0 and counts, while A9 masks to 80 and does not.
    if ((static_cast<unsigned char>(byte) & 0xC0u) != 0x80u) ++characters;
  }
  return characters;
}

// Scans left to right over the old text and never searches what it has inserted: replacing "aa" by
// "a" in "aaa" gives "aa" and returns 1.
int ZEPUnicodeString::ReplaceSubString(ZEPUnicodeString const& find, ZEPUnicodeString const& replacement) {
  // Copies: either argument may be this string.
  std::string const pattern = find._utf8;
  std::string const substitute = replacement._utf8;
  // An empty pattern would match at `from` without moving it on, and the loop would never end.
  if (pattern.empty()) return 0;
  std::string result;
  int replaced = 0;
  std::size_t from = 0;
  bool const firstOnly = ZEPSandboxStrings::replaceFirstOnly.load(std::memory_order_relaxed);
  for (std::size_t hit = _utf8.find(pattern); hit != std::string::npos; hit = _utf8.find(pattern, from)) {
    result.append(_utf8, from, hit - from);
    result += substitute;
    from = hit + pattern.size();
    ++replaced;
    if (firstOnly) break;
  }
  if (replaced == 0) return 0;
  result.append(_utf8, from, std::string::npos);
  // The text changes only here, once the result is complete, so running out of memory earlier
  // leaves it as it was.
  _utf8.swap(result);
  return replaced;
}

// Returns the number of values converted, 1 or 0, and writes oValue only on success. Just the
// exact format "%I64d" is accepted. "12 apples" yields 0 normally, and 1 with the value 12 while
// readLeadingNumber is set.
int ZEPUnicodeString::ConvertToNum(long long* oValue, char const* format) const {
  if (oValue == nullptr || format == nullptr) return 0;
  if (std::strcmp(format, "%I64d") != 0) return 0;
  long long value = 0;
  bool const whole = !ZEPSandboxStrings::readLeadingNumber.load(std::memory_order_relaxed);
  if (!ReadInteger(_utf8, whole, value)) return 0;
  *oValue = value;
  return 1;
}

char const* ZEPUnicodeString::ConvertToChar() const {
  return _utf8.c_str();
}

bool ZEPUnicodeString::operator==(ZEPUnicodeString const& other) const {
  return _utf8 == other._utf8;
}

bool ZEPUnicodeString::operator!=(ZEPUnicodeString const& other) const {
  return _utf8 != other._utf8;
}

bool ZEPUnicodeString::operator==(char const* text) const {
  return _utf8 == (text != nullptr ? text : "");
}

bool ZEPUnicodeString::operator!=(char const* text) const {
  return !(*this == text);
}
