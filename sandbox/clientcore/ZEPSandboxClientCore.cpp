#include "ZEPSandboxClientCore.h"
#include "ZEPSandboxDates.h"

#include <charconv>
#include <cstdio>
#include <system_error>
#include <type_traits>

// Runs after every component is destroyed: what is left is the state that
// no object refers to any more. Keys and registrations stay; a loaded module
// holds them. The random source is a test's setting, like a fault.
void ZEPSandboxResetClientCore() {
  ZEPSandboxForgetLateTypes();
  ZEPSandboxClearEvents();
  ZEPSandboxSetRandomSource({});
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
          return scalar;
        } else {
          return ZEPSandboxDateText(scalar.seconds);
        }
      },
      value);
}
