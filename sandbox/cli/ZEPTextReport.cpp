// The report for a person: the steps with their results, each written as it
// ends, then the objects' attributes, the knowledge-instance values, the
// event log and the trace lines, each an aligned table, and what failed the
// run.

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
  // A dash stands for a call that gave no result code, as opposed to one that failed.
  return result ? ResultHex(*result) + " " + ResultMeaning(*result) : std::string("-");
}

void Heading(std::ostream& out, std::string const& title) {
  out << '\n' << title << '\n';
}

// How many journal rows are written between two drains.
std::size_t const kRowsDrained = 4096;

// Read back from the step's file: the columns are as wide as the entries'
// widths measured as they were kept.
void WriteJournal(JournalSpill* journal, std::string const& indent, std::ostream& out,
                  std::function<void()> const& drain) {
  if (journal == nullptr || journal->Size() == 0) {
    out << indent << "no host calls\n";
    return;
  }
  std::vector<std::string> const headings{"#", "host call", "object", "argument", "detail", "result"};
  std::vector<std::size_t> widths{std::max(TextTable::Width(headings[0]), std::to_string(journal->Size()).size())};
  for (std::size_t column = 0; column < JournalSpill::kMeasured; ++column) {
    widths.push_back(std::max(TextTable::Width(headings[column + 1]), journal->Widths()[column]));
  }
  out << TextTable::Row(headings, widths, indent) << '\n';
  std::size_t number = 0;
  journal->ForEach([&](ZEPSandbox::JournalEntry const& entry) {
    out << TextTable::Row({std::to_string(++number), entry.operation, entry.object, entry.argument, entry.detail,
                           EntryResultText(entry)},
                          widths, indent)
        << '\n';
    if (number % kRowsDrained == 0) drain();
  });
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
    // Does two jobs: the object's name is written on its first row only, and if still true after
    // the loop, the object had no attributes and gets a row saying so.
    bool first = true;
    for (AttributeOutcome const& attribute : object.attributes) {
      std::string kind = std::string(attribute.multiValued ? "multi " : "") + KindName(attribute.kind);
      attributes.Add({first ? object.name : "", attribute.name, kind, AttributeText(attribute)});
      first = false;
    }
    if (first) attributes.Add({object.name, "(no attributes)", "", ""});
  }
  // Each object adds at least one row above, so an empty table means there were no objects at all.
  if (attributes.Empty()) {
    out << "  no objects\n";
  } else {
    attributes.Print(out, "  ");
  }

  TextTable disciplines({"object", "discipline type"});
  for (ObjectOutcome const& object : report.objects) {
    if (!object.discipline.empty()) disciplines.Add({object.name, object.discipline});
  }
  // This section is left out entirely when no object has a discipline, while the attributes and
  // instance values keep their heading and say that there are none.
  if (!disciplines.Empty()) {
    Heading(out, "Disciplines");
    disciplines.Print(out, "  ");
  }

  Heading(out, "Knowledge instance values");
  TextTable values({"object", "name", "value"});
  for (ObjectOutcome const& object : report.objects) {
    // The object's name is repeated on each row here, unlike in the attribute table.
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
  // Events are numbered from 1 across the whole run, not per step.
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

  // Printed only when something is still held, so a run that gave back its references shows no
  // heading here.
  if (!report.heldReferences.empty()) {
    Heading(out, "References taken during the steps and still held");
    TextTable held({"object", "references"});
    for (auto const& reference : report.heldReferences)
      held.Add({reference.object, std::to_string(reference.references)});
    held.Print(out, "  ");
  }
}

// Gathers what already stands under the single steps and adds misuse noticed outside them, which
// appears nowhere else in this report.
void WriteMisuse(RunReport const& report, std::ostream& out) {
  if (!HasMisuse(report)) return;
  Heading(out, "Misuse of the host (fails the run)");
  for (StepOutcome const& step : report.steps) {
    for (std::string const& misuse : step.misuse) out << "  step " << step.number << ": " << misuse << '\n';
  }
  for (std::string const& misuse : report.misuseOutsideSteps) out << "  outside the steps: " << misuse << '\n';
}

void WriteExceptions(RunReport const& report, std::ostream& out) {
  if (!HasModuleThrow(report)) return;
  Heading(out, "Exceptions thrown by modules (fail the run)");
  for (StepOutcome const& step : report.steps) {
    if (step.thrown) out << "  step " << step.number << ", " << step.text << ": " << ThrowText(*step.thrown) << '\n';
  }
  for (auto const& [object, thrown] : report.unmade) {
    std::string const notRun = StepsNotRunFor(report, object);
    out << "  while the object " << QuotedText(object) << " was made: " << ThrowText(thrown) << "; "
        << (notRun.empty() ? std::string("no step needs it") : "the steps that need it did not run: " + notRun) << '\n';
  }
}

