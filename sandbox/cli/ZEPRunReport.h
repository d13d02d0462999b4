#ifndef ZEPRunReport_h
#define ZEPRunReport_h

// What a scenario run produced, as the text and JSON reports show it. Every
// object is named as the scenario names it (see LabelNames).

#include "ZEPExtensionCatalog.h"
#include "ZEPJournalSpill.h"
#include "ZEPModuleExceptions.h"
#include "ZEPResult.h"
#include "ZEPSandbox.h"
#include "ZEPScenario.h"
#include "ZEPScenarioSetup.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace ZEPCli {

struct ExpectationFailure {
  SourcePosition at;
  std::string message;
};

struct StepOutcome {
  std::size_t number = 0;
  std::string call;               // "SetIntegerSva"
  std::string object;             // the scenario object, empty for none
  std::string extension;          // the extension called, empty for none
  std::string text;               // part.SetIntegerSva("V_count", 3)
  std::optional<HRESULT> result;  // none for a call on the sandbox itself
  std::optional<nlohmann::json> out;
  bool outIsReal = false;  // `out` holds reals in the form of RealJson
  std::optional<std::string> note;
  // The host calls the call made, in order, without AddRef and Release:
  // kept only for a step whose expectations read them, and only until they
  // are checked, as the step ends.
  std::vector<ZEPSandbox::JournalEntry> journal;
  // The step's journal expectation as it was checked; none when it was met.
  std::optional<ExpectationFailure> journalUnmet;
  // Each excluded host call that the step made, at its own entry.
  std::vector<ExpectationFailure> excludedFound;
  // The journal as the report shows it, for a step that ran under --journal
  // or --journal-all; let go once the step's report is written.
  std::shared_ptr<JournalSpill> shownJournal;
  // The events it logged.
  std::vector<ZEPSandbox::Event> events;
  // For a step that expects its events: where they stand among the run's,
  // from the first to before the second; CollectReport fills `events`.
  std::optional<std::pair<std::size_t, std::size_t>> eventsLogged;
  // The host's misuse during the call (see TakeMisuse): it fails the run.
  std::vector<std::string> misuse;
  // What the called extension's code let out instead of answering; it fails
  // the run with kExitModuleThrew.
  std::optional<ModuleThrow> thrown;
  // The object the step needs and that was not made, so that the step did
  // not run; empty for a step that ran.
  std::string notRunFor;
};

struct AttributeOutcome {
  std::string name;
  ZEPSandbox::AttributeKind kind;
  bool multiValued;
  std::vector<ZEPSandbox::AttributeScalar> values;
};

struct ObjectOutcome {
  std::string name;
  std::string lateType;
  std::vector<AttributeOutcome> attributes;
  std::string discipline;
  std::map<std::string, std::string> instanceValues;
};

struct RunReport {
  std::string scenario;
  std::string description;
  std::string library;
  std::string keyLabel;    // "key#1": the key itself is never shown
  std::string keyName;     // what the report calls it: "PrdModelerKey"
  std::string keyModeler;  // the modeler it is registered for
  std::vector<StepOutcome> steps;
  std::vector<ObjectOutcome> objects;
  std::vector<ZEPSandbox::Event> events;
  std::vector<ZEPSandbox::TraceLine> traces;
  std::vector<ExtensionRecord> extensionCalls;
  std::vector<ZEPSandbox::HeldReference> heldReferences;  // taken by the steps and not given back
  // Whether each fault fired, scenario's faults first, then each step's, in
  // the order written.
  std::vector<bool> faultsFired;
  int expectationsChecked = 0;
  std::vector<ExpectationFailure> failures;
  // Misuse while the objects were made or given up, outside every step.
  std::vector<std::string> misuseOutsideSteps;
  // The objects not made, by name: what their extension's constructor threw.
  std::map<std::string, ModuleThrow> unmade;
};

// What the host recorded as its callers' misuse since the last taking, each
// a fault of the module that made it: "Release below zero: part/Gauge",
// "read out of range: operator[](0) of a collection of 3 items".
std::vector<std::string> TakeMisuse(LabelNames const& labels);
// Whether any step, or anything outside the steps, misused the host.
bool HasMisuse(RunReport const& report);
// Whether a module let an exception out of a step or of an object's making.
bool HasModuleThrow(RunReport const& report);
// The steps that did not run since `object` was not made: "1, 3"; empty for
// none.
std::string StepsNotRunFor(RunReport const& report, std::string const& object);

