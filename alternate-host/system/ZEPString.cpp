#include "ZEPString.h"

#include <cstring>
#include <utility>

ZEPString::ZEPString() = default;

ZEPString::ZEPString(char const* text) : _bytes(text != nullptr ? text : "") {}

ZEPString::ZEPString(char const* bytes, int byteCount) {
  if (bytes != nullptr && byteCount > 0) _bytes.assign(bytes, static_cast<std::size_t>(byteCount));
}

ZEPString::ZEPString(ZEPString const& other) = default;

ZEPString::ZEPString(ZEPString&& other) noexcept : _bytes(std::move(other._bytes)) {}

ZEPString& ZEPString::operator=(ZEPString const& other) = default;

ZEPString& ZEPString::operator=(ZEPString&& other) noexcept {
  _bytes = std::move(other._bytes);
  return *this;
}

ZEPString::~ZEPString() = default;

int ZEPString::GetLengthInChar() const {
  return static_cast<int>(_bytes.size());
}

char const* ZEPString::CastToCharPtr() const {
  return _bytes.c_str();
}

ZEPString::operator char const*() const {
  return _bytes.c_str();
}

bool ZEPString::operator==(char const* text) const {
  if (text == nullptr) return _bytes.empty();
  std::size_t const length = std::strlen(text);
  return length == _bytes.size() && std::memcmp(text, _bytes.data(), length) == 0;
}

bool ZEPString::operator!=(char const* text) const {
  return !(*this == text);
}

bool ZEPString::operator==(ZEPString const& other) const {
  return _bytes == other._bytes;
}

bool ZEPString::operator!=(ZEPString const& other) const {
  return !(*this == other);
}
