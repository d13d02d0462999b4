#include "ZEPTextForms.h"

#include "ZEPTime.h"

namespace ZEPCli {

std::string QuotedText(std::string const& text) {
  // Bytes that are not valid UTF-8 become the replacement character instead of raising an
  // exception; valid non-ASCII text is kept unescaped.
  return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string DateText(long long seconds) {
  ZEPTime date;
  // A time the date class refuses is still shown, as a plain count such as "-5 s".
  if (date.Settime_t(seconds) == 0) return std::to_string(seconds) + " s";
  return date.ConvertToString().ConvertToChar();
}

// A compact dump puts no space after commas and colons, so containers are walked here: {"a":[1,2]}
// becomes {"a": [1, 2]}.
std::string JsonText(nlohmann::json const& value) {
  if (value.is_array()) {
    std::vector<nlohmann::json> items(value.begin(), value.end());
    return ListOf(items, [](nlohmann::json const& item) { return JsonText(item); });
  }
  if (value.is_object()) {
    std::string text = "{";
    for (auto const& member : value.items()) {
      // Longer than the opening brace means a member has already been written.
      if (text.size() > 1) text += ", ";
      text += QuotedText(member.key()) + ": " + JsonText(member.value());
    }
    return text + "}";
  }
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string RealsText(nlohmann::json const& value) {
  if (value.is_string()) return value.get<std::string>();
  if (!value.is_array()) return JsonText(value);
  std::vector<nlohmann::json> items(value.begin(), value.end());
  return ListOf(items, [](nlohmann::json const& item) { return RealsText(item); });
}

std::string ValueSpecText(ValueSpec const& value) {
  using Kind = ValueSpec::Kind;
  switch (value.kind) {
    case Kind::Null:
      return "null";
    case Kind::Reference:
      return value.name;
    case Kind::Integer:
      return "Integer(" + std::to_string(value.integer) + ")";
    case Kind::Real:
      return (value.type.empty() ? "Real" : value.type) + "(" + RealText(value.real) + ")";
    case Kind::String:
      return (value.type.empty() ? "String" : value.type) + "(" + QuotedText(value.text) + ")";
    case Kind::Boolean:
      return std::string("Boolean(") + (value.boolean ? "true" : "false") + ")";
    case Kind::Date:
      return "Date(" + QuotedText(value.text) + ")";
    case Kind::OfType:
      return value.type + "(" + QuotedText(value.text) + ")";
    case Kind::WithoutParm:
      return "WithoutParm(" + QuotedText(value.text) + ")";
    case Kind::Untyped:
      return "Untyped(" + QuotedText(value.text) + ")";
    case Kind::List:
      return "List" + ListOf(value.items, [](ValueSpec const& item) { return ValueSpecText(item); });
  }
  // Reached only if kind holds a value outside the cases above; a new kind needs its own case.
  return std::string();
}

}  // namespace ZEPCli
