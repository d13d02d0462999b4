// The shapes a scenario's JSON values must have, and the entry of the reading.

#include "ZEPResultCodes.h"
#include "ZEPScenarioReading.h"
#include "ZEPTextForms.h"

#include <climits>

namespace ZEPCli {

// Checks the shape of a scenario's JSON values and turns them into plain C++ values, or refuses
// them with the place where they stand in the text. The readers of single values test the JSON
// type through Expect, and every refusal ends in Fail, which throws Rejected, so a caller can use
// what it gets back without a check of its own. ReadScenario is the outer edge, where that
// exception becomes an empty result and a filled error. The names given by JsonTypeName follow
// "not" in Expect's messages, as in "must be an integer, not a string".
std::string JsonTypeName(nlohmann::json const& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "true or false";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
      return "an integer";
    case nlohmann::json::value_t::number_float:
      return "a number";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    default:
      return "a value";
  }
}

std::string Quoted(std::string const& text) {
  return QuotedText(text);
}

// Never returns. Callers rely on this: WideCode, for one, dereferences its optional right after
// the check that calls Fail.
void ScenarioReading::Fail(SourcePosition at, std::string message) const {
  throw Rejected{_source.ErrorAt(at, std::move(message))};
}

void ScenarioReading::Expect(Node const& node, bool holds, std::string const& what, std::string const& expected) const {
  if (!holds) Fail(_source.ValueAt(node), what + " must be " + expected + ", not " + JsonTypeName(*node));
}

// Refuses a misspelt field instead of passing over it, but does not ask for the known ones; that
// is left to Required. Members come in key order, so of several unknown fields the first by name
// is reported, not the first in the text.
void ScenarioReading::Fields(Node const& node, std::string const& what, std::vector<std::string> const& known) const {
  Expect(node, node->is_object(), what, "an object");
  for (auto const& member : node->items()) {
    bool isKnown = false;
    for (std::string const& field : known) isKnown = isKnown || field == member.key();
    if (isKnown) continue;
    std::string list;
    for (std::string const& field : known) list += (list.empty() ? "" : ", ") + field;
    // Positions are found by a value's address, so the node must point at the member inside the
    // document, not at a copy.
    Fail(_source.KeyAt(Node{&member.value()}),
         "unknown field " + Quoted(member.key()) + " in " + what + (list.empty() ? "" : " (known: " + list + ")"));
  }
}

// A member written as null counts as present and is returned; the caller's own shape check then
// accepts or refuses it.
std::optional<Node> ScenarioReading::Optional(Node const& node, std::string const& key) {
  if (!node->contains(key)) return std::nullopt;
  return node.Member(key);
}

Node ScenarioReading::Required(Node const& node, std::string const& key, std::string const& what) const {
  // A missing field has no place in the text, so the complaint points at the object that lacks it.
  if (!node->contains(key)) Fail(_source.ValueAt(node), what + " needs the field " + Quoted(key));
  return node.Member(key);
}

std::vector<Node> ScenarioReading::Items(Node const& node, std::string const& what) const {
  Expect(node, node->is_array(), what, "an array");
  std::vector<Node> items;
  for (std::size_t index = 0; index < node->size(); ++index) items.push_back(node.Item(index));
  return items;
}

std::string ScenarioReading::Text(Node const& node, std::string const& what) const {
  Expect(node, node->is_string(), what, "a string");
  return node->get<std::string>();
}

std::string ScenarioReading::Name(Node const& node, std::string const& what) const {
  std::string text = Text(node, what);
  if (text.empty()) Fail(_source.ValueAt(node), what + " must not be empty");
  return text;
}

bool ScenarioReading::Flag(Node const& node, std::string const& what) const {
  Expect(node, node->is_boolean(), what, "true or false");
  return node->get<bool>();
}

// Both bounds are inclusive. A number written as 3.0 is refused, since the parser keeps it as a
// floating-point value.
long long ScenarioReading::Integer(Node const& node, std::string const& what, long long low, long long high) const {
  Expect(node, node->is_number_integer(), what, "an integer");
  // Must come before the conversion below: 18446744073709551615 would turn into -1 there and pass
  // a range that includes it.
  if (node->is_number_unsigned() && node->get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX)) {
    Fail(_source.ValueAt(node), what + " is out of range");
  }
  long long value = node->get<long long>();
  if (value < low || value > high) {
    Fail(_source.ValueAt(node),
         what + " must be from " + std::to_string(low) + " to " + std::to_string(high) + ", not " + node->dump());
  }
  return value;
}

double ScenarioReading::Number(Node const& node, std::string const& what) const {
  // Integers pass too and are converted, so 3 reads as 3.0.
  Expect(node, node->is_number(), what, "a number");
  return node->get<double>();
}

long ScenarioReading::WideCode(Node const& node, std::string const& what) const {
  std::string text = Text(node, what);
  std::optional<long> code = ParseResultCode(text);
  if (!code) {
    Fail(_source.ValueAt(node),
         what + " must be a result code such as \"0x80070057\" or \"E_INVALIDARG\", not " + Quoted(text));
  }
  return *code;
}

// Narrows only after FitsHresult has agreed, so no upper bits are dropped unnoticed. A code that
// may be wider is read with WideCode instead.
HRESULT ScenarioReading::Code(Node const& node, std::string const& what) const {
  long code = WideCode(node, what);
  if (!FitsHresult(code)) {
    Fail(_source.ValueAt(node),
         what + " must be a 32-bit result code (eight hex digits at most), not " + Quoted(Text(node, what)));
  }
  return static_cast<HRESULT>(code);
}

// Only Rejected is caught; other exceptions pass through. The reading is a temporary, so a
// scenario read halfway is dropped with it, and `error` is written only on failure.
std::optional<Scenario> ReadScenario(ScenarioSource const& source, ScenarioError& error) {
  try {
    return ScenarioReading(source).Read();
  } catch (Rejected const& rejected) {
    error = rejected.error;
    return std::nullopt;
  }
}

}  // namespace ZEPCli
