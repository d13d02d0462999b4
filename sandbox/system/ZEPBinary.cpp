/*
 * Holds its own copy of a run of bytes, with copy and move.
 */
#include "ZEPBinary.h"

#include <utility>

ZEPBinary::ZEPBinary() : _bytes() {}

ZEPBinary::ZEPBinary(unsigned char const* bytes, int size) : _bytes() {
  // A null pointer or a size of zero or less gives an empty object.
  if (bytes != nullptr && size > 0) _bytes.assign(bytes, bytes + size);
}

ZEPBinary::ZEPBinary(ZEPBinary const& other) : _bytes(other._bytes) {}

ZEPBinary::ZEPBinary(ZEPBinary&& other) noexcept : _bytes(std::move(other._bytes)) {
  other._bytes.clear();
}

ZEPBinary& ZEPBinary::operator=(ZEPBinary const& other) {
  if (this != &other) _bytes = other._bytes;
  return *this;
}

ZEPBinary& ZEPBinary::operator=(ZEPBinary&& other) noexcept {
  if (this != &other) {
    _bytes = std::move(other._bytes);
    // Move assignment leaves a vector's contents unspecified, so this makes the source surely
    // empty.
    other._bytes.clear();
  }
  return *this;
}

ZEPBinary::~ZEPBinary() = default;

int ZEPBinary::GetSize() const {
  return static_cast<int>(_bytes.size());
}

unsigned char const* ZEPBinary::GetData() const {
  // An empty object always answers null.
  return _bytes.empty() ? nullptr : _bytes.data();
}
