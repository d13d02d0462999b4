// Checks what a scenario expects against what its run produced. Each failed
// expectation names where it is written and what was found instead.

#include "ZEPResultCodes.h"
#include "ZEPRunReport.h"
#include "ZEPTextForms.h"

namespace ZEPCli {

namespace {

using json = nlohmann::json;

std::string Shown(json const& value) {
  return JsonText(value);
}

std::string Described(HRESULT code) {
  return ResultHex(code) + " " + ResultMeaning(code);
}

class Checker {
 public:
  Checker(Scenario const& scenario, RunReport& report) : _scenario(scenario), _report(report) {}

  void Check() {
    for (std::size_t index = 0; index < _scenario.steps.size() && index < _report.steps.size(); ++index) {
      CheckStep(_scenario.steps[index].expect, _report.steps[index]);
    }
    ScenarioExpectations const& expect = _scenario.expect;
    for (auto const& [object, attributes] : expect.attributes) {
      for (auto const& [name, expected] : attributes) CheckAttribute(object, name, expected);
    }
    for (auto const& [object, values] : expect.instanceValues) {
      for (auto const& [name, expected] : values) CheckInstanceValue(object, name, expected);
    }
    for (auto const& [object, expected] : expect.disciplines) {
      Compare(expected, json(Find(object).discipline), "the discipline of " + object);
    }
    if (expect.events) CheckEvents(*expect.events);
    if (expect.traces) {
      json actual = json::array();
      for (ZEPSandbox::TraceLine const& line : _report.traces) actual.push_back(TraceJson(line));
      Compare(*expect.traces, actual, "the trace lines");
    }
    if (expect.extensionCalls) {
      json actual = json::array();
      for (ExtensionRecord const& record : _report.extensionCalls) actual.push_back(ExtensionCallText(record));
      Compare(*expect.extensionCalls, actual, "the extension calls");
    }
    if (expect.balanced) {
      json held = json::array();
      for (auto const& reference : _report.heldReferences) {
        held.push_back(reference.object + " " + std::to_string(reference.references));
      }
      ++_report.expectationsChecked;
      if (expect.balanced->value.get<bool>() != held.empty()) {
        Fail(expect.balanced->at, expect.balanced->value.get<bool>()
                                      ? "the steps left references held: " + Shown(held)
                                      : "expected references left held, but every reference was given back");
      }
    }
  }

 private:
  void Fail(SourcePosition at, std::string message) { _report.failures.push_back(ExpectationFailure{at, message}); }

  void Compare(Expected const& expected, json const& actual, std::string const& what) {
    ++_report.expectationsChecked;
    if (expected.value != actual) {
      Fail(expected.at, what + ": expected " + Shown(expected.value) + ", got " + Shown(actual));
    }
  }

  void CheckStep(StepExpectation const& expect, StepOutcome const& step) {
    std::string what = "step " + std::to_string(step.number) + " (" + step.call + ")";
    if (expect.result) {
      ++_report.expectationsChecked;
      if (!step.result) {
        Fail(expect.resultAt, what + " answers no result code");
      } else if (*step.result != *expect.result) {
        Fail(expect.resultAt, what + ": expected " + Described(*expect.result) + ", got " + Described(*step.result));
      }
    }
    if (expect.out) Compare(Expected{*expect.out, expect.outAt}, step.out ? *step.out : json(), what + " out");
  }

  ObjectOutcome const& Find(std::string const& name) const {
    for (ObjectOutcome const& object : _report.objects) {
      if (object.name == name) return object;
    }
    static ObjectOutcome const none;
    return none;
  }

  // Dates may be expected as their text or as seconds since 1970.
  static json ExpectedAttribute(AttributeOutcome const& attribute, json const& expected) {
    if (attribute.kind != ZEPSandbox::AttributeKind::Date) return expected;
    auto date = [](json const& value) {
      return value.is_number_integer() ? json(DateText(value.get<long long>())) : value;
    };
    if (!expected.is_array()) return date(expected);
    json dates = json::array();
    for (json const& value : expected) dates.push_back(date(value));
    return dates;
  }

  void CheckAttribute(std::string const& object, std::string const& name, Expected const& expected) {
    for (AttributeOutcome const& attribute : Find(object).attributes) {
      if (attribute.name != name) continue;
      Compare(Expected{ExpectedAttribute(attribute, expected.value), expected.at}, AttributeJson(attribute),
              object + " " + name);
      return;
    }
  }

  void CheckInstanceValue(std::string const& object, std::string const& name, Expected const& expected) {
    auto const& values = Find(object).instanceValues;
    auto found = values.find(name);
    Compare(expected, found != values.end() ? json(found->second) : json(),
            "the knowledge instance value " + name + " of " + object);
  }

  // Each expected event names the fields it checks; the count must match.
  void CheckEvents(Expected const& expected) {
    ++_report.expectationsChecked;
    json actual = json::array();
    for (ZEPSandbox::Event const& event : _report.events) actual.push_back(EventJson(event));
    bool same = expected.value.size() == actual.size();
    for (std::size_t index = 0; same && index < actual.size(); ++index) {
      for (auto const& field : expected.value[index].items()) {
        same = same && actual[index].contains(field.key()) && actual[index][field.key()] == field.value();
      }
    }
    if (!same) Fail(expected.at, "the events: expected " + Shown(expected.value) + ", got " + Shown(actual));
  }

  Scenario const& _scenario;
  RunReport& _report;
};

}  // namespace

void CheckExpectations(Scenario const& scenario, RunReport& report) {
  Checker(scenario, report).Check();
}

}  // namespace ZEPCli
