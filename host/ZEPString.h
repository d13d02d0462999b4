#ifndef ZEPString_h
#define ZEPString_h

#include "ZEPHostExport.h"

#include <string>

// 8-bit text, as attribute names are held. Its length in characters is its
// length in bytes; it may hold NUL bytes when built with an explicit length,
// and its char const* form then ends at the first of them.
class ZEP_HOST_API ZEPString {
 public:
  ZEPString();
  // A null text gives the empty string.
  ZEPString(char const* text);
  ZEPString(char const* bytes, int byteCount);
  ZEPString(ZEPString const& other);
  ZEPString(ZEPString&& other) noexcept;
  ZEPString& operator=(ZEPString const& other);
  ZEPString& operator=(ZEPString&& other) noexcept;
  ~ZEPString();

  int GetLengthInChar() const;
  // Never null; valid while the string lives and is not changed.
  char const* CastToCharPtr() const;
  operator char const*() const;

  // Byte-for-byte equality; a null text equals the empty string.
  bool operator==(char const* text) const;
  bool operator!=(char const* text) const;
  bool operator==(ZEPString const& other) const;
  bool operator!=(ZEPString const& other) const;

 private:
  std::string _bytes;
};

#endif
