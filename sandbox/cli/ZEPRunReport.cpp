#include "ZEPRunReport.h"

#include "ZEPTextForms.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ZEPCli {

using json = nlohmann::json;

json ScalarJson(ZEPSandbox::AttributeScalar const& value) {
  struct Render {
    json operator()(unsigned char flag) const { return flag <= 1 ? json(flag == 1) : json(static_cast<int>(flag)); }
    json operator()(int number) const { return json(number); }
    json operator()(double number) const { return RealJson(number); }
    json operator()(std::string const& text) const { return json(text); }
    json operator()(ZEPSandbox::DateValue const& date) const { return json(DateText(date.seconds)); }
  };
  return std::visit(Render{}, value);
}

json RealJson(double value) {
  if (std::isnan(value)) return json("nan");
  if (std::isinf(value)) return json(value > 0 ? "inf" : "-inf");
  return json(value);
}

json AttributeJson(AttributeOutcome const& attribute) {
  // A single-valued attribute without a value gives null, while a multi-valued one without values
  // gives an empty array.
  if (!attribute.multiValued) return attribute.values.empty() ? json() : ScalarJson(attribute.values.front());
  json values = json::array();
  for (ZEPSandbox::AttributeScalar const& value : attribute.values) values.push_back(ScalarJson(value));
  return values;
}

char const* KindName(ZEPSandbox::AttributeKind kind) {
  switch (kind) {
    case ZEPSandbox::AttributeKind::Boolean:
      return "boolean";
    case ZEPSandbox::AttributeKind::Integer:
      return "integer";
    case ZEPSandbox::AttributeKind::Real:
      return "real";
    case ZEPSandbox::AttributeKind::String:
      return "string";
    case ZEPSandbox::AttributeKind::Date:
      return "date";
  }
  // Reached just for a value outside the enumerators. With no default case above, a compiler can
  // warn when a new kind is left out.
  return "";
}

json EventJson(ZEPSandbox::Event const& event) {
  return json{
      {"category", event.category}, {"object", event.objectId}, {"type", event.objectType}, {"action", event.action}};
}

json TraceJson(ZEPSandbox::TraceLine const& line) {
  return json{{"heading", line.heading}, {"text", line.text}};
}

std::string ExtensionCallText(ExtensionRecord const& record) {
  return record.extension + "." + record.call;
}

bool IsCounting(ZEPSandbox::JournalEntry const& entry) {
  return entry.operation == "ZEPBaseUnknown::AddRef" || entry.operation == "ZEPBaseUnknown::Release";
}

std::vector<std::string> TakeMisuse(LabelNames const& labels) {
  std::vector<std::string> misuse;
  // A bare label is a Release below zero; the sandbox says why it refused
  // any other Release after the label ("part/Gauge (released once too
  // often: ...)").
  for (std::string const& fault : ZEPSandbox::ReleaseFaults()) {
    bool const withReason = !fault.empty() && fault.back() == ')' && fault.find(" (") != std::string::npos;
    misuse.push_back((withReason ? "refused Release: " : "Release below zero: ") + labels.Translate(fault));
  }
  for (std::string const& read : ZEPSandbox::OutOfRangeReads()) misuse.push_back("read out of range: " + read);
  return misuse;
}

bool HasMisuse(RunReport const& report) {
  if (!report.misuseOutsideSteps.empty()) return true;
  return std::any_of(report.steps.begin(), report.steps.end(),
                     [](StepOutcome const& step) { return !step.misuse.empty(); });
}

bool HasModuleThrow(RunReport const& report) {
  if (!report.unmade.empty()) return true;
  return std::any_of(report.steps.begin(), report.steps.end(),
                     [](StepOutcome const& step) { return step.thrown.has_value(); });
}

std::string StepsNotRunFor(RunReport const& report, std::string const& object) {
  std::string steps;
  for (StepOutcome const& step : report.steps) {
    if (step.notRunFor != object) continue;
    steps += (steps.empty() ? "" : ", ") + std::to_string(step.number);
  }
  return steps;
}

// Takes over `steps` and fills in their events. The caller sets the fault flags, the misuse
// outside steps, the library and the key fields on the returned report, and has to do so
// afterwards, as assigning this result replaces the whole report.
RunReport CollectReport(Scenario const& scenario, PreparedScenario const& prepared, std::vector<StepOutcome> steps,
                        ExtensionRecords const& records, ZEPSandbox::LedgerMark const& mark) {
  RunReport report;
  report.scenario = scenario.path;
  report.description = scenario.description;
  report.steps = std::move(steps);
  for (PreparedObject const& object : prepared.objects) {
    ObjectOutcome outcome;
    outcome.name = object.recipe->name;
    outcome.lateType = object.recipe->lateType;
    auto values = ZEPSandbox::ReadAttributes(object.component);
    // Goes by the late type's declarations, not by the values held: each declared attribute
    // appears, in declaration order, with an empty list when the component holds nothing under its
    // name.
    for (ZEPSandbox::AttributeDeclaration const& declared : object.lateType->attributes) {
      AttributeOutcome attribute{declared.name, declared.kind, declared.multiValued, {}};
      for (auto const& [name, held] : values) {
        if (name == declared.name) attribute.values = held;
      }
      outcome.attributes.push_back(std::move(attribute));
    }
    outcome.discipline = ZEPSandbox::DisciplineOf(object.component);
    for (auto const& [name, text] : ZEPSandbox::InstanceValues(object.component)) {
      outcome.instanceValues[name] = text;
    }
    report.objects.push_back(std::move(outcome));
  }
  for (ZEPSandbox::Event event : ZEPSandbox::Events()) {
    // `event` is a copy, so the sandbox's log keeps its labels. Translating here, before the steps
    // take their slices below, gives the steps' events the scenario's names too.
    event.objectId = prepared.labels.Translate(event.objectId);
    report.events.push_back(event);
  }
  // The steps ran one after another, so each step's events are the run's
  // from the count before it to the count after it.
  for (StepOutcome& step : report.steps) {
    if (!step.eventsLogged) continue;
    // Both ends are clamped so that the slice stays inside the log: with the pair (2, 5) and four
    // events, `end` is 4 and `first` 2, which gives the events at 2 and 3.
    std::size_t const end = std::min(step.eventsLogged->second, report.events.size());
    std::size_t const first = std::min(step.eventsLogged->first, end);
    step.events.assign(report.events.begin() + static_cast<std::ptrdiff_t>(first),
                       report.events.begin() + static_cast<std::ptrdiff_t>(end));
  }
  report.traces = ZEPSandbox::TraceLines();
  report.extensionCalls = records.All();
  for (ZEPSandbox::HeldReference held : ZEPSandbox::UnbalancedSince(mark)) {
    held.object = prepared.labels.Translate(held.object);
    report.heldReferences.push_back(held);
  }
  // By name, as the labels' order would differ from run to run.
  std::sort(report.heldReferences.begin(), report.heldReferences.end(),
            [](auto const& left, auto const& right) { return left.object < right.object; });
  return report;
}

}  // namespace ZEPCli
