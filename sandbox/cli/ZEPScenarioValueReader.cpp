// A scenario's knowledge values: named ones, inline ones, and lists of either.

#include "ZEPScenarioReading.h"

#include <climits>

namespace ZEPCli {

void ScenarioReading::ReadValues(Node const& node) {
  Expect(node, node->is_object(), "\"values\"", "an object");
  for (auto const& member : node->items()) _valueNames.insert(member.key());
  for (auto const& member : node->items()) {
    Node value = node.Member(member.key());
    if (value->is_null()) Fail(_source.ValueAt(value), "the value " + Quoted(member.key()) + " must not be null");
    _scenario.values.emplace_back(member.key(), ReadValue(value, member.key(), false));
  }
  std::set<std::string> done;
  for (auto const& [name, value] : _scenario.values) CheckNoCycle(name, done, {});
}

ValueSpec ScenarioReading::ReadValue(Node const& node, std::string const& name, bool nullAllowed) const {
  ValueSpec value;
  value.name = name;
  value.at = _source.ValueAt(node);
  if (node->is_null()) {
    if (!nullAllowed) Fail(value.at, "a value must not be null here");
    value.kind = ValueSpec::Kind::Null;
    return value;
  }
  if (node->is_string()) {
    value.kind = ValueSpec::Kind::Reference;
    value.name = node->get<std::string>();
    if (_valueNames.count(value.name) == 0) {
      Fail(value.at, "unknown value " + Quoted(value.name) + " (declare it under \"values\")");
    }
    return value;
  }
  if (!node->is_object()) {
    Fail(value.at, "a knowledge value is a value's name, null, or an object such as {\"integer\": 3}, not " +
                       JsonTypeName(*node));
  }
  static std::vector<std::string> const kinds = {"integer", "real",        "string",  "boolean",
                                                 "date",    "withoutParm", "untyped", "list"};
  std::vector<std::string> present;
  for (std::string const& kind : kinds) {
    if (node->contains(kind)) present.push_back(kind);
  }
  if (present.size() > 1)
    Fail(value.at, "a knowledge value has one kind, not both " + present[0] + " and " + present[1]);
  std::string kind = present.empty() ? "type" : present[0];
  std::string what = "the value " + Quoted(name);
  if (kind == "type") {
    Fields(node, what, {"type", "text"});
    value.kind = ValueSpec::Kind::OfType;
    value.type = Name(Required(node, "type",
                               what + " (integer, real, string, boolean, date, withoutParm, untyped, "
                                      "list, or a type and a text)"),
                      what + "'s \"type\"");
    value.text = Text(Required(node, "text", what), what + "'s \"text\"");
  } else if (kind == "real" || kind == "string") {
    Fields(node, what, {kind, "type"});
    if (auto type = Optional(node, "type")) value.type = Name(*type, what + "'s \"type\"");
    if (kind == "real") {
      value.kind = ValueSpec::Kind::Real;
      value.real = Number(node.Member(kind), what + "'s \"real\"");
    } else {
      value.kind = ValueSpec::Kind::String;
      value.text = Text(node.Member(kind), what + "'s \"string\"");
    }
  } else {
    Fields(node, what, kind == "list" ? std::vector<std::string>{kind, "count"} : std::vector<std::string>{kind});
    Node content = node.Member(kind);
    if (kind == "integer") {
      value.kind = ValueSpec::Kind::Integer;
      value.integer = static_cast<int>(Integer(content, what + "'s \"integer\"", INT_MIN, INT_MAX));
    } else if (kind == "boolean") {
      value.kind = ValueSpec::Kind::Boolean;
      value.boolean = Flag(content, what + "'s \"boolean\"");
    } else if (kind == "date") {
      value.kind = ValueSpec::Kind::Date;
      value.text = content->is_number_integer() ? content->dump()
                                                : Text(content, what + "'s \"date\" (a text or a count of seconds)");
    } else if (kind == "withoutParm") {
      value.kind = ValueSpec::Kind::WithoutParm;
      value.text = Text(content, what + "'s \"withoutParm\"");
    } else if (kind == "untyped") {
      value.kind = ValueSpec::Kind::Untyped;
      value.text = Text(content, what + "'s \"untyped\"");
    } else {
      value.kind = ValueSpec::Kind::List;
      std::vector<Node> items = Items(content, what + "'s \"list\"");
      for (std::size_t index = 0; index < items.size(); ++index) {
        value.items.push_back(ReadValue(items[index], name + "[" + std::to_string(index + 1) + "]", true));
      }
      if (auto count = Optional(node, "count")) {
        value.count = static_cast<int>(Integer(*count, what + "'s \"count\"", INT_MIN, INT_MAX));
      }
    }
  }
  return value;
}

ValueSpec const* ScenarioReading::NamedValue(std::string const& name) const {
  for (auto const& [known, value] : _scenario.values) {
    if (known == name) return &value;
  }
  return nullptr;
}

// A list may hold named values, but no value may hold itself.
void ScenarioReading::CheckNoCycle(std::string const& name, std::set<std::string>& done,
                                   std::vector<std::string> path) const {
  if (done.count(name) != 0) return;
  path.push_back(name);
  std::function<void(ValueSpec const&)> visit = [&](ValueSpec const& value) {
    if (value.kind == ValueSpec::Kind::Reference) {
      for (std::string const& open : path) {
        if (open == value.name) Fail(value.at, "the value " + Quoted(value.name) + " holds itself");
      }
      CheckNoCycle(value.name, done, path);
    }
    for (ValueSpec const& item : value.items) visit(item);
  };
  visit(*NamedValue(name));
  done.insert(name);
}

}  // namespace ZEPCli
