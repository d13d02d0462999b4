// The report for scripts and tests: one JSON document, its schema described
// in docs/sandbox.md, written a part at a time.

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

// A missing result becomes JSON null. Otherwise the sign decides "failed": 0 and 1 are successes,
// -1 is a failure.
json ResultJson(std::optional<long> const& result) {
  if (!result) return json();
  return json{{"code", ResultHex(*result)}, {"meaning", ResultMeaning(*result)}, {"failed", *result < 0}};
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

// The step's members before its journal.
json StepJson(StepOutcome const& step, std::vector<ExtensionRecord> const& records) {
  json calls = json::array();
  for (ExtensionRecord const& record : records) {
    if (record.step == step.number) calls.push_back(ExtensionCallText(record));
  }
  return json{{"number", step.number},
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
}

json EntryJson(ZEPSandbox::JournalEntry const& entry) {
  return json{{"operation", entry.operation},
              {"object", entry.object},
              {"argument", entry.argument},
              {"detail", entry.detail},
              {"result", entry.result ? json(ResultHex(*entry.result)) : json()}};
}

// Attributes stay in the order the outcome holds them. An empty discipline becomes null, as the
// empty names of a step do.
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

// The document is written in pieces as nlohmann's dump with an indent of two
// writes it whole: a value `depth` levels in has each of its lines after the
// first indented by two spaces a level (a text of it never holds a line
// break, which JSON escapes).
std::string Dumped(json const& value, std::size_t depth) {
  std::string const text = value.dump(2, ' ', false, json::error_handler_t::replace);
  std::string const margin(2 * depth, ' ');
  std::string indented;
  indented.reserve(text.size());
  for (char c : text) {
    indented += c;
    if (c == '\n') indented += margin;
  }
  return indented;
}

// ",\n  \"name\": value" for a member of the document after its first.
std::string Member(char const* name, json const& value, bool first = false) {
  return std::string(first ? "\n  \"" : ",\n  \"") + name + "\": " + Dumped(value, 1);
}

// How many journal entries are written between two drains.
std::size_t const kEntriesDrained = 4096;

}  // namespace

void JsonReportWriter::Head(RunReport const& report, std::ostream& out) const {
  out << '{' << Member("formatVersion", kJsonReportFormat, true) << Member("scenario", report.scenario)
      << Member("description", report.description) << Member("library", report.library)
      << Member("modelerKey",
                json{{"label", report.keyLabel}, {"shownAs", report.keyName}, {"modeler", report.keyModeler}})
      << ",\n  \"steps\": [";
}

void JsonReportWriter::Step(StepOutcome const& step, std::vector<ExtensionRecord> const& records, std::ostream& out,
                            std::function<void()> const& drain) {
  out << (_steps++ == 0 ? "\n    " : ",\n    ");
  std::string members = Dumped(StepJson(step, records), 2);
  if (_journal == JournalDetail::None) {
    out << members;
    return;
  }
  // The journal is the step's last member: the object is opened again
  // before its closing line.
  std::string const closing = "\n    }";
  members.erase(members.size() - closing.size());
  out << members << ",\n      \"journal\": ";
  if (!step.shownJournal || step.shownJournal->Size() == 0) {
    out << "[]" << closing;
    return;
  }
  out << '[';
  std::size_t written = 0;
  step.shownJournal->ForEach([&](ZEPSandbox::JournalEntry const& entry) {
    out << (written == 0 ? "\n        " : ",\n        ") << Dumped(EntryJson(entry), 4);
    if (++written % kEntriesDrained == 0) drain();
  });
  out << "\n      ]" << closing;
}

void JsonReportWriter::Rest(RunReport const& report, int exitCode, std::ostream& out) const {
  out << (_steps == 0 ? "]" : "\n  ]");
  json objects = json::array();
  for (ObjectOutcome const& object : report.objects) objects.push_back(ObjectJson(object));
  out << Member("objects", objects);
  json events = json::array();
  for (ZEPSandbox::Event const& event : report.events) {
    events.push_back(json{{"category", event.category},
                          {"object", event.objectId},
                          {"type", event.objectType},
                          {"action", event.action}});
  }
  out << Member("events", events);
  json traces = json::array();
  for (ZEPSandbox::TraceLine const& line : report.traces)
    traces.push_back(json{{"heading", line.heading}, {"text", line.text}});
  out << Member("traces", traces);
  json held = json::array();
  for (auto const& reference : report.heldReferences) {
    held.push_back(json{{"object", reference.object}, {"references", reference.references}});
  }
  out << Member("heldReferences", held);
  json misuse = json::array();
  for (StepOutcome const& step : report.steps) {
    for (std::string const& what : step.misuse) misuse.push_back(json{{"step", step.number}, {"what", what}});
  }
  for (std::string const& what : report.misuseOutsideSteps) misuse.push_back(json{{"step", json()}, {"what", what}});
  out << Member("misuse", misuse);
  json exceptions = json::array();
  for (StepOutcome const& step : report.steps) {
    if (!step.thrown) continue;
    exceptions.push_back(ExceptionEntry(step.number, step.object.empty() ? json() : json(step.object), *step.thrown));
  }
  for (auto const& [object, thrown] : report.unmade) {
    exceptions.push_back(ExceptionEntry(json(), object, thrown));
  }
  out << Member("exceptions", exceptions);
  json failures = json::array();
  for (ExpectationFailure const& failure : report.failures) {
    failures.push_back(json{{"line", failure.at.line}, {"column", failure.at.column}, {"message", failure.message}});
  }
  out << Member("expectations", json{{"checked", report.expectationsChecked}, {"failed", failures}})
      << Member("exitCode", exitCode) << "\n}\n";
}

}  // namespace ZEPCli
