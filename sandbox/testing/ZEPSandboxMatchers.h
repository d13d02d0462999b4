#ifndef ZEPSandboxMatchers_h
#define ZEPSandboxMatchers_h

// Readers and gMock matchers over what the sandbox host recorded, and
// printers for its records, so that a test reads as the host saw the calls:
//
//   EXPECT_THAT(JournalSteps(), ElementsAre("ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr",
//                                           "ZEPPLMClientCoreAttrMgr::SetInteger(V_count)", ...));
//   EXPECT_THAT(ZEPSandbox::Events(), ElementsAre(IsEvent("Product", "Part", ZEPPLMModelerEventModifyAttribute)));
//   EXPECT_THAT(ZEPSandbox::TraceLines(),
//               ElementsAre(IsTraceLine("ZEPPsiPCCServices::GetBaseEntity", HasSubstr("E_FAIL"))));
//   EXPECT_THAT(AttributeValues(part, "V_count"), ElementsAre(3));
//   EXPECT_THAT(part, HoldsAttribute("V_names", "a", "b"));
//
// Every argument of a matcher is a value or a matcher of its own.

#include "ZEPBaseUnknown.h"
#include "ZEPSandbox.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace ZEPSandboxTesting {

// "E_INVALIDARG 0x80070057 invalid argument"; a code without a host name as
// ZEPSandbox::DescribeResult gives it ("0x00000002 success").
std::string ResultText(long code);

// A result code of any integer type as the long the sandbox records it in
// (JournalEntry::result). A signed integer is the code of its value: an
// HRESULT or an int is a 32-bit code, and so is a long in that range, while
// a long beyond it is a wide code, as the discipline retrieval may answer
// (0x80070057L is the positive wide code, not E_INVALIDARG). An unsigned
// integer is a code written by its bits: up to 0xFFFFFFFF the 32-bit code of
// those bits, whatever the literal's type (0x80070057, 0x80070057u and
// 0x80070057ul are all E_INVALIDARG), beyond that the long of its 64 bits.
template <class Code>
constexpr long ResultCodeOf(Code code) {
  static_assert(std::is_integral<Code>::value && !std::is_same<Code, bool>::value, "a result code is an integer");
  if constexpr (std::is_signed<Code>::value) {
    return static_cast<long>(code);
  } else if constexpr (sizeof(Code) <= sizeof(std::uint32_t)) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(code));
  } else {
    return code <= 0xFFFFFFFFu ? static_cast<std::int32_t>(static_cast<std::uint32_t>(code)) : static_cast<long>(code);
  }
}

// ---------------------------------------------------------------- journal

// The journal's calls without AddRef and Release, as "operation(argument)"
// ("ZEPPLMClientCoreAttrMgr::SetInteger(V_count)"), or "operation" when the
// call carries no argument: of the sandbox's journal now, or of a journal
// read before.
std::vector<std::string> JournalSteps();
std::vector<std::string> JournalSteps(std::vector<ZEPSandbox::JournalEntry> const& journal);

// The journal's entries without AddRef and Release, for the matchers below.
std::vector<ZEPSandbox::JournalEntry> JournalCalls();

// A journal entry of that operation, and with that argument and detail (the
// value written or read, as text) when given.
template <class Operation>
::testing::Matcher<ZEPSandbox::JournalEntry const&> IsCall(Operation operation) {
  return ::testing::Field("operation", &ZEPSandbox::JournalEntry::operation, operation);
}
template <class Operation, class Argument>
::testing::Matcher<ZEPSandbox::JournalEntry const&> IsCall(Operation operation, Argument argument) {
  return ::testing::AllOf(IsCall(operation),
                          ::testing::Field("argument", &ZEPSandbox::JournalEntry::argument, argument));
}
template <class Operation, class Argument, class Detail>
::testing::Matcher<ZEPSandbox::JournalEntry const&> IsCall(Operation operation, Argument argument, Detail detail) {
  return ::testing::AllOf(IsCall(operation, argument),
                          ::testing::Field("detail", &ZEPSandbox::JournalEntry::detail, detail));
}

