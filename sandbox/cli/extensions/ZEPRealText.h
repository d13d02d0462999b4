#ifndef ZEPRealText_h
#define ZEPRealText_h

// How zep-sandbox and its extensions module write a real, so that a value an
// extension records reads as the report shows it: the shortest "%g" text
// that reads back to the same double.

#include <cstdio>
#include <cstdlib>
#include <string>

namespace ZEPSandboxTexts {

inline std::string RealText(double value) {
  char text[32];
  for (int precision = 1; precision <= 17; ++precision) {
    std::snprintf(text, sizeof text, "%.*g", precision, value);
    if (std::strtod(text, nullptr) == value) break;
  }
  return text;
}

}  // namespace ZEPSandboxTexts

#endif