// The report's JSON form of attribute values: booleans as true or false,
// numbers as numbers, texts as strings, dates as "YYYY-MM-DD hh:mm:ss".
// A single-valued attribute is its value or null; a multi-valued one an
// array.
nlohmann::json ScalarJson(ZEPSandbox::AttributeScalar const& value);
// A real: a number, or "nan", "inf" or "-inf", which JSON has no number for
// (and which must not read as null, an unset attribute).
nlohmann::json RealJson(double value);
nlohmann::json AttributeJson(AttributeOutcome const& attribute);
char const* KindName(ZEPSandbox::AttributeKind kind);
// {"category", "object", "type", "action"}
nlohmann::json EventJson(ZEPSandbox::Event const& event);
// {"heading", "text"}
nlohmann::json TraceJson(ZEPSandbox::TraceLine const& line);
// "part/RecordingModelAttributes.SetIntegerSva(V_count, 3)"
std::string ExtensionCallText(ExtensionRecord const& record);

// Gathers the objects' final state, the event log, the trace lines and what
// the steps left held since `mark`.
RunReport CollectReport(Scenario const& scenario, PreparedScenario const& prepared, std::vector<StepOutcome> steps,
                        ExtensionRecords const& records, ZEPSandbox::LedgerMark const& mark);
// A step's journal expectation against the step's calls (StepOutcome's
// journal): what is unmet, without the step's name. An unmet expectation
// lists the step's host calls, the first thousand of a longer journal and
// how many it has.
std::optional<ExpectationFailure> CheckStepJournal(ExpectedJournal const& expected,
                                                   std::vector<ZEPSandbox::JournalEntry> const& journal);
// A step's excluded host calls against the step's calls: one failure per
// excluded entry that the journal holds, at that entry, naming the first
// host call it matches, that call's number and how many it matches.
std::vector<ExpectationFailure> CheckStepExclusions(ExpectedJournal const& excluded,
                                                    std::vector<ZEPSandbox::JournalEntry> const& journal);
// Checks the steps' and the scenario's expectations against the report.
void CheckExpectations(Scenario const& scenario, RunReport& report);
// Whether CheckExpectations would check anything: an expectation of a step
// or of the scenario, or a fault that must fire.
bool ExpectsAnything(Scenario const& scenario);

// How the reports show the journal: not at all, the calls without AddRef and
// Release, or every entry.
enum class JournalDetail { None, Calls, All };

// AddRef and Release: what the journal leaves out unless every entry is asked for.
bool IsCounting(ZEPSandbox::JournalEntry const& entry);

// The text report in three parts, so that each step's lines are written as
// the step ends: the head (scenario, library, key) and the steps' heading;
// each step; the rest, once the run is over. The steps' columns are as wide
// as `calls`, every step's call text, needs.
class TextStepWriter {
 public:
  TextStepWriter(std::vector<std::string> const& calls, JournalDetail journal);
  void Head(RunReport const& report, std::ostream& out) const;
  // `records`: every record so far; those of this step are behind the ones
  // an earlier step's lines showed. `drain` is called every few thousand
  // journal entries, to let the text written so far go.
  void Step(StepOutcome const& step, std::vector<ExtensionRecord> const& records, std::ostream& out,
            std::function<void()> const& drain);

 private:
  std::vector<std::size_t> _widths;
  std::size_t _count;
  JournalDetail _journal;
  std::size_t _recordsShown = 0;
};
void WriteTextRest(RunReport const& report, std::ostream& out);

// The JSON report in three parts, so that no long journal is held whole: the
// members before the steps; each step as it ends, its journal read back from
// its file with `drain` called every few thousand entries (to let the text
// written so far go); the rest once the run is over. The parts together are
// the one document, byte for byte as it is when written whole.
class JsonReportWriter {
 public:
  explicit JsonReportWriter(JournalDetail journal) : _journal(journal) {}
  void Head(RunReport const& report, std::ostream& out) const;
  void Step(StepOutcome const& step, std::vector<ExtensionRecord> const& records, std::ostream& out,
            std::function<void()> const& drain);
  void Rest(RunReport const& report, int exitCode, std::ostream& out) const;

 private:
  JournalDetail _journal;
  std::size_t _steps = 0;
};

}  // namespace ZEPCli

#endif
