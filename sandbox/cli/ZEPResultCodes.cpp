/*
 * Converts result codes between text and long. Up to eight hex digits stand for a 32-bit code,
 * held sign-extended, and more digits for the 64-bit pattern itself. ResultHex chooses its width
 * by the same split, so ParseResultCode reads its output back to the same long.
 */
#include "ZEPResultCodes.h"

#include "ZEPSandbox.h"

#include <cstdint>
#include <cstdio>

namespace ZEPCli {

std::optional<long> ParseResultCode(std::string const& text) {
  if (std::optional<long> named = ZEPSandbox::ResultNamed(text)) return named;
  // The size limits allow one to sixteen digits after the prefix, so the shifts below never push a
  // bit out of `code`.
  if (text.size() < 3 || text.size() > 18 || (text.compare(0, 2, "0x") != 0 && text.compare(0, 2, "0X") != 0)) {
    return std::nullopt;
  }
  std::uint64_t code = 0;
  for (std::size_t i = 2; i < text.size(); ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) return std::nullopt;
    code = code << 4 | static_cast<std::uint64_t>(digit);
  }
  // "0x80070057" goes through 32 bits and becomes -2147024809; "0x0000000080070057" misses this
  // branch and stays 2147942487.
  if (text.size() <= 10) return static_cast<long>(static_cast<HRESULT>(static_cast<std::uint32_t>(code)));
  return static_cast<long>(code);
}

bool FitsHresult(long code) {
  return code >= INT32_MIN && code <= INT32_MAX;
}

std::string ResultHex(long code) {
  char hex[24];
  if (FitsHresult(code)) {
    std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned int>(static_cast<HRESULT>(code)));
  } else {
    std::snprintf(hex, sizeof hex, "0x%016lX", static_cast<unsigned long>(code));
  }
  return hex;
}

std::string ResultMeaning(long code) {
  std::string described = ZEPSandbox::DescribeResult(code);
  std::size_t space = described.find(' ');
  return space == std::string::npos ? described : described.substr(space + 1);
}

}  // namespace ZEPCli