void WriteExpectations(RunReport const& report, std::ostream& out) {
  // Without expectations the section is missing, so "all met" is not claimed for a run that
  // checked nothing. With 5 checked and 2 failures it reads "2 of 5 not met:".
  if (report.expectationsChecked == 0) return;
  Heading(out, "Expectations");
  if (report.failures.empty()) {
    out << "  " << report.expectationsChecked << " checked, all met\n";
    return;
  }
  out << "  " << report.failures.size() << " of " << report.expectationsChecked << " not met:\n";
  for (ExpectationFailure const& failure : report.failures) {
    // Failures borrow the wording of scenario errors, built from the scenario, the place in it and
    // the message.
    out << "  " << ScenarioError{report.scenario, failure.at, failure.message}.Describe() << '\n';
  }
}

}  // namespace

TextStepWriter::TextStepWriter(std::vector<std::string> const& calls, JournalDetail journal)
    : _widths{std::string("#").size(), std::string("call").size(), std::string("result").size()},
      _count(calls.size()),
      _journal(journal) {
  _widths[0] = std::max(_widths[0], std::to_string(calls.size()).size());
  for (std::string const& call : calls) _widths[1] = std::max(_widths[1], TextTable::Width(call));
  // Results are known only as each step ends: the column is as wide as the
  // codes the sandbox names need, so that the out-values line up unless a
  // code of another kind (a wide one) is wider.
  for (char const* name : {"S_OK", "S_FALSE", "E_NOTIMPL", "E_NOINTERFACE", "E_FAIL", "E_UNEXPECTED", "E_ACCESSDENIED",
                           "E_INVALIDARG", "E_OUTOFMEMORY"}) {
    if (std::optional<long> code = ZEPSandbox::ResultNamed(name)) {
      _widths[2] = std::max(_widths[2], ResultText(code).size());
    }
  }
}

void TextStepWriter::Head(RunReport const& report, std::ostream& out) const {
  TextTable header({"Scenario", report.scenario});
  if (!report.description.empty()) header.Add({"", report.description});
  header.Add({"Library", report.library});
  header.Add({"Modeler key", report.keyName + ", registered for " +
                                 (report.keyModeler.empty() ? std::string("no modeler") : report.keyModeler)});
  header.Print(out, "");
  Heading(out, "Steps");
  if (_count == 0) {
    out << "  none\n";
    return;
  }
  out << TextTable::Row({"#", "call", "result", "out"}, _widths, "  ") << '\n';
}

void TextStepWriter::Step(StepOutcome const& step, std::vector<ExtensionRecord> const& records, std::ostream& out,
                          std::function<void()> const& drain) {
  std::string shownOut;
  if (step.out) shownOut = step.outIsReal ? RealsText(*step.out) : Shown(*step.out);
  std::string result = step.thrown ? "threw" : !step.notRunFor.empty() ? "not run" : ResultText(step.result);
  out << TextTable::Row({std::to_string(step.number), step.text, result, shownOut}, _widths, "  ") << '\n';
  // What belongs to a step stands under its call.
  std::string indent(2 + _widths[0] + 2, ' ');
  if (step.note) out << indent << "note: " << *step.note << '\n';
  if (!step.notRunFor.empty())
    out << indent << "not run: the object " << QuotedText(step.notRunFor) << " was not made\n";
  if (step.thrown) out << indent << "exception: " << ThrowText(*step.thrown) << '\n';
  for (std::string const& misuse : step.misuse) out << indent << "misuse: " << misuse << '\n';
  for (; _recordsShown < records.size(); ++_recordsShown) {
    ExtensionRecord const& record = records[_recordsShown];
    if (record.step == step.number) out << indent << "recorded: " << ExtensionCallText(record) << '\n';
  }
  if (_journal != JournalDetail::None && step.notRunFor.empty()) {
    WriteJournal(step.shownJournal.get(), indent, out, drain);
  }
}

void WriteTextRest(RunReport const& report, std::ostream& out) {
  WriteObjects(report, out);
  WriteLogs(report, out);
  WriteMisuse(report, out);
  WriteExceptions(report, out);
  WriteExpectations(report, out);
}

}  // namespace ZEPCli
