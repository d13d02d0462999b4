#include "ZEPFuzzExpectation.h"

#include "ZEPFuzzSeconds.h"

#include <algorithm>
#include <string>

namespace ZEPFuzz {
namespace {

using Kind = ZEPSandbox::AttributeKind;
using Result = Expectation::Result;

// The dispatch row a value falls in, by its knowledge type; NoType for a
// value without the knowledge-parameter face or without a type (a list
// among them), Null for a missing one.
enum class Row { Integer, Real, String, Boolean, Date, StringFamily, None, NoType, Null };

Row RowOfType(std::string const& type) {
  if (type == "Integer") return Row::Integer;
  if (type == "Real" || type == "Length" || type == "Angle") return Row::Real;
  if (type == "String") return Row::String;
  if (type == "Identifier") return Row::StringFamily;
  if (type == "Boolean") return Row::Boolean;
  if (type == "Date") return Row::Date;
  return Row::None;
}

Row RowOf(ValueSpec const& recipe) {
  switch (recipe.shape) {
    case ValueShape::Integer:
      return Row::Integer;
    case ValueShape::Boolean:
      return Row::Boolean;
    case ValueShape::Date:
      return Row::Date;
    case ValueShape::Real:
    case ValueShape::String:
    case ValueShape::OfType:
      return RowOfType(recipe.type);
    case ValueShape::Missing:
      return Row::Null;
    case ValueShape::WithoutParm:
    case ValueShape::Untyped:
    case ValueShape::List:
      break;
  }
  return Row::NoType;
}

Kind KindOf(Row row) {
  switch (row) {
    case Row::Integer:
      return Kind::Integer;
    case Row::Real:
      return Kind::Real;
    case Row::Boolean:
      return Kind::Boolean;
    case Row::Date:
      return Kind::Date;
    default:
      break;
  }
  return Kind::String;
}

// A value made from a number reads as that number; one made from a text of
// a numeric or boolean type reads as the knowledge layer parses it, which is
// not this target's to say.
bool ReadIsKnown(ValueSpec const& recipe) {
  if (recipe.shape != ValueShape::OfType) return true;
  Row const row = RowOf(recipe);
  return row == Row::String || row == Row::StringFamily || row == Row::Date || row == Row::None;
}

ZEPSandbox::AttributeScalar ReadAs(ValueSpec const& recipe, Row row) {
  switch (row) {
    case Row::Integer:
      return recipe.integer;
    case Row::Real:
      return recipe.real;
    case Row::Boolean:
      return static_cast<unsigned char>(recipe.boolean != 0 ? 1 : 0);
    default:
      break;
  }
  return ReadText(recipe.text);
}

// Whether the client core takes a write of `kind` to the attribute.
bool Writable(Run const& run, Kind kind, bool multiValued) {
  ZEPSandbox::AttributeDeclaration const* declared = FindDeclaration(run.name);
  return run.faces.specializedEntity && declared != nullptr && declared->multiValued == multiValued &&
         declared->kind == kind;
}

Expectation Fails(Values const& before) {
  return Expectation{Result::Fails, true, before};
}

Expectation Writes(bool writable, Values values, Values const& before) {
  return writable ? Expectation{Result::Succeeds, true, std::move(values)} : Fails(before);
}

// The single-value dispatch, through the typed single-valued setters.
Expectation ExpectSingle(Run const& run, ValueSpec const& recipe, Values const& before) {
  Row const row = RowOf(recipe);
  if (row == Row::Null || row == Row::NoType || row == Row::None) return Fails(before);
  // A real for the tree order is taken and dropped before anything else.
  if (row == Row::Real && run.name == "V_TreeOrder") return Expectation{Result::Succeeds, true, before};
  if (!ReadIsKnown(recipe)) return Expectation{};
  long long seconds = 0;
  bool const isDate = ReadSeconds(recipe.text, seconds);
  switch (row) {
    case Row::String:
      if (Writable(run, Kind::String, false)) return Writes(true, {ReadText(recipe.text)}, before);
      // Refused as a text by a client core that has the entity: tried as a
      // date in seconds.
      return Writes(run.faces.specializedEntity && isDate && Writable(run, Kind::Date, false),
                    {ZEPSandbox::DateValue{seconds}}, before);
    case Row::Date:
      return Writes(isDate && Writable(run, Kind::Date, false), {ZEPSandbox::DateValue{seconds}}, before);
    default:
      break;
  }
  return Writes(Writable(run, KindOf(row), false), {ReadAs(recipe, row)}, before);
}

// Whether a later item of a list passes the test of the first one's row.
bool SameRow(Row first, Row item) {
  if (first == Row::StringFamily) return item == Row::String || item == Row::StringFamily;
  return item == first;
}

// Dates one by one, each at its own position, as the client core places
// them.
Expectation ExpectDates(Run const& run, std::vector<ValueSpec> const& items, Values const& before) {
  bool const writable = Writable(run, Kind::Date, true);
  Values values = before;
  bool called = false;
  bool refused = false;
  for (std::size_t index = 0; index < items.size(); ++index) {
    long long seconds = 0;
    if (RowOf(items[index]) != Row::Date || !ReadSeconds(items[index].text, seconds)) continue;
    called = true;
    std::size_t const position = index + 1;
    if (!writable || position > values.size() + 1) {
      refused = true;
      continue;
    }
    values.insert(values.begin() + static_cast<long>(index), ZEPSandbox::DateValue{seconds});
    if (values.size() > position) values.erase(values.begin() + static_cast<long>(position));
  }
  if (!called) return Fails(before);
  return Expectation{refused ? Result::Fails : Result::Succeeds, true, values};
}

// The walk fetches the positions the list's count states: a count of 0 is an
// empty list, a negative one leaves item 1 alone, and positions past the
// items hold nothing.
Expectation ExpectList(Run const& run, ValueSpec const& list, Values const& before) {
  int const stated = list.count.value_or(static_cast<int>(list.items.size()));
  if (stated == 0) {
    // Handed to the part's knowledge instance under the name's text up to its
    // first NUL, which the instance refuses when empty; no attribute is
    // written.
    bool const recorded = run.faces.knowledgeInstance && !ReadText(run.name).empty();
    return Expectation{recorded ? Result::Succeeds : Result::Fails, true, before};
  }
  if (list.items.empty() || stated < 0) return Fails(before);
  std::size_t const walked = std::min(list.items.size(), static_cast<std::size_t>(stated));
  std::vector<ValueSpec> const items(list.items.begin(), list.items.begin() + static_cast<long>(walked));
  Row const first = RowOf(items.front());
  if (first == Row::Null || first == Row::NoType || first == Row::None) return Fails(before);
  if (first == Row::Date) return ExpectDates(run, items, before);
  Values values;
  bool known = true;
  for (ValueSpec const& item : items) {
    if (!SameRow(first, RowOf(item))) return Fails(before);
    known = known && ReadIsKnown(item);
    if (known) values.push_back(ReadAs(item, first));
  }
  if (static_cast<std::size_t>(stated) > items.size()) return Fails(before);
  if (!Writable(run, KindOf(first), true)) return Fails(before);
  return Expectation{Result::Succeeds, known, known ? values : Values{}};
}

// A list replacement by a multi-valued setter: an empty list empties a
// multi-valued attribute of any kind, since nothing is appended.
Expectation ExpectReplacement(Run const& run, Kind kind, Values const& before) {
  if (run.items.empty()) {
    ZEPSandbox::AttributeDeclaration const* declared = FindDeclaration(run.name);
    bool const multiValued = declared != nullptr && declared->multiValued;
    return Writes(run.faces.specializedEntity && multiValued, {}, before);
  }
  return Writes(Writable(run, kind, true), run.items, before);
}

Expectation ExpectDateReplacement(Run const& run, Values const& before) {
  if (!Writable(run, Kind::Date, true) || run.position < 1 ||
      static_cast<std::size_t>(run.position) > before.size() + 1) {
    return Fails(before);
  }
  Values values = before;
  std::size_t const position = static_cast<std::size_t>(run.position);
  values.insert(values.begin() + static_cast<long>(position - 1), ZEPSandbox::DateValue{run.dateSeconds});
  if (values.size() > position) values.erase(values.begin() + static_cast<long>(position));
  return Expectation{Result::Succeeds, true, values};
}

}  // namespace

Expectation Expect(Run const& run, Values const& before) {
  if (run.name.empty()) return Fails(before);
  switch (run.operation) {
    case Operation::InitialSetValue: {
      ValueSpec const& value = run.values.front();
      return value.shape == ValueShape::List ? ExpectList(run, value, before) : ExpectSingle(run, value, before);
    }
    case Operation::SetBooleanMva:
      return ExpectReplacement(run, Kind::Boolean, before);
    case Operation::SetDoubleMva:
      return ExpectReplacement(run, Kind::Real, before);
    case Operation::SetIntegerMva:
      return ExpectReplacement(run, Kind::Integer, before);
    case Operation::SetStringMva:
      return ExpectReplacement(run, Kind::String, before);
    case Operation::SetDateMva:
      return ExpectDateReplacement(run, before);
    default:
      break;
  }
  return Expectation{};
}

}  // namespace ZEPFuzz
