/*
 * Keeps text as bytes in a std::string and hands it out as a C string, a length or a comparison.
 * Each constructor fills the bytes first and then journals them if string lifetimes are being
 * journaled; the destructor journals the value held at the end, and assignments leave no entry. A
 * null char pointer counts as the empty string, both in construction and in comparison.
 */
#include "ZEPString.h"

#include "ZEPStringLifetimes.h"

#include <utility>

namespace {

void Constructed(std::string const& bytes) {
  if (ZEPStringLifetimes::Journaled()) ZEPStringLifetimes::Record("ZEPString::ZEPString", bytes);
}

}  // namespace

ZEPString::ZEPString() : _bytes() {
  Constructed(_bytes);
}

ZEPString::ZEPString(char const* text) : _bytes(text != nullptr ? text : "") {
  Constructed(_bytes);
}

// Zero bytes within the count are kept: the three bytes a, 0, b give a length of 3, though a
// C-string reader stops after the a.
ZEPString::ZEPString(char const* bytes, int byteCount)
    : _bytes(bytes != nullptr && byteCount > 0 ? std::string(bytes, static_cast<std::size_t>(byteCount))
                                               : std::string()) {
  Constructed(_bytes);
}

ZEPString::ZEPString(ZEPString const& other) : _bytes(other._bytes) {
  Constructed(_bytes);
}

ZEPString::ZEPString(ZEPString&& other) noexcept : _bytes(std::move(other._bytes)) {
  // A moved-from std::string has an unspecified value, so it is cleared to leave the source empty.
  other._bytes.clear();
  Constructed(_bytes);
}

ZEPString& ZEPString::operator=(ZEPString const& other) {
  if (this != &other) _bytes = other._bytes;
  return *this;
}

ZEPString& ZEPString::operator=(ZEPString&& other) noexcept {
  // Without this check a self-move would clear the string's own bytes.
  if (this != &other) {
    _bytes = std::move(other._bytes);
    other._bytes.clear();
  }
  return *this;
}

ZEPString::~ZEPString() {
  if (ZEPStringLifetimes::Journaled()) ZEPStringLifetimes::RecordEnd("ZEPString::~ZEPString", _bytes);
}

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
  return _bytes == (text != nullptr ? text : "");
}

bool ZEPString::operator!=(char const* text) const {
  return !(*this == text);
}

bool ZEPString::operator==(ZEPString const& other) const {
  return _bytes == other._bytes;
}

bool ZEPString::operator!=(ZEPString const& other) const {
  return _bytes != other._bytes;
}