// A journal entry that answered `code`, read by ResultCodeOf (an entry of an
// operation that answers no code never matches).
MATCHER_P(AnsweredWith, code, "answered " + ResultText(ResultCodeOf(code))) {
  if (!arg.result) {
    *result_listener << "which answered no code";
    return false;
  }
  *result_listener << "which answered " << ResultText(*arg.result);
  return *arg.result == ResultCodeOf(code);
}

// ---------------------------------------------------------------- events

// An event of that category on an object of that type (its IsA()) with that
// action; the four-argument form also names the object's label.
template <class Category, class ObjectType, class Action>
::testing::Matcher<ZEPSandbox::Event const&> IsEvent(Category category, ObjectType objectType, Action action) {
  return ::testing::AllOf(
      ::testing::Field("category", &ZEPSandbox::Event::category, category),
      ::testing::Field("objectType", &ZEPSandbox::Event::objectType, objectType),
      ::testing::Field("action", &ZEPSandbox::Event::action, ::testing::MatcherCast<int const&>(action)));
}
template <class Category, class ObjectType, class ObjectId, class Action>
::testing::Matcher<ZEPSandbox::Event const&> IsEvent(Category category, ObjectType objectType, ObjectId objectId,
                                                     Action action) {
  return ::testing::AllOf(IsEvent(category, objectType, action),
                          ::testing::Field("objectId", &ZEPSandbox::Event::objectId, objectId));
}

// ---------------------------------------------------------------- traces

// A trace line opened with that heading (the method name) holding that text.
template <class Heading, class Text>
::testing::Matcher<ZEPSandbox::TraceLine const&> IsTraceLine(Heading heading, Text text) {
  return ::testing::AllOf(::testing::Field("heading", &ZEPSandbox::TraceLine::heading, heading),
                          ::testing::Field("text", &ZEPSandbox::TraceLine::text, text));
}

// ---------------------------------------------------------------- extension calls

// What that extension recorded with RecordExtensionCall, in order
// ("SetIntegerSva(V_count, 3)"); the records of other extensions left out.
std::vector<std::string> ExtensionCallsOf(ZEPBaseUnknown const* extension);

// An entry of ZEPSandbox::ExtensionCalls(): recorded by the extension of that
// label ("Part#1/RecordingModelAttributes") as that call.
template <class Extension, class Call>
::testing::Matcher<ZEPSandbox::ExtensionCall const&> IsExtensionCall(Extension extension, Call call) {
  return ::testing::AllOf(::testing::Field("extension", &ZEPSandbox::ExtensionCall::extension, extension),
                          ::testing::Field("call", &ZEPSandbox::ExtensionCall::call, call));
}

// ---------------------------------------------------------------- attributes

// One stored attribute value as a test compares it. Numbers are equal by
// value whatever their kind, so a real attribute holding 0.0 holds 0 and an
// integer 3 holds 3.0 (the client core keeps each attribute to its declared
// kind, so the number is all a test can get wrong). Any other value is equal
// only to one of its own kind: a boolean attribute holds `true`, not 1, a
// date 86400 is not the number 86400, a text "3" not 3. Built from what a
// test writes: bool (a boolean), int, double, a text, a
// ZEPSandbox::DateValue, or a stored scalar.
class AttributeValue {
 public:
  AttributeValue(ZEPSandbox::AttributeScalar scalar) : _scalar(std::move(scalar)) {}
  AttributeValue(bool value) : _scalar(static_cast<unsigned char>(value ? 1 : 0)) {}
  AttributeValue(unsigned char value) : _scalar(value) {}
  AttributeValue(int value) : _scalar(value) {}
  AttributeValue(double value) : _scalar(value) {}
  AttributeValue(char const* text) : _scalar(std::string(text)) {}
  AttributeValue(std::string text) : _scalar(std::move(text)) {}
  AttributeValue(ZEPSandbox::DateValue date) : _scalar(date) {}

  ZEPSandbox::AttributeScalar const& Scalar() const { return _scalar; }
  // "boolean", "integer", "real", "string" or "date", as the data model
  // names the kinds.
  char const* Kind() const;

  friend bool operator==(AttributeValue const& left, AttributeValue const& right);
  friend bool operator!=(AttributeValue const& left, AttributeValue const& right) { return !(left == right); }
  // The value and its kind: 3 (integer), 4.0 (real), "text" (string),
  // true (boolean), date 86400 (seconds since 1970).
  friend void PrintTo(AttributeValue const& value, std::ostream* os);

