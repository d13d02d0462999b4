#ifndef ZEPResultCodes_h
#define ZEPResultCodes_h

// Result codes as a scenario writes them and as the reports show them.

#include "ZEPResult.h"

#include <optional>
#include <string>

namespace ZEPCli {

// "0x80070057" (one to eight hex digits) or a name: S_OK, S_FALSE,
// E_NOTIMPL, E_NOINTERFACE, E_FAIL, E_UNEXPECTED, E_ACCESSDENIED,
// E_INVALIDARG, E_OUTOFMEMORY. nullopt for anything else.
std::optional<HRESULT> ParseResultCode(std::string const& text);

// "0x80070057".
std::string ResultHex(HRESULT code);
// "invalid argument": the words of ZEPSandbox::DescribeResult after the code.
std::string ResultMeaning(HRESULT code);

}  // namespace ZEPCli

#endif
