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
// extent of the value it names, once that value's walk has ended. Each entry
// still to do is small, and a name costs one, as a chain may be millions long.
struct ScenarioReading::ValuesWalk {
  enum class Step : unsigned char { Value, ListEnd, NamedEnd };
  struct Pending {
    // Value, ListEnd: the value; NamedEnd: the name whose value it is, or
    // null when no value names it.
    ValueSpec const* value;
    std::size_t named;    // NamedEnd
    std::uint16_t level;  // Value, NamedEnd: the lists around `value` where it is written
    Step step;
  };
  std::vector<Pending> pending;
  std::vector<Extent> extents;
  std::vector<std::size_t> done;      // named values, in the order their walks ended
  std::string const* root = nullptr;  // the step's value walked; null for the named ones
};

void ScenarioReading::OpenNamed(ValuesWalk& walk, std::size_t named, ValueSpec const* by, std::uint16_t level) {
  using Step = ValuesWalk::Step;
  _walked[named] = Walked::Open;
  walk.pending.push_back({by, named, level, Step::NamedEnd});
  walk.pending.push_back({&_scenario.values[named].second, 0, 0, Step::Value});
}

// The named or step value whose walk goes on: the entries above a named
// value's end are all of its walk. Sought only for a complaint.
std::string const& ScenarioReading::Owner(ValuesWalk const& walk) const {
  for (auto entry = walk.pending.rbegin(); entry != walk.pending.rend(); ++entry) {
    if (entry->step == ValuesWalk::Step::NamedEnd) return _scenario.values[entry->named].first;
  }
  return *walk.root;
}

// A value is open while its walk goes on, and a name that leads back to an
// open one closes a cycle. Each list made counts what it holds towards
// kMaxExpanse; a named value is walked once, and every list holding it counts
// it again, as its text is part of each.
void ScenarioReading::Walk(ValuesWalk& walk) {
  using Step = ValuesWalk::Step;
  // The extent on top of `extents` is of the value `name` names, held inside
  // `level` lists.
  auto held = [&](ValueSpec const& name, std::uint16_t level) {
    if (level + walk.extents.back().depth > ScenarioSource::kMaxNesting) {
      Fail(name.at, "the value " + Quoted(Owner(walk)) + " nests lists deeper than the " +
                        std::to_string(ScenarioSource::kMaxNesting) + " levels a scenario may have, by holding " +
                        Quoted(name.name));
    }
  };
  while (!walk.pending.empty()) {
    ValuesWalk::Pending next = walk.pending.back();
    walk.pending.pop_back();
    ValueSpec const* value = next.value;
    switch (next.step) {
      case Step::Value:
        if (value->kind == ValueSpec::Kind::Reference) {
          std::size_t named = _valueIndex.at(value->name);
          if (_walked[named] == Walked::Open) Fail(value->at, "the value " + Quoted(value->name) + " holds itself");
          if (_walked[named] == Walked::Unseen) {
            OpenNamed(walk, named, value, next.level);
          } else {
            walk.extents.push_back(_extents[named]);
            held(*value, next.level);
          }
        } else if (value->kind == ValueSpec::Kind::List) {
          walk.pending.push_back({value, 0, next.level, Step::ListEnd});
          // Last first, so that the items are looked at in their order.
          for (auto item = value->items.rbegin(); item != value->items.rend(); ++item) {
            walk.pending.push_back({&*item, 0, static_cast<std::uint16_t>(next.level + 1), Step::Value});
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
          Fail(value->at, "with the value " + Quoted(Owner(walk)) + ", the values expand to more than the " +
                              std::to_string(kMaxExpanse) + " items a scenario may have");
        }
        break;
      }
      case Step::NamedEnd:
        _extents[next.named] = walk.extents.back();
        _walked[next.named] = Walked::Done;
        walk.done.push_back(next.named);
        // The extent stays for the name that holds the value.
        if (value != nullptr) {
          held(*value, next.level);
        } else {
          walk.extents.pop_back();
        }
        break;
    }
  }
}

void ScenarioReading::MeasureValue(ValueSpec const& value) {
  ValuesWalk walk;
  walk.root = &value.name;
  walk.pending.push_back({&value, 0, 0, ValuesWalk::Step::Value});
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
    OpenNamed(walk, first, nullptr, 0);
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
