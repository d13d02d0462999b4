#include "ZEPUnicodeString.h"

#include <cstdint>
#include <cstring>
#include <utility>

ZEPUnicodeString::ZEPUnicodeString() = default;

ZEPUnicodeString::ZEPUnicodeString(char const* text) : _utf8(text != nullptr ? text : "") {}

ZEPUnicodeString::ZEPUnicodeString(ZEPUnicodeString const& other) = default;

ZEPUnicodeString::ZEPUnicodeString(ZEPUnicodeString&& other) noexcept : _utf8(std::move(other._utf8)) {}

ZEPUnicodeString& ZEPUnicodeString::operator=(ZEPUnicodeString const& other) = default;

ZEPUnicodeString& ZEPUnicodeString::operator=(ZEPUnicodeString&& other) noexcept {
  _utf8 = std::move(other._utf8);
  return *this;
}

ZEPUnicodeString::~ZEPUnicodeString() = default;

// Every byte but a UTF-8 continuation byte starts a character.
int ZEPUnicodeString::GetLengthInChar() const {
  int count = 0;
  for (unsigned char const byte : _utf8) count += (byte & 0xC0) != 0x80;
  return count;
}

// This host replaces the first occurrence only.
int ZEPUnicodeString::ReplaceSubString(ZEPUnicodeString const& find, ZEPUnicodeString const& replacement) {
  if (find._utf8.empty()) return 0;
  std::size_t const at = _utf8.find(find._utf8);
  if (at == std::string::npos) return 0;
  _utf8.replace(at, find._utf8.size(), replacement._utf8);
  return 1;
}

// As strtoll reads a number: blanks before it, an optional sign, at least one
// digit; whatever follows the digits is left unread.
int ZEPUnicodeString::ConvertToNum(long long* oValue, char const* format) const {
  if (oValue == nullptr || format == nullptr || std::strcmp(format, "%I64d") != 0) return 0;
  char const* next = _utf8.c_str();
  while (*next == ' ' || (*next >= '\t' && *next <= '\r')) ++next;
  bool const negative = *next == '-';
  if (*next == '-' || *next == '+') ++next;
  if (*next < '0' || *next > '9') return 0;
  // Gathered as a magnitude, whose limit is one more for a negative number.
  std::uint64_t const limit = negative ? std::uint64_t{1} << 63 : (std::uint64_t{1} << 63) - 1;
  std::uint64_t magnitude = 0;
  for (; *next >= '0' && *next <= '9'; ++next) {
    std::uint64_t const digit = static_cast<std::uint64_t>(*next - '0');
    if (magnitude > (limit - digit) / 10) return 0;
    magnitude = magnitude * 10 + digit;
  }
  *oValue = negative ? static_cast<long long>(0 - magnitude) : static_cast<long long>(magnitude);
  return 1;
}

char const* ZEPUnicodeString::ConvertToChar() const {
  return _utf8.c_str();
}

bool ZEPUnicodeString::operator==(ZEPUnicodeString const& other) const {
  return _utf8 == other._utf8;
}

bool ZEPUnicodeString::operator!=(ZEPUnicodeString const& other) const {
  return !(*this == other);
}

bool ZEPUnicodeString::operator==(char const* text) const {
  return _utf8 == (text != nullptr ? text : "");
}

bool ZEPUnicodeString::operator!=(char const* text) const {
  return !(*this == text);
}
