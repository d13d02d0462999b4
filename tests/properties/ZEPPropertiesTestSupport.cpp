/*
 * Gives the properties suites a direct way into the adaptor's private steps and plain-text views
 * of what a test left behind. Tag types and explicit instantiations turn each private member into
 * a callable member pointer, which the fixture's static helpers apply to an adaptor. The fixture
 * declares the part's type before a part is made and reads values back through the shared `part`
 * handle. Two free functions reduce a journal to strings that a test can compare whole.
 */
#include "ZEPPropertiesTestSupport.h"

#include <algorithm>

namespace ZEPPropertiesSteps {
namespace {

// The private steps are reached by the host only through the virtual table,
// but derived extensions build on what each answers. An explicit
// instantiation may name a private member, the language exempting it from
// access checks; the friend it defines hands the member pointer out.
struct SetApplicativePropertyValueTag {
  // Declared only inside the tag, this function is found through its argument's type, so each tag
  // selects its own overload.
  friend SetApplicativePropertyValueMember Member(SetApplicativePropertyValueTag);
};
struct ForceSetDisciplineTag {
  friend ForceSetDisciplineMember Member(ForceSetDisciplineTag);
};
struct SetDisciplineTag {
  friend SetDisciplineMember Member(SetDisciplineTag);
};

template <class Tag, class MemberPointer, MemberPointer member>
struct Expose {
  // The body exists once the template is instantiated for a tag; without the matching line below,
  // `Member` would be declared but undefined. A second instantiation with the same tag would
  // define it twice.
  friend MemberPointer Member(Tag) { return member; }
};

template struct Expose<SetApplicativePropertyValueTag, SetApplicativePropertyValueMember,
                       &Adaptor::SetApplicativePropertyValue>;
template struct Expose<ForceSetDisciplineTag, ForceSetDisciplineMember, &Adaptor::ForceSetDiscipline>;
template struct Expose<SetDisciplineTag, SetDisciplineMember, &Adaptor::SetDiscipline>;

}  // namespace

SetApplicativePropertyValueMember SetApplicativePropertyValue() {
  return Member(SetApplicativePropertyValueTag{});
}
ForceSetDisciplineMember ForceSetDiscipline() {
  return Member(ForceSetDisciplineTag{});
}
SetDisciplineMember SetDiscipline() {
  return Member(SetDisciplineTag{});
}

}  // namespace ZEPPropertiesSteps

void ZEPPropertiesTest::SetUp() {
  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {{"V_discipline", ZEPSandbox::AttributeKind::String, false},
                                                      {"V_usage", ZEPSandbox::AttributeKind::String, false},
                                                      {"V_nature", ZEPSandbox::AttributeKind::String, false}}));
}

void ZEPPropertiesTest::Restart() {
  // Dropped first, so that the fixture holds no reference to the old part across the reset.
  // `SetUp` must follow, as `MakePart` relies on the declared type.
  part = nullptr;
  ZEPSandbox::Reset();
  SetUp();
}

std::string ZEPPropertiesTest::AttributeText(std::string const& name) const {
  std::optional<std::vector<ZEPSandbox::AttributeScalar>> values = ZEPSandbox::ReadAttribute(part, name);
  // No answer and an empty list both read as unset; otherwise only the first value counts.
  if (!values || values->empty()) return "<unset>";
  std::string const* text = std::get_if<std::string>(&values->front());
  return text != nullptr ? *text : "<not a text>";
}

std::string ZEPPropertiesTest::InstanceText(std::string const& name) const {
  std::map<std::string, std::string> values = ZEPSandbox::InstanceValues(part);
  auto found = values.find(name);
  return found != values.end() ? found->second : "<none>";
}

HRESULT ZEPPropertiesTest::SetDisciplineStep(Adaptor* adaptor, ZEPIValue* value) {
  return (adaptor->*ZEPPropertiesSteps::SetDiscipline())(value);
}

// `text` is a non-const reference, so a step may alter the caller's string.
HRESULT ZEPPropertiesTest::ForceSetDisciplineStep(Adaptor* adaptor, ZEPUnicodeString& text) {
  return (adaptor->*ZEPPropertiesSteps::ForceSetDiscipline())(text);
}

std::vector<std::string> StepsOf(std::vector<ZEPSandbox::JournalEntry> const& journal,
                                 std::vector<std::string> const& operations) {
  std::vector<std::string> steps;
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    std::string const step = entry.argument.empty() ? entry.operation : entry.operation + "(" + entry.argument + ")";
    // Listing "Op" keeps Op(a) and Op(b), while listing "Op(a)" keeps just the first. An entry
    // matching both ways is added once.
    bool const listed = std::find(operations.begin(), operations.end(), entry.operation) != operations.end() ||
                        std::find(operations.begin(), operations.end(), step) != operations.end();
    if (listed) steps.push_back(step);
  }
  return steps;
}

std::vector<std::string> LifetimeSteps(std::vector<ZEPSandbox::JournalEntry> const& journal,
                                       std::map<std::string, std::string> const& roles) {
  std::vector<std::string> steps;
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    bool const addRef = entry.operation == "ZEPBaseUnknown::AddRef";
    if (addRef || entry.operation == "ZEPBaseUnknown::Release") {
      auto role = roles.find(entry.object);
      if (role != roles.end()) steps.push_back((addRef ? "AddRef " : "Release ") + role->second);
      // Also skips objects without a role, whose counts would otherwise appear as ordinary steps.
      continue;
    }
    if (entry.operation == "ZEPString::ZEPString" || entry.operation == "ZEPString::~ZEPString") continue;
    steps.push_back(entry.argument.empty() ? entry.operation : entry.operation + "(" + entry.argument + ")");
  }
  return steps;
}
