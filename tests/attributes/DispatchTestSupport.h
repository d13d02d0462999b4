#ifndef DispatchTestSupport_h
#define DispatchTestSupport_h

// What the suites of the knowledge dispatch share: a model-attributes
// extension derived from the adaptor that records the typed setters the
// dispatch calls on it, a product object carrying it, and knowledge values
// described by a kind and a text so that tables of cases can name them.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"

#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace DispatchTest {

// Records every typed setter called on it as "Setter(name)=value" (a date as
// its seconds, a list as "[a, b]", a date of a list with "@position"). A
// call answers the code scripted for it without writing anything, or else
// goes on to the adaptor's own setter, which writes through the client core.
class ZEPDispatchRecorder : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  // The nth call (from 1) of `setter` answers `code`; nth 0: every call.
  void Answer(std::string setter, HRESULT code, int nth = 0) { _rules.push_back(Rule{std::move(setter), nth, code}); }

  std::vector<std::string> const& Calls() const { return _calls; }

  HRESULT SetStringSva(ZEPString const& name, ZEPUnicodeString const& value) override {
    if (Scripted("SetStringSva", name, value.ConvertToChar())) return _scripted;
    return ZEPEPsiModelAttributesPsiAdaptor2::SetStringSva(name, value);
  }
  HRESULT SetStringMva(ZEPString const& name, ZEPListValZEPUnicodeString const& values) override {
    std::vector<std::string> texts;
    for (int position = 1; position <= values.Size(); ++position) texts.push_back(values[position].ConvertToChar());
    if (Scripted("SetStringMva", name, Join(texts))) return _scripted;
    return ZEPEPsiModelAttributesPsiAdaptor2::SetStringMva(name, values);
  }
  HRESULT SetBooleanSva(ZEPString const& name, unsigned char value) override {
    if (Scripted("SetBooleanSva", name, std::to_string(value))) return _scripted;
    return ZEPEPsiModelAttributesPsiAdaptor2::SetBooleanSva(name, value);
  }
  HRESULT SetBooleanMva(ZEPString const& name, ZEPListValZEPBoolean const& values) override {
    if (Scripted("SetBooleanMva", name, JoinNumbers(values))) return _scripted;
    return ZEPEPsiModelAttributesPsiAdaptor2::SetBooleanMva(name, values);
  }
  HRESULT SetDoubleSva(ZEPString const& name, double value) override {
    if (Scripted("SetDoubleSva", name, Number(value))) return _scripted;
    return ZEPEPsiModelAttributesPsiAdaptor2::SetDoubleSva(name, value);
  }
  HRESULT SetDoubleMva(ZEPString const& name, ZEPRawColldouble const& values) override {
    if (Scripted("SetDoubleMva", name, JoinNumbers(values))) return _scripted;
    return ZEPEPsiModelAttributesPsiAdaptor2::SetDoubleMva(name, values);
  }
  HRESULT SetIntegerSva(ZEPString const& name, int value) override {
    if (Scripted("SetIntegerSva", name, std::to_string(value))) return _scripted;
    return ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerSva(name, value);
  }
  HRESULT SetIntegerMva(ZEPString const& name, ZEPRawCollint const& values) override {
    if (Scripted("SetIntegerMva", name, JoinNumbers(values))) return _scripted;
    return ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerMva(name, values);
  }
  HRESULT SetDateSva(ZEPString const& name, ZEPTime const& value) override {
    if (Scripted("SetDateSva", name, std::to_string(value.Gettime_t()))) return _scripted;
    return ZEPEPsiModelAttributesPsiAdaptor2::SetDateSva(name, value);
  }
  HRESULT SetDateMva(ZEPString const& name, ZEPTime const& value, int position) override {
    if (Scripted("SetDateMva", name, std::to_string(value.Gettime_t()) + "@" + std::to_string(position))) {
      return _scripted;
    }
    return ZEPEPsiModelAttributesPsiAdaptor2::SetDateMva(name, value, position);
  }

 private:
  struct Rule {
    std::string setter;
    int nth;
    HRESULT code;
  };

  // Records the call; true, with the code in _scripted, when it is scripted.
  bool Scripted(std::string const& setter, ZEPString const& name, std::string const& value) {
    _calls.push_back(setter + "(" + name.CastToCharPtr() + ")=" + value);
    int nth = 0;
    for (std::string const& call : _calls) {
      if (call.compare(0, setter.size() + 1, setter + "(") == 0) ++nth;
    }
    for (Rule const& rule : _rules) {
      if (rule.setter == setter && (rule.nth == 0 || rule.nth == nth)) {
        _scripted = rule.code;
        return true;
      }
    }
    return false;
  }

  template <class Value>
  static std::string Number(Value value) {
    std::ostringstream text;
    text << +value;
    return text.str();
  }
  template <class Collection>
  static std::string JoinNumbers(Collection const& values) {
    std::vector<std::string> texts;
    for (int position = 1; position <= values.Size(); ++position) texts.push_back(Number(values[position]));
    return Join(texts);
  }
  static std::string Join(std::vector<std::string> const& texts) {
    std::string joined = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) joined += (i == 0 ? "" : ", ") + texts[i];
    return joined + "]";
  }

  std::vector<Rule> _rules;
  std::vector<std::string> _calls;
  HRESULT _scripted = S_OK;
};

// One line of a recorder's script in a table of cases.
struct ScriptedAnswer {
  char const* setter;
  HRESULT code;
  int nth;  // from 1; 0: every call
};

