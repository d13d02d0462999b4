/*
 * Renders reals, strings and dates as the text that recorded calls show.
 */
#include "ZEPExtensionRecorder.h"

#include <cstdio>
#include <cstdlib>

namespace ZEPSandboxExtensionsDetail {

std::string RealText(double value) {
  char text[32];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    // 0.1 stops at precision 1; a NaN equals nothing, so it runs through 17 and keeps the last
    // text.
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

std::string QuotedText(ZEPUnicodeString const& text) {
  return std::string("\"") + text.ConvertToChar() + "\"";
}

std::string DateText(ZEPTime const& date) {
  return date.ConvertToString().ConvertToChar();
}

}  // namespace ZEPSandboxExtensionsDetail
