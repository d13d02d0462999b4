#include "ZEPBinary.h"

#include <utility>

ZEPBinary::ZEPBinary() = default;

ZEPBinary::ZEPBinary(unsigned char const* bytes, int size) {
  if (bytes != nullptr && size > 0) _bytes.assign(bytes, bytes + size);
}

ZEPBinary::ZEPBinary(ZEPBinary const& other) = default;

ZEPBinary::ZEPBinary(ZEPBinary&& other) noexcept : _bytes(std::move(other._bytes)) {}

ZEPBinary& ZEPBinary::operator=(ZEPBinary const& other) = default;

ZEPBinary& ZEPBinary::operator=(ZEPBinary&& other) noexcept {
  _bytes = std::move(other._bytes);
  return *this;
}

ZEPBinary::~ZEPBinary() = default;

int ZEPBinary::GetSize() const {
  return static_cast<int>(_bytes.size());
}

unsigned char const* ZEPBinary::GetData() const {
  return _bytes.empty() ? nullptr : _bytes.data();
}