// A knowledge value as a table names it.
enum class ValueKind {
  Integer,     // text: the integer
  Real,        // text: the number
  Length,      // a kind of Real
  String,      // text: the text
  Identifier,  // a kind of the string family, not of String
  Boolean,     // text: "1" or "0"
  Date,        // text: what the date value holds
  Feature,     // a type that no dispatch handles
  NoParm,      // a value without the knowledge-parameter face
  Untyped,     // a knowledge parameter without a type
  Missing,     // in a list: an item that cannot be fetched
};

struct ValueSpec {
  ValueKind kind;
  char const* text;
};

inline ZEPIValue_var MakeValue(ValueSpec const& recipe) {
  std::string const text = recipe.text;
  switch (recipe.kind) {
    case ValueKind::Integer:
      return ZEPSandbox::MakeInteger(std::stoi(text));
    case ValueKind::Real:
      return ZEPSandbox::MakeReal(std::stod(text));
    case ValueKind::Length:
      return ZEPSandbox::MakeReal(std::stod(text), "Length");
    case ValueKind::String:
      return ZEPSandbox::MakeString(text);
    case ValueKind::Identifier:
      return ZEPSandbox::MakeString(text, "Identifier");
    case ValueKind::Boolean:
      return ZEPSandbox::MakeBoolean(text == "1" ? 1 : 0);
    case ValueKind::Date:
      return ZEPSandbox::MakeDate(text);
    case ValueKind::Feature:
      return ZEPSandbox::MakeValueOfType("Feature", text);
    case ValueKind::NoParm:
      return ZEPSandbox::MakeValueWithoutParm(text);
    case ValueKind::Untyped:
      return ZEPSandbox::MakeUntypedValue(text);
    case ValueKind::Missing:
      break;
  }
  return ZEPIValue_var();
}

// `count`, when given, is what the list answers for its number of items.
inline ZEPIValue_var MakeList(std::vector<ValueSpec> const& items, std::optional<int> count = std::nullopt) {
  std::vector<ZEPIValue_var> values;
  for (ValueSpec const& item : items) values.push_back(MakeValue(item));
  return ZEPSandbox::MakeList(values, count);
}

using Values = std::vector<ZEPSandbox::AttributeScalar>;

// The late type "Part": one attribute of each kind and multiplicity, the
// multi-valued ones holding one old value each, so that a refused list shows
// that nothing was replaced.
class DispatchFixture : public ZEPSandboxTest {
 protected:
  static constexpr char const* kExtensionName = "ZEPDispatchRecorder";

  DispatchFixture() {
    using Kind = ZEPSandbox::AttributeKind;
    EXPECT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {{"V_flag", Kind::Boolean, false},
                                                        {"V_count", Kind::Integer, false},
                                                        {"V_length", Kind::Real, false},
                                                        {"V_name", Kind::String, false},
                                                        {"V_date", Kind::Date, false},
                                                        {"V_flags", Kind::Boolean, true},
                                                        {"V_counts", Kind::Integer, true},
                                                        {"V_lengths", Kind::Real, true},
                                                        {"V_names", Kind::String, true},
                                                        {"V_dates", Kind::Date, true}}));
  }

  ZEPDispatchRecorder* MakePart(ZEPSandbox::ComponentOptions const& options = ZEPSandbox::ComponentOptions()) {
    part = ZEPSandbox::CreateComponent(
        "Part", {ZEPSandbox::MakeExtension<ZEPDispatchRecorder, ZEPIPsiModelAttributes>(kExtensionName)}, options);
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_flags", {static_cast<unsigned char>(1)}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_counts", {9}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_lengths", {9.5}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_names", {std::string("old")}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_dates", {ZEPSandbox::DateValue{1}}));
    ZEPDispatchRecorder* recorder = ZEPSandbox::FindExtensionAs<ZEPDispatchRecorder>(part, kExtensionName);
    ZEPSandbox::ClearJournal();
    return recorder;
  }

  // The seeded old values of the multi-valued attributes.
  static Values OldValues(std::string const& name) {
    if (name == "V_flags") return {static_cast<unsigned char>(1)};
    if (name == "V_counts") return {9};
    if (name == "V_lengths") return {9.5};
    if (name == "V_names") return {std::string("old")};
    if (name == "V_dates") return {ZEPSandbox::DateValue{1}};
    return {};
  }

  Values Read(std::string const& name) const { return ZEPSandbox::ReadAttribute(part, name).value_or(Values{}); }

  static void Script(ZEPDispatchRecorder& recorder, std::vector<ScriptedAnswer> const& answers) {
    for (ScriptedAnswer const& answer : answers) recorder.Answer(answer.setter, answer.code, answer.nth);
  }

  ZEPBaseUnknown_var part;
};

// Values printed readably in failure messages.
inline std::string Describe(Values const& values) {
  std::ostringstream text;
  text << "[";
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i != 0) text << ", ";
    std::visit(
        [&text](auto const& value) {
          using Value = std::decay_t<decltype(value)>;
          if constexpr (std::is_same<Value, ZEPSandbox::DateValue>::value) {
            text << "date " << value.seconds;
          } else if constexpr (std::is_same<Value, std::string>::value) {
            text << '"' << value << '"';
          } else {
            text << +value;
          }
        },
        values[i]);
  }
  text << "]";
  return text.str();
}

}  // namespace DispatchTest

#endif
