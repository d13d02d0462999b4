/*
 * Turns strings and dates into the text of recorded calls; quotes inside a string stay unescaped.
 */
#include "ZEPExtensionTexts.h"

namespace ZEPSandboxExtensionsDetail {

std::string QuotedText(ZEPUnicodeString const& text) {
  return std::string("\"") + text.ConvertToChar() + "\"";
}

std::string DateText(ZEPTime const& date) {
  return date.ConvertToString().ConvertToChar();
}

}  // namespace ZEPSandboxExtensionsDetail
