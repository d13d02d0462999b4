// A scenario's knowledge values: named ones, inline ones, and lists of either.

#include "ZEPScenarioReading.h"

#include <algorithm>
#include <climits>
#include <cstdint>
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

namespace {

std::uint64_t Sum(std::uint64_t one, std::uint64_t other) {
  return one > UINT64_MAX - other ? UINT64_MAX : one + other;
}

}  // namespace

// A walk through values in depth, on a stack of its own since a chain of
// names is as long as the file makes it. A value looked at leaves its extent
// on `extents`, a list once its items have left theirs; a name leaves the
// extent of the value it names, once that value's walk has ended.
struct ScenarioReading::ValuesWalk {
  enum class Step : unsigned char { Value, ListEnd, Held, NamedEnd };
  struct Pending {
    Step step;
    ValueSpec const* value;    // but NamedEnd
    std::string const* owner;  // the named or step value it is written in
    std::size_t named;         // Held, NamedEnd
    int level;                 // Value, Held: the lists around it in its owner
  };
  std::vector<Pending> pending;
  std::vector<Extent> extents;
  std::vector<std::size_t> done;  // named values, in the order their walks ended
};

void ScenarioReading::OpenNamed(ValuesWalk& walk, std::size_t named) {
  using Step = ValuesWalk::Step;
  auto const& [name, value] = _scenario.values[named];
  _walked[named] = Walked::Open;
  walk.pending.push_back({Step::NamedEnd, nullptr, &name, named, 0});
  walk.pending.push_back({Step::Value, &value, &name, named, 0});
}

// A value is open while its walk goes on, and a name that leads back to an
// open one closes a cycle. Each list made counts what it holds towards
// kMaxExpanse; a named value is walked once, and every list holding it counts
// it again, as its text is part of each.
void ScenarioReading::Walk(ValuesWalk& walk) {
  using Step = ValuesWalk::Step;
  while (!walk.pending.empty()) {
    ValuesWalk::Pending next = walk.pending.back();
    walk.pending.pop_back();
    ValueSpec const* value = next.value;
    switch (next.step) {
      case Step::Value:
        if (value->kind == ValueSpec::Kind::Reference) {
          std::size_t named = _valueIndex.at(value->name);
          if (_walked[named] == Walked::Open) Fail(value->at, "the value " + Quoted(value->name) + " holds itself");
          walk.pending.push_back({Step::Held, value, next.owner, named, next.level});
          if (_walked[named] == Walked::Unseen) OpenNamed(walk, named);
        } else if (value->kind == ValueSpec::Kind::List) {
          walk.pending.push_back({Step::ListEnd, value, next.owner, next.named, next.level});
          // Last first, so that the items are looked at in their order.
          for (auto item = value->items.rbegin(); item != value->items.rend(); ++item) {
            walk.pending.push_back({Step::Value, &*item, next.owner, next.named, next.level + 1});
          }
        } else {
          walk.extents.push_back(Extent{0, Sum(1, value->text.size())});
        }
        break;
      case Step::ListEnd: {
        Extent list{1, 1};
        auto const items = walk.extents.end() - static_cast<std::ptrdiff_t>(value->items.size());
        for (auto item = items; item != walk.extents.end(); ++item) {
          list.depth = std::max(list.depth, item->depth + 1);
          list.holds = Sum(list.holds, item->holds);
        }
        walk.extents.erase(items, walk.extents.end());
        walk.extents.push_back(list);
        _expanse = Sum(_expanse, list.holds);
        if (_expanse > kMaxExpanse) {
          Fail(value->at, "with the value " + Quoted(*next.owner) + ", the values expand to more than the " +
                              std::to_string(kMaxExpanse) + " items a scenario may have");
        }
        break;
      }
      case Step::Held: {
        Extent const held = _extents[next.named];
        if (next.level + held.depth > ScenarioSource::kMaxNesting) {
          Fail(value->at, "the value " + Quoted(*next.owner) + " nests lists deeper than the " +
                              std::to_string(ScenarioSource::kMaxNesting) + " levels a scenario may have, by holding " +
                              Quoted(value->name));
        }
        walk.extents.push_back(held);
        break;
      }
      case Step::NamedEnd:
        _extents[next.named] = walk.extents.back();
        walk.extents.pop_back();
        _walked[next.named] = Walked::Done;
        walk.done.push_back(next.named);
        break;
    }
  }
}

void ScenarioReading::MeasureValue(ValueSpec const& value) {
  ValuesWalk walk;
  walk.pending.push_back({ValuesWalk::Step::Value, &value, &value.name, 0, 0});
  Walk(walk);
}

// The named values are walked each in turn; a walk ends after the walks of
// every value it names, which is the order the values are kept in.
void ScenarioReading::OrderValues() {
  _walked.assign(_scenario.values.size(), Walked::Unseen);
  _extents.assign(_scenario.values.size(), Extent{});
  ValuesWalk walk;
  walk.done.reserve(_walked.size());
  for (std::size_t first = 0; first < _walked.size(); ++first) {
    if (_walked[first] != Walked::Unseen) continue;
    OpenNamed(walk, first);
    Walk(walk);
  }
  std::vector<std::size_t> const& done = walk.done;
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
