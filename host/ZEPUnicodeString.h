#ifndef ZEPUnicodeString_h
#define ZEPUnicodeString_h

#include "ZEPHostExport.h"

#include <string>

// Text handed to and from the host, held as UTF-8.
class ZEP_HOST_API ZEPUnicodeString {
 public:
  ZEPUnicodeString();
  // From 8-bit (UTF-8) text; a null text gives the empty string.
  ZEPUnicodeString(char const* text);
  ZEPUnicodeString(ZEPUnicodeString const& other);
  ZEPUnicodeString(ZEPUnicodeString&& other) noexcept;
  ZEPUnicodeString& operator=(ZEPUnicodeString const& other);
  ZEPUnicodeString& operator=(ZEPUnicodeString&& other) noexcept;
  ~ZEPUnicodeString();

  // The number of characters (code points), not bytes.
  int GetLengthInChar() const;

  // Replaces the first occurrence of `find`, or every occurrence left to
  // right in one pass (text that a replacement joins together is not looked
  // at again): which of the two is the host's choice. Answers the number of
  // replacements; an empty `find` replaces nothing.
  int ReplaceSubString(ZEPUnicodeString const& find, ZEPUnicodeString const& replacement);

  // Reads one number with a scanf-like format. The one format known is
  // "%I64d": one signed 64-bit decimal integer, optional blanks before it, an
  // optional sign and at least one digit; whether other text may follow the
  // number (blanks only, or anything) is the host's choice. Any other format
  // ("%lld" included) is a failed conversion. Answers 1 and writes *oValue on
  // success; answers 0 and leaves *oValue as it was otherwise (text out of
  // range, no leading number, another format, null format or oValue).
  int ConvertToNum(long long* oValue, char const* format = "%I64d") const;

  // Never null; valid while the string lives and is not changed.
  char const* ConvertToChar() const;

  bool operator==(ZEPUnicodeString const& other) const;
  bool operator!=(ZEPUnicodeString const& other) const;
  bool operator==(char const* text) const;
  bool operator!=(char const* text) const;

 private:
  std::string _utf8;
};

#endif
