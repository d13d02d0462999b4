/*
 * Turns the sandbox's records and attribute values into the text and comparisons that tests use.
 * Attribute scalars are wrapped as AttributeValue, whose equality and printing the HoldsAttribute
 * matcher relies on to compare an attribute and explain a mismatch. The PrintTo overloads at the
 * end stand in namespace ZEPSandbox, beside the types they print, because GoogleTest finds them by
 * argument-dependent lookup.
 */
#include "ZEPSandboxMatchers.h"

#include "ZEPSandboxTest.h"

#include <cmath>
#include <iterator>
#include <optional>
#include <sstream>
#include <variant>

namespace ZEPSandboxTesting {

std::string ResultText(long code) {
  // A code without a name is shown by its description alone.
  std::string const name = ZEPSandbox::ResultName(code);
  std::string const described = ZEPSandbox::DescribeResult(code);
  return name.empty() ? described : name + " " + described;
}

std::vector<std::string> JournalSteps() {
  return JournalSteps(ZEPSandbox::Journal());
}

std::vector<std::string> JournalSteps(std::vector<ZEPSandbox::JournalEntry> const& journal) {
  return ZEPJournal::Steps(ZEPJournal::Calls(journal));
}

std::vector<ZEPSandbox::JournalEntry> JournalCalls() {
  return ZEPJournal::Calls(ZEPSandbox::Journal());
}

// Calls are matched by the extension's label, not its address, and keep the order in which they
// were recorded.
std::vector<std::string> ExtensionCallsOf(ZEPBaseUnknown const* extension) {
  std::string const label = ZEPSandbox::LabelOf(extension);
  std::vector<std::string> calls;
  for (ZEPSandbox::ExtensionCall const& record : ZEPSandbox::ExtensionCalls()) {
    if (record.extension == label) calls.push_back(record.call);
  }
  return calls;
}

namespace {

// Gives integers and reals a common type for comparison. A boolean is held as an unsigned char, so
// it is no number here.
std::optional<double> NumberOf(ZEPSandbox::AttributeScalar const& scalar) {
  if (int const* integer = std::get_if<int>(&scalar)) return *integer;
  if (double const* real = std::get_if<double>(&scalar)) return *real;
  return std::nullopt;
}

}  // namespace

char const* AttributeValue::Kind() const {
  static char const* const kKinds[] = {"boolean", "integer", "real", "string", "date"};
  // The names are looked up by variant index, so they must follow the order of the variant's
  // alternatives; this checks only that there are as many.
  static_assert(std::variant_size<ZEPSandbox::AttributeScalar>::value == std::size(kKinds), "a name per kind");
  return kKinds[_scalar.index()];
}

// Numbers compare across kinds, so integer 3 equals real 3.0; a double holds any 32-bit int
// exactly. Otherwise the variants must hold the same alternative, so true does not equal 1.
bool operator==(AttributeValue const& left, AttributeValue const& right) {
  std::optional<double> const leftNumber = NumberOf(left._scalar);
  std::optional<double> const rightNumber = NumberOf(right._scalar);
  if (leftNumber && rightNumber) return *leftNumber == *rightNumber;
  return left._scalar == right._scalar;
}

namespace {

// The value alone: 3, 4.0, "text", true, date 86400. A whole real keeps its
// ".0" so that it never reads as an integer.
void PrintPlain(ZEPSandbox::AttributeScalar const& scalar, std::ostream* os) {
  struct Printer {
    std::ostream* os;
    void operator()(unsigned char flag) const {
      // A flag other than 0 or 1 shows its number, as in "boolean 2". The cast is needed because a
      // stream writes an unsigned char as a character.
      if (flag <= 1) {
        *os << (flag != 0 ? "true" : "false");
      } else {
        *os << "boolean " << static_cast<int>(flag);
      }
    }
    void operator()(int number) const { *os << number; }
    void operator()(double number) const {
      std::string const text = ::testing::PrintToString(number);
      *os << text;
      // 4.0 comes out as "4" and gets its ".0"; a text with a point or an exponent is already
      // recognisable as real. Infinity and NaN are left out, as ".0" after their names would make
      // no sense.
      if (std::isfinite(number) && text.find_first_of(".e") == std::string::npos) *os << ".0";
    }
    // PrintToString adds quotes and escapes, so the text "3" cannot be taken for the number 3.
    void operator()(std::string const& text) const { *os << ::testing::PrintToString(text); }
    void operator()(ZEPSandbox::DateValue date) const { ZEPSandbox::PrintTo(date, os); }
  };
  std::visit(Printer{os}, scalar);
}

std::string PlainText(AttributeValue const& value) {
  std::ostringstream text;
  PrintPlain(value.Scalar(), &text);
  return text.str();
}

}  // namespace

void PrintTo(AttributeValue const& value, std::ostream* os) {
  PrintPlain(value.Scalar(), os);
  // A date names its kind already.
  if (!std::holds_alternative<ZEPSandbox::DateValue>(value.Scalar())) *os << " (" << value.Kind() << ")";
}

std::vector<AttributeValue> ValuesOf(std::vector<ZEPSandbox::AttributeScalar> const& scalars) {
  return std::vector<AttributeValue>(scalars.begin(), scalars.end());
}

std::vector<AttributeValue> AttributeValues(ZEPBaseUnknown const* anyMember, std::string const& name) {
  std::optional<std::vector<ZEPSandbox::AttributeScalar>> const values = ZEPSandbox::ReadAttribute(anyMember, name);
  // A missing attribute is told apart from one with no values: both return an empty list, but only
  // the missing one fails the test. The failure is non-fatal, so the caller runs on with the empty
  // list.
  if (!values) {
    ADD_FAILURE() << ZEPSandbox::LabelOf(anyMember) << " has no attribute " << name
                  << " (no component, or its late type does not declare it)";
    return {};
  }
  return ValuesOf(*values);
}

namespace internal {

void HoldsAttributeMatcher::DescribeTo(std::ostream* os) const {
  *os << "holds in " << _name << " values that ";
  _values.DescribeTo(os);
}

void HoldsAttributeMatcher::DescribeNegationTo(std::ostream* os) const {
  *os << "does not hold in " << _name << " values that ";
  _values.DescribeTo(os);
}

bool HoldsAttributeMatcher::Match(ZEPBaseUnknown const* anyMember, ::testing::MatchResultListener* listener) const {
  std::optional<std::vector<ZEPSandbox::AttributeScalar>> const scalars = ZEPSandbox::ReadAttribute(anyMember, _name);
  // The label first: a pointer or handle prints as an address.
  *listener << "which is " << ZEPSandbox::LabelOf(anyMember);
  if (!scalars) {
    *listener << " and has no attribute " << _name;
    return false;
  }
  std::vector<AttributeValue> const values = ValuesOf(*scalars);
  *listener << ", whose " << _name << " holds " << ::testing::PrintToString(values);
  ::testing::StringMatchResultListener inner;
  // The inner matcher explains itself to its own listener, so that the comma is written only when
  // it has something to say.
  bool const matches = _values.MatchAndExplain(values, &inner);
  if (!inner.str().empty()) *listener << ", " << inner.str();
  // The hint about kinds below serves a failed match only, and needs a first value from which to
  // take the attribute's kind.
  if (matches || values.empty()) return matches;
  // A value of another kind than the attribute's, other than a number for a
  // number, is equal to none of its values: say so, as both print alike
  // enough ("1" and "true") to hide it.
  AttributeValue const& held = values.front();
  bool const heldIsNumber = NumberOf(held.Scalar()).has_value();
  // For an attribute holding true and a written integer 1, the kinds differ and only one is a
  // number, so the hint is given. A written 1 against real values is passed over, since those can
  // be equal. An empty entry in _written has no value to compare and is skipped.
  for (std::optional<AttributeValue> const& written : _written) {
    if (!written || written->Scalar().index() == held.Scalar().index()) continue;
    if (heldIsNumber && NumberOf(written->Scalar())) continue;
    *listener << "; " << _name << " holds " << held.Kind() << " values, and " << PlainText(*written) << " is "
              << (written->Kind()[0] == 'i' ? "an " : "a ") << written->Kind()
              << ", which is equal to no value of another kind";
    // One hint is enough, so only the first written value of a foreign kind is reported.
    break;
  }
  return matches;
}

}  // namespace internal

}  // namespace ZEPSandboxTesting