 private:
  ZEPSandbox::AttributeScalar _scalar;
};

std::vector<AttributeValue> ValuesOf(std::vector<ZEPSandbox::AttributeScalar> const& scalars);

// The attribute's values in position order (none for an unset single-valued
// attribute). Fails the test, and answers none, when the object is no
// component or its late type declares no such attribute.
std::vector<AttributeValue> AttributeValues(ZEPBaseUnknown const* anyMember, std::string const& name);

namespace internal {

// The value a test wrote, when it wrote one rather than a matcher: what a
// mismatch of kinds is told from.
template <class Value>
std::optional<AttributeValue> PlainValue(Value const& value) {
  if constexpr (std::is_convertible<Value const&, AttributeValue>::value) {
    return AttributeValue(value);
  } else {
    return std::nullopt;
  }
}

// What ElementsAre is given for a value or a matcher: a plain value as an
// AttributeValue, so that the expectation prints with its kind.
template <class Value>
auto Expected(Value const& value) {
  if constexpr (std::is_convertible<Value const&, AttributeValue>::value) {
    return AttributeValue(value);
  } else {
    return value;
  }
}

class HoldsAttributeMatcher {
 public:
  HoldsAttributeMatcher(std::string name, ::testing::Matcher<std::vector<AttributeValue> const&> values,
                        std::vector<std::optional<AttributeValue>> written)
      : _name(std::move(name)), _values(std::move(values)), _written(std::move(written)) {}

  // Any member of a component: a raw pointer, a _var handle, an extension.
  template <class Object>
  bool MatchAndExplain(Object const& object, ::testing::MatchResultListener* listener) const {
    return Match(object, listener);
  }
  void DescribeTo(std::ostream* os) const;
  void DescribeNegationTo(std::ostream* os) const;

 private:
  bool Match(ZEPBaseUnknown const* anyMember, ::testing::MatchResultListener* listener) const;

  std::string _name;
  ::testing::Matcher<std::vector<AttributeValue> const&> _values;
  std::vector<std::optional<AttributeValue>> _written;
};

}  // namespace internal

// A component whose attribute `name` holds exactly `values`, in position
// order, each compared as an AttributeValue; no values: none (an unset
// single-valued attribute, an empty multi-valued one). Each value may be a
// matcher. A mismatch names the attribute's kind beside a value written of
// another kind ("V_flag holds boolean values, and 1 is an integer, ...").
template <class... Values>
::testing::PolymorphicMatcher<internal::HoldsAttributeMatcher> HoldsAttribute(std::string name, Values... values) {
  return ::testing::MakePolymorphicMatcher(internal::HoldsAttributeMatcher(
      std::move(name),
      ::testing::Matcher<std::vector<AttributeValue> const&>(::testing::ElementsAre(internal::Expected(values)...)),
      {internal::PlainValue(values)...}));
}

}  // namespace ZEPSandboxTesting

// Printers of the sandbox's records, for failure messages. (A stored
// ZEPSandbox::AttributeScalar prints through GoogleTest's own printer of
// std::variant, which takes no PrintTo: compare AttributeValues instead.)
namespace ZEPSandbox {

// "ZEPPLMClientCoreAttrMgr::SetInteger Part#1 V_count=3 -> S_OK 0x00000000 success".
void PrintTo(JournalEntry const& entry, std::ostream* os);
// "Product event on Part#1 (Part), action 8".
void PrintTo(Event const& event, std::ostream* os);
// "ZEPPsiPCCServices::GetBaseEntity: \"text\"".
void PrintTo(TraceLine const& line, std::ostream* os);
// "Part#1/RecordingModelAttributes.SetIntegerSva(V_count, 3)".
void PrintTo(ExtensionCall const& call, std::ostream* os);
// "Part#1 holds 1 reference" (or "gave back 1 more than it took").
void PrintTo(HeldReference const& held, std::ostream* os);
// "date 86400" (seconds since 1970-01-01 00:00:00 UTC).
void PrintTo(DateValue const& date, std::ostream* os);

}  // namespace ZEPSandbox

#endif
