#ifndef ZEPBinary_h
#define ZEPBinary_h

#include "ZEPHostExport.h"

#include <vector>

// An uninterpreted sequence of bytes.
class ZEP_HOST_API ZEPBinary {
 public:
  ZEPBinary();
  // A null `bytes` or a size below 1 gives the empty binary.
  ZEPBinary(unsigned char const* bytes, int size);
  ZEPBinary(ZEPBinary const& other);
  ZEPBinary(ZEPBinary&& other) noexcept;
  ZEPBinary& operator=(ZEPBinary const& other);
  ZEPBinary& operator=(ZEPBinary&& other) noexcept;
  ~ZEPBinary();

  int GetSize() const;
  // Null when empty.
  unsigned char const* GetData() const;

 private:
  std::vector<unsigned char> _bytes;
};

#endif
