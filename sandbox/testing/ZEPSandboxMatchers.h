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

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace ZEPSandboxTesting {

// "E_INVALIDARG 0x80070057 invalid argument"; a code without a host name as
// ZEPSandbox::DescribeResult gives it ("0x00000002 success").
std::string ResultText(long code);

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

// A journal entry that answered `code` (an entry of an operation that answers
// no code never matches).
MATCHER_P(AnsweredWith, code, "answered " + ResultText(code)) {
  if (!arg.result) {
    *result_listener << "which answered no code";
    return false;
  }
  *result_listener << "which answered " << ResultText(*arg.result);
  return *arg.result == static_cast<long>(code);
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

// One stored attribute value as a test compares it: equal only to a value of
// the same kind, so a boolean attribute holds `true`, not 1, and an integer
// 3, not 3.0. Built from what a test writes: bool (a boolean), int, double,
// a text, a ZEPSandbox::DateValue, or a stored scalar.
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

  friend bool operator==(AttributeValue const& left, AttributeValue const& right) {
    return left._scalar == right._scalar;
  }
  friend bool operator!=(AttributeValue const& left, AttributeValue const& right) { return !(left == right); }
  // 3, 2.5, "text", true, date 86400 (seconds since 1970).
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

class HoldsAttributeMatcher {
 public:
  HoldsAttributeMatcher(std::string name, ::testing::Matcher<std::vector<AttributeValue> const&> values)
      : _name(std::move(name)), _values(std::move(values)) {}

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
};

}  // namespace internal

// A component whose attribute `name` holds exactly `values`, in position
// order; no values: none (an unset single-valued attribute, an empty
// multi-valued one). Each value may be a matcher.
template <class... Values>
::testing::PolymorphicMatcher<internal::HoldsAttributeMatcher> HoldsAttribute(std::string name, Values... values) {
  return ::testing::MakePolymorphicMatcher(internal::HoldsAttributeMatcher(
      std::move(name), ::testing::Matcher<std::vector<AttributeValue> const&>(::testing::ElementsAre(values...))));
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
