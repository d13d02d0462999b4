#include "ZEPSandboxClientCore.h"

#include <charconv>
#include <cstdio>
#include <system_error>
#include <type_traits>

// Runs after every component is destroyed: what is left is the state that
// no object refers to any more. Keys and registrations stay; a loaded module
// holds them.
void ZEPSandboxResetClientCore() {
  ZEPSandboxForgetLateTypes();
  ZEPSandboxClearEvents();
}

std::string ZEPSandboxDateText(long long seconds) {
  // Days and seconds of the day, then the civil date of the proleptic
  // Gregorian calendar (eras of 400 years).
  long long days = seconds / 86400;
  long long secondOfDay = seconds % 86400;
  if (secondOfDay < 0) {
    secondOfDay += 86400;
    --days;
  }
  long long z = days + 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long dayOfEra = z - era * 146097;
  long long yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  long long dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  long long monthIndex = (5 * dayOfYear + 2) / 153;
  long long day = dayOfYear - (153 * monthIndex + 2) / 5 + 1;
  long long month = monthIndex < 10 ? monthIndex + 3 : monthIndex - 9;
  long long year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
  char text[64];
  std::snprintf(text, sizeof text, "%04lld-%02lld-%02lld %02lld:%02lld:%02lld", year, month, day, secondOfDay / 3600,
                secondOfDay / 60 % 60, secondOfDay % 60);
  return text;
}

std::string ZEPSandboxScalarText(ZEPSandbox::AttributeScalar const& value) {
  return std::visit(
      [](auto const& scalar) -> std::string {
        using Scalar = std::decay_t<decltype(scalar)>;
        if constexpr (std::is_same_v<Scalar, unsigned char>) {
          return std::to_string(static_cast<int>(scalar));
        } else if constexpr (std::is_same_v<Scalar, int>) {
          return std::to_string(scalar);
        } else if constexpr (std::is_same_v<Scalar, double>) {
          char text[32];
          std::to_chars_result written = std::to_chars(text, text + sizeof text, scalar);
          return written.ec == std::errc() ? std::string(text, written.ptr) : std::string("?");
        } else if constexpr (std::is_same_v<Scalar, std::string>) {
          // A key written as a value is still a key: shown by its label.
          std::string label = ZEPSandboxKeyLabel(scalar);
          return label == "unknown key" ? scalar : label;
        } else {
          return ZEPSandboxDateText(scalar.seconds);
        }
      },
      value);
}
