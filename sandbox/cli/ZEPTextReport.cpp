// The report for a person: the steps with their results, then the objects'
// attributes, the knowledge-instance values, the event log and the trace
// lines, each an aligned table.

#include "ZEPResultCodes.h"
#include "ZEPRunReport.h"
#include "ZEPTextForms.h"
#include "ZEPTextTable.h"

#include <algorithm>

namespace ZEPCli {

namespace {

using json = nlohmann::json;

std::string Shown(json const& value) {
  return JsonText(value);
}

std::string ResultText(std::optional<long> const& result) {
  return result ? ResultHex(*result) + " " + ResultMeaning(*result) : std::string("-");
}

void Heading(std::ostream& out, std::string const& title) {
  out << '\n' << title << '\n';
}

void WriteJournal(std::vector<ZEPSandbox::JournalEntry> const& journal, std::string const& indent, std::ostream& out) {
  if (journal.empty()) {
    out << indent << "no host calls\n";
    return;
  }
  TextTable table({"#", "host call", "object", "argument", "detail", "result"});
  for (std::size_t index = 0; index < journal.size(); ++index) {
    ZEPSandbox::JournalEntry const& entry = journal[index];
    table.Add({std::to_string(index + 1), entry.operation, entry.object, entry.argument, entry.detail,
               entry.result ? ResultText(entry.result) : std::string()});
  }
  table.Print(out, indent);
}

void WriteSteps(RunReport const& report, JournalDetail journal, std::ostream& out) {
  Heading(out, "Steps");
  if (report.steps.empty()) {
    out << "  none\n";
    return;
  }
  TextTable table({"#", "call", "result", "out"});
  for (StepOutcome const& step : report.steps) {
    std::string out;
    if (step.out) out = step.outIsReal ? RealsText(*step.out) : Shown(*step.out);
    table.Add({std::to_string(step.number), step.text, ResultText(step.result), out});
  }
  std::vector<std::string> lines = table.Lines("  ");
  out << lines[0] << '\n';
  // What belongs to a step stands under its call.
  std::string indent(2 + std::max<std::size_t>(1, std::to_string(report.steps.size()).size()) + 2, ' ');
  for (std::size_t index = 0; index < report.steps.size(); ++index) {
    StepOutcome const& step = report.steps[index];
    out << lines[index + 1] << '\n';
    if (step.note) out << indent << "note: " << *step.note << '\n';
    for (std::string const& misuse : step.misuse) out << indent << "misuse: " << misuse << '\n';
    for (ExtensionRecord const& record : report.extensionCalls) {
      if (record.step == step.number) out << indent << "recorded: " << ExtensionCallText(record) << '\n';
    }
    if (journal != JournalDetail::None) WriteJournal(ShownJournal(step, journal), indent, out);
  }
}

std::string AttributeText(AttributeOutcome const& attribute) {
  if (!attribute.multiValued && attribute.values.empty()) return "(unset)";
  if (attribute.kind == ZEPSandbox::AttributeKind::Real) return RealsText(AttributeJson(attribute));
  return Shown(AttributeJson(attribute));
}

void WriteObjects(RunReport const& report, std::ostream& out) {
  Heading(out, "Attributes");
  TextTable attributes({"object", "attribute", "kind", "value"});
  for (ObjectOutcome const& object : report.objects) {
    bool first = true;
    for (AttributeOutcome const& attribute : object.attributes) {
      std::string kind = std::string(attribute.multiValued ? "multi " : "") + KindName(attribute.kind);
      attributes.Add({first ? object.name : "", attribute.name, kind, AttributeText(attribute)});
      first = false;
    }
    if (first) attributes.Add({object.name, "(no attributes)", "", ""});
  }
  if (attributes.Empty()) {
    out << "  no objects\n";
  } else {
    attributes.Print(out, "  ");
  }

  TextTable disciplines({"object", "discipline type"});
  for (ObjectOutcome const& object : report.objects) {
    if (!object.discipline.empty()) disciplines.Add({object.name, object.discipline});
  }
  if (!disciplines.Empty()) {
    Heading(out, "Disciplines");
    disciplines.Print(out, "  ");
  }

  Heading(out, "Knowledge instance values");
  TextTable values({"object", "name", "value"});
  for (ObjectOutcome const& object : report.objects) {
    for (auto const& [name, text] : object.instanceValues) values.Add({object.name, name, text});
  }
  if (values.Empty()) {
    out << "  none\n";
  } else {
    values.Print(out, "  ");
  }
}

void WriteLogs(RunReport const& report, std::ostream& out) {
  Heading(out, "Events");
  TextTable events({"#", "category", "object", "type", "action"});
  for (std::size_t index = 0; index < report.events.size(); ++index) {
    ZEPSandbox::Event const& event = report.events[index];
    events.Add(
        {std::to_string(index + 1), event.category, event.objectId, event.objectType, std::to_string(event.action)});
  }
  if (events.Empty()) {
    out << "  none\n";
  } else {
    events.Print(out, "  ");
  }

  Heading(out, "Trace lines");
  TextTable traces({"#", "heading", "text"});
  for (std::size_t index = 0; index < report.traces.size(); ++index) {
    traces.Add({std::to_string(index + 1), report.traces[index].heading, report.traces[index].text});
  }
  if (traces.Empty()) {
    out << "  none\n";
  } else {
    traces.Print(out, "  ");
  }

  if (!report.heldReferences.empty()) {
    Heading(out, "References taken during the steps and still held");
    TextTable held({"object", "references"});
    for (auto const& reference : report.heldReferences)
      held.Add({reference.object, std::to_string(reference.references)});
    held.Print(out, "  ");
  }
}

void WriteMisuse(RunReport const& report, std::ostream& out) {
  if (!HasMisuse(report)) return;
  Heading(out, "Misuse of the host (fails the run)");
  for (StepOutcome const& step : report.steps) {
    for (std::string const& misuse : step.misuse) out << "  step " << step.number << ": " << misuse << '\n';
  }
  for (std::string const& misuse : report.misuseOutsideSteps) out << "  outside the steps: " << misuse << '\n';
}

void WriteExpectations(RunReport const& report, std::ostream& out) {
  if (report.expectationsChecked == 0) return;
  Heading(out, "Expectations");
  if (report.failures.empty()) {
    out << "  " << report.expectationsChecked << " checked, all met\n";
    return;
  }
  out << "  " << report.failures.size() << " of " << report.expectationsChecked << " not met:\n";
  for (ExpectationFailure const& failure : report.failures) {
    out << "  " << ScenarioError{report.scenario, failure.at, failure.message}.Describe() << '\n';
  }
}

}  // namespace

void WriteTextReport(RunReport const& report, JournalDetail journal, std::ostream& out) {
  TextTable header({"Scenario", report.scenario});
  if (!report.description.empty()) header.Add({"", report.description});
  header.Add({"Library", report.library});
  header.Add({"Modeler key", report.keyName + ", registered for " +
                                 (report.keyModeler.empty() ? std::string("no modeler") : report.keyModeler)});
  header.Print(out, "");
  WriteSteps(report, journal, out);
  WriteObjects(report, out);
  WriteLogs(report, out);
  WriteMisuse(report, out);
  WriteExpectations(report, out);
}

}  // namespace ZEPCli