namespace ZEPSandbox {

void PrintTo(JournalEntry const& entry, std::ostream* os) {
  // The result is removed from a copy, so that Describe renders the call without it and ResultText
  // can add it with its name. An entry that has no result ends after the call.
  JournalEntry described = entry;
  described.result.reset();
  *os << ZEPJournal::Describe(described);
  if (entry.result) *os << " -> " << ZEPSandboxTesting::ResultText(*entry.result);
}

void PrintTo(Event const& event, std::ostream* os) {
  *os << event.category << " event on " << event.objectId << " (" << event.objectType << "), action " << event.action;
}

void PrintTo(TraceLine const& line, std::ostream* os) {
  *os << line.heading << ": " << ::testing::PrintToString(line.text);
}

void PrintTo(ExtensionCall const& call, std::ostream* os) {
  *os << call.extension << "." << call.call;
}

void PrintTo(HeldReference const& held, std::ostream* os) {
  // A negative count means more releases than takes: -2 prints as "gave back 2 more than it took".
  // Zero prints as "holds 0 references".
  if (held.references >= 0) {
    *os << held.object << " holds " << held.references << (held.references == 1 ? " reference" : " references");
  } else {
    *os << held.object << " gave back " << -held.references << " more than it took";
  }
}

// Prints the raw count of seconds, which PrintPlain also uses for date attributes.
void PrintTo(DateValue const& date, std::ostream* os) {
  *os << "date " << date.seconds;
}

}  // namespace ZEPSandbox
