// The report for scripts and tests: one JSON document, its schema described
// in docs/sandbox.md.

#include "ZEPResultCodes.h"
#include "ZEPRunReport.h"

namespace ZEPCli {

namespace {

// Members in the order the schema lists them.
using json = nlohmann::ordered_json;

// Raised whenever a member's shape changes. 2: a real that is no number is
// "nan", "inf" or "-inf" (it was null, as an unset attribute is); the
// reports before had no version. 3: what modules threw (`exceptions`,
// `steps[].exception`) and the steps that did not run (`steps[].notRunFor`).
int const kJsonReportFormat = 3;

json ResultJson(std::optional<long> const& result) {
  if (!result) return json();
  return json{{"code", ResultHex(*result)}, {"meaning", ResultMeaning(*result)}, {"failed", *result < 0}};
}

json JournalJson(std::vector<ZEPSandbox::JournalEntry> const& journal) {
  json entries = json::array();
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    entries.push_back(json{{"operation", entry.operation},
                           {"object", entry.object},
                           {"argument", entry.argument},
                           {"detail", entry.detail},
                           {"result", entry.result ? json(ResultHex(*entry.result)) : json()}});
  }
  return entries;
}

// The exception's members added behind those of `entry`.
json ExceptionJson(ModuleThrow const& thrown, json entry = json::object()) {
  entry["extension"] = thrown.origin.extension;
  entry["class"] = thrown.origin.className;
  entry["module"] = thrown.origin.module;
  entry["type"] = thrown.exception.type;
  entry["what"] = thrown.exception.standard ? json(thrown.exception.what) : json();
  entry["text"] = ExceptionText(thrown.exception);
  return entry;
}

// One of `exceptions`: the step (null while the objects were made) and the
// object, then the exception as a step shows it.
json ExceptionEntry(json step, json object, ModuleThrow const& thrown) {
  return ExceptionJson(thrown, json{{"step", std::move(step)}, {"object", std::move(object)}});
}

json StepJson(StepOutcome const& step, RunReport const& report, JournalDetail journal) {
  json calls = json::array();
  for (ExtensionRecord const& record : report.extensionCalls) {
    if (record.step == step.number) calls.push_back(ExtensionCallText(record));
  }
  json out{{"number", step.number},
           {"call", step.call},
           {"object", step.object.empty() ? json() : json(step.object)},
           {"extension", step.extension.empty() ? json() : json(step.extension)},
           {"text", step.text},
           {"note", step.note ? json(*step.note) : json()},
           {"result", ResultJson(step.result)},
           {"out", step.out ? json(*step.out) : json()},
           {"extensionCalls", calls},
           {"misuse", step.misuse},
           {"exception", step.thrown ? ExceptionJson(*step.thrown) : json()},
           {"notRunFor", step.notRunFor.empty() ? json() : json(step.notRunFor)}};
  if (journal != JournalDetail::None) out["journal"] = JournalJson(ShownJournal(step, journal));
  return out;
}

json ObjectJson(ObjectOutcome const& object) {
  json attributes = json::array();
  for (AttributeOutcome const& attribute : object.attributes) {
    attributes.push_back(json{{"name", attribute.name},
                              {"kind", KindName(attribute.kind)},
                              {"multi", attribute.multiValued},
                              {"value", json(AttributeJson(attribute))}});
  }
  return json{{"name", object.name},
              {"lateType", object.lateType},
              {"attributes", attributes},
              {"discipline", object.discipline.empty() ? json() : json(object.discipline)},
              {"instanceValues", json(object.instanceValues)}};
}

}  // namespace

void WriteJsonReport(RunReport const& report, JournalDetail journal, int exitCode, std::ostream& out) {
  json steps = json::array();
  for (StepOutcome const& step : report.steps) steps.push_back(StepJson(step, report, journal));
  json objects = json::array();
  for (ObjectOutcome const& object : report.objects) objects.push_back(ObjectJson(object));
  json events = json::array();
  for (ZEPSandbox::Event const& event : report.events) {
    events.push_back(json{{"category", event.category},
                          {"object", event.objectId},
                          {"type", event.objectType},
                          {"action", event.action}});
  }
  json traces = json::array();
  for (ZEPSandbox::TraceLine const& line : report.traces)
    traces.push_back(json{{"heading", line.heading}, {"text", line.text}});
  json held = json::array();
  for (auto const& reference : report.heldReferences) {
    held.push_back(json{{"object", reference.object}, {"references", reference.references}});
  }
  json misuse = json::array();
  for (StepOutcome const& step : report.steps) {
    for (std::string const& what : step.misuse) misuse.push_back(json{{"step", step.number}, {"what", what}});
  }
  for (std::string const& what : report.misuseOutsideSteps) misuse.push_back(json{{"step", json()}, {"what", what}});
  json exceptions = json::array();
  for (StepOutcome const& step : report.steps) {
    if (!step.thrown) continue;
    exceptions.push_back(ExceptionEntry(step.number, step.object.empty() ? json() : json(step.object), *step.thrown));
  }
  for (auto const& [object, thrown] : report.unmade) {
    exceptions.push_back(ExceptionEntry(json(), object, thrown));
  }
  json failures = json::array();
  for (ExpectationFailure const& failure : report.failures) {
    failures.push_back(json{{"line", failure.at.line}, {"column", failure.at.column}, {"message", failure.message}});
  }
  json document{
      {"formatVersion", kJsonReportFormat},
      {"scenario", report.scenario},
      {"description", report.description},
      {"library", report.library},
      {"modelerKey", json{{"label", report.keyLabel}, {"shownAs", report.keyName}, {"modeler", report.keyModeler}}},
      {"steps", steps},
      {"objects", objects},
      {"events", events},
      {"traces", traces},
      {"heldReferences", held},
      {"misuse", misuse},
      {"exceptions", exceptions},
      {"expectations", json{{"checked", report.expectationsChecked}, {"failed", failures}}},
      {"exitCode", exitCode},
  };
  out << document.dump(2, ' ', false, json::error_handler_t::replace) << '\n';
}

}  // namespace ZEPCli
