#include "ZEPResultCodes.h"

#include "ZEPSandbox.h"

#include <cstdio>
#include <map>

namespace ZEPCli {

std::optional<HRESULT> ParseResultCode(std::string const& text) {
  static std::map<std::string, HRESULT> const names = {
      {"S_OK", S_OK},
      {"S_FALSE", S_FALSE},
      {"E_NOTIMPL", E_NOTIMPL},
      {"E_NOINTERFACE", E_NOINTERFACE},
      {"E_FAIL", E_FAIL},
      {"E_UNEXPECTED", E_UNEXPECTED},
      {"E_ACCESSDENIED", E_ACCESSDENIED},
      {"E_INVALIDARG", E_INVALIDARG},
      {"E_OUTOFMEMORY", E_OUTOFMEMORY},
  };
  auto named = names.find(text);
  if (named != names.end()) return named->second;
  if (text.size() < 3 || text.size() > 10 || (text.compare(0, 2, "0x") != 0 && text.compare(0, 2, "0X") != 0)) {
    return std::nullopt;
  }
  std::uint32_t code = 0;
  for (std::size_t i = 2; i < text.size(); ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
    if (digit < 0) return std::nullopt;
    code = code << 4 | static_cast<std::uint32_t>(digit);
  }
  return static_cast<HRESULT>(code);
}

std::string ResultHex(HRESULT code) {
  char hex[16];
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned int>(code));
  return hex;
}

std::string ResultMeaning(HRESULT code) {
  std::string described = ZEPSandbox::DescribeResult(code);
  std::size_t space = described.find(' ');
  return space == std::string::npos ? described : described.substr(space + 1);
}

}  // namespace ZEPCli
