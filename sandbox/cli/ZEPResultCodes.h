#ifndef ZEPResultCodes_h
#define ZEPResultCodes_h

// Result codes as a scenario writes them and as the reports show them.

#include "ZEPResult.h"

#include <optional>
#include <string>

namespace ZEPCli {

// "0x80070057" (one to eight hex digits: a 32-bit code, sign-extended), a
// wide code of nine to sixteen hex digits ("0x100000000",
// "0x0000000080070057": the 64-bit pattern, so a positive long), or a name:
// S_OK, S_FALSE, E_NOTIMPL, E_NOINTERFACE, E_FAIL, E_UNEXPECTED,
// E_ACCESSDENIED, E_INVALIDARG, E_OUTOFMEMORY. nullopt for anything else.
std::optional<long> ParseResultCode(std::string const& text);

// Whether a code is in the range of a 32-bit HRESULT.
bool FitsHresult(long code);

// "0x80070057"; a wide code with all sixteen digits, "0x0000000100000000".
std::string ResultHex(long code);
// "invalid argument": the words of ZEPSandbox::DescribeResult after the code.
std::string ResultMeaning(long code);

}  // namespace ZEPCli

#endif
