// A scenario's knowledge values: named ones, inline ones, and lists of either.

#include "ZEPScenarioReading.h"

#include <climits>
#include <utility>

namespace ZEPCli {

void ScenarioReading::ReadValues(Node const& node) {
  Expect(node, node->is_object(), "\"values\"", "an object");
  _valueIndex.reserve(node->size());
  _scenario.values.reserve(node->size());
  for (auto const& member : node->items()) _valueIndex.emplace(member.key(), _valueIndex.size());
  for (auto const& member : node->items()) {
    Node value{&member.value()};
    if (value->is_null()) Fail(_source.ValueAt(value), "the value " + Quoted(member.key()) + " must not be null");
    _scenario.values.emplace_back(member.key(), ReadValue(value, member.key(), false));
  }
  OrderValues();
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
    if (_valueIndex.count(value.name) == 0) {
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
      value.items.reserve(items.size());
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

// A list may hold named values, but no value may hold itself. The values
// are walked in depth, each in turn, with a stack of their own since a chain
// of names is as long as the file makes it; a value is open while its walk
// goes on, and a name that leads back to an open one closes a cycle. A walk
// ends after the walks of every value it names, which is the order the
// values are kept in.
void ScenarioReading::OrderValues() {
  enum class Walk : unsigned char { Unseen, Open, Done };
  std::vector<Walk> walks(_scenario.values.size(), Walk::Unseen);
  // Still to look at: a value, or (null) the end of the walk of `named`.
  struct Pending {
    ValueSpec const* value;
    std::size_t named;
  };
  std::vector<Pending> pending;
  std::vector<std::size_t> done;
  done.reserve(walks.size());
  auto open = [&](std::size_t named) {
    walks[named] = Walk::Open;
    pending.push_back(Pending{nullptr, named});
    pending.push_back(Pending{&_scenario.values[named].second, named});
  };
  for (std::size_t first = 0; first < walks.size(); ++first) {
    if (walks[first] == Walk::Unseen) open(first);
    while (!pending.empty()) {
      Pending next = pending.back();
      pending.pop_back();
      if (next.value == nullptr) {
        walks[next.named] = Walk::Done;
        done.push_back(next.named);
        continue;
      }
      ValueSpec const& value = *next.value;
      if (value.kind == ValueSpec::Kind::Reference) {
        std::size_t named = _valueIndex.at(value.name);
        if (walks[named] == Walk::Open) Fail(value.at, "the value " + Quoted(value.name) + " holds itself");
        if (walks[named] == Walk::Unseen) open(named);
      }
      // Last first, so that the items are looked at in their order.
      for (auto item = value.items.rbegin(); item != value.items.rend(); ++item) {
        pending.push_back(Pending{&*item, next.named});
      }
    }
  }
  // Each value moved to its place in turn, in place: a copy of all of them
  // would double what they take.
  std::vector<std::size_t> place(done.size());
  for (std::size_t order = 0; order < done.size(); ++order) place[done[order]] = order;
  for (std::size_t at = 0; at < place.size(); ++at) {
    while (place[at] != at) {
      std::size_t to = place[at];
      std::swap(_scenario.values[at], _scenario.values[to]);
      std::swap(place[at], place[to]);
    }
  }
}

}  // namespace ZEPCli
