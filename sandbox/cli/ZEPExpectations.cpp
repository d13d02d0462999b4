// Checks what a scenario expects against what its run produced. Each failed
// expectation names where it is written and what was found instead.

#include "ZEPResultCodes.h"
#include "ZEPRunReport.h"
#include "ZEPTextForms.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace ZEPCli {

namespace {

using json = nlohmann::json;

std::string Shown(json const& value) {
  return JsonText(value);
}

std::string Described(HRESULT code) {
  return ResultHex(code) + " " + ResultMeaning(code);
}

// How many of a step's host calls an unmet journal expectation lists.
std::size_t const kListedHostCalls = 1000;

// "Operation(argument)", or "Operation" for a call that carries none.
std::string CallForm(ZEPSandbox::JournalEntry const& entry) {
  return entry.argument.empty() ? entry.operation : entry.operation + "(" + entry.argument + ")";
}

// The entry as an expectation can state all of it, for messages.
std::string FullForm(ZEPSandbox::JournalEntry const& entry) {
  std::string text = CallForm(entry);
  if (!entry.detail.empty()) text += " = " + entry.detail;
  if (entry.result) text += " -> " + ResultHex(*entry.result);
  return text;
}

bool Matches(ExpectedHostCall const& expected, ZEPSandbox::JournalEntry const& entry) {
  std::string call = CallForm(entry);
  if (expected.call != call && expected.call != call + " = " + entry.detail) return false;
  return !expected.result || (entry.result && *entry.result == *expected.result);
}

// Whether the run `calls[from, from + count)` matches `journal` from `at` on.
bool MatchesAt(std::vector<ExpectedHostCall> const& calls, std::size_t from, std::size_t count,
               std::vector<ZEPSandbox::JournalEntry> const& journal, std::size_t at) {
  if (at + count > journal.size()) return false;
  for (std::size_t index = 0; index < count; ++index) {
    if (!Matches(calls[from + index], journal[at + index])) return false;
  }
  return true;
}

// The expected calls stand in runs between the "..." entries. A run with
// no "..." before it must follow what the run before it matched, a run
// with none after it must end the journal, and any other run is placed at
// its earliest fit, which leaves the most room for the runs after it. An
// unmet journal is reported at the first expected call that cannot be
// placed, or at the journal itself when it holds calls beyond the last
// expected one.
std::optional<ExpectationFailure> Unmet(ExpectedJournal const& expected,
                                        std::vector<ZEPSandbox::JournalEntry> const& journal) {
  std::vector<ExpectedHostCall> const& calls = expected.calls;
  std::optional<ExpectationFailure> unmet;
  auto missing = [&](ExpectedHostCall const& call, std::string const& where) {
    unmet = ExpectationFailure{call.at, "expected " + QuotedText(call.written) + " " + where};
  };
  std::size_t at = 0;  // the first journal entry after the runs matched so far
  std::size_t from = 0;
  while (!unmet) {
    bool free = false;
    for (; from < calls.size() && calls[from].anyCalls; ++from) free = true;
    std::size_t count = 0;
    while (from + count < calls.size() && !calls[from + count].anyCalls) ++count;
    bool last = from + count == calls.size();
    if (count == 0) {
      if (!free && at != journal.size()) {
        unmet = ExpectationFailure{
            expected.at, "expected " + std::to_string(at) + " host calls, got " + std::to_string(journal.size())};
      }
      break;
    }
    if (!free) {
      for (std::size_t index = 0; index < count && !unmet; ++index) {
        if (at + index >= journal.size()) {
          missing(calls[from + index], "as host call " + std::to_string(at + index + 1) + ", but the step made " +
                                           std::to_string(journal.size()));
        } else if (!Matches(calls[from + index], journal[at + index])) {
          missing(calls[from + index], "as host call " + std::to_string(at + index + 1));
        }
      }
    } else if (last) {
      if (journal.size() < at + count || !MatchesAt(calls, from, count, journal, journal.size() - count)) {
        missing(calls[from], "to begin the last " + std::to_string(count) + " host calls");
      } else {
        at = journal.size() - count;
      }
    } else {
      while (at + count <= journal.size() && !MatchesAt(calls, from, count, journal, at)) ++at;
      if (at + count > journal.size()) missing(calls[from], "in order after the calls matched before it");
    }
    at += count;
    from += count;
  }
  if (!unmet) return std::nullopt;
  // A long journal is listed in part: the message says how many it leaves out.
  json made = json::array();
  std::size_t const listed = std::min(journal.size(), kListedHostCalls);
  for (std::size_t index = 0; index < listed; ++index) made.push_back(FullForm(journal[index]));
  unmet->message += "; the step's host calls: " + Shown(made);
  if (listed < journal.size()) {
    unmet->message += " (the first " + std::to_string(listed) + " of " + std::to_string(journal.size()) + ")";
  }
  return unmet;
}

class Checker {
 public:
  Checker(Scenario const& scenario, RunReport& report) : _scenario(scenario), _report(report) {
    for (ObjectOutcome const& object : _report.objects) _objects.emplace(object.name, &object);
  }

  void Check() {
    // Stops at the shorter list, so steps without an outcome are passed over: with five steps and
    // three outcomes, the first three are checked.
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
    if (expect.events) CheckEvents(*expect.events, _report.events, "the events");
    // The lines are gathered into one array and compared as a whole, so number and order count
    // too. An expected empty array states that the run traced nothing.
    if (expect.traces) {
      json actual = json::array();
      for (ZEPSandbox::TraceLine const& line : _report.traces) actual.push_back(TraceJson(line));
      Compare(*expect.traces, actual, "the trace lines");
    }
    if (expect.extensionCalls) Compare(*expect.extensionCalls, ExtensionCalls(std::nullopt), "the extension calls");
    CheckFaultsFired();
    if (expect.balanced) {
      json held = json::array();
      for (auto const& reference : _report.heldReferences) {
        held.push_back(reference.object + " " + std::to_string(reference.references));
      }
      ++_report.expectationsChecked;
      // Fails when the flag and the finding disagree. True with nothing held passes, true with one
      // reference held fails, and false with nothing held fails as well, since false claims that
      // something is left over. The value must be a JSON boolean, or get<bool> throws.
      if (expect.balanced->value.get<bool>() != held.empty()) {
        Fail(expect.balanced->at, expect.balanced->value.get<bool>()
                                      ? "the steps left references held: " + Shown(held)
                                      : "expected references left held, but every reference was given back");
      }
    }
  }

 private:
  // A fault that never fired tested nothing: the run fails at it.
  void CheckFaultsFired() {
    // Position in the report's flat list of fired flags, which is read with the scenario's own
    // faults first and then those of each step in order. With two scenario faults, the first fault
    // of the first step that has one is at index 2.
    std::size_t index = 0;
    auto check = [&](FaultSpec const& fault) {
      bool const fired = index < _report.faultsFired.size() && _report.faultsFired[index];
      // Advanced before the optional faults return, because they take a place in the list too;
      // otherwise later faults would read the wrong flag.
      ++index;
      if (fault.optional) return;
      ++_report.expectationsChecked;
      if (!fired) {
        Fail(fault.at, "the fault on " + QuotedText(fault.fault.operation) +
                           " never fired; a fault that may not fire says \"optional\": true");
      }
    };
    for (FaultSpec const& fault : _scenario.faults) check(fault);
    for (StepSpec const& step : _scenario.steps) {
      for (FaultSpec const& fault : step.faults) check(fault);
    }
  }

  // Records the failure without counting it. Callers raise expectationsChecked themselves, whether
  // the check passes or not.
  void Fail(SourcePosition at, std::string message) { _report.failures.push_back(ExpectationFailure{at, message}); }

  // Uses JSON equality: the length and order of arrays matter, the order of an object's keys does
  // not.
  void Compare(Expected const& expected, json const& actual, std::string const& what) {
    ++_report.expectationsChecked;
    if (expected.value != actual) {
      Fail(expected.at, what + ": expected " + Shown(expected.value) + ", got " + Shown(actual));
    }
  }

  void CheckStep(StepExpectation const& expect, StepOutcome const& step) {
    std::string what = "step " + std::to_string(step.number) + " (" + step.call + ")";
    if (!step.notRunFor.empty()) {
      // Nothing of a step that did not run can be compared: each of its
      // expectations is unmet, at its own place.
      std::string const why = what + " did not run: the object " + QuotedText(step.notRunFor) + " was not made";
      auto unmet = [&](SourcePosition at) {
        ++_report.expectationsChecked;
        Fail(at, why);
      };
      if (expect.result) unmet(expect.resultAt);
      if (expect.out) unmet(expect.outAt);
      if (expect.events) unmet(expect.events->at);
      if (expect.extensionCalls) unmet(expect.extensionCalls->at);
      if (expect.journal) unmet(expect.journal->at);
      if (expect.journalExcludes) unmet(expect.journalExcludes->at);
      return;
    }
    if (expect.result) {
      ++_report.expectationsChecked;
      if (step.thrown) {
        Fail(expect.resultAt, what + " threw instead of answering a code: " + ExceptionText(step.thrown->exception));
      } else if (!step.result) {
        Fail(expect.resultAt, what + " answers no result code");
      } else if (*step.result != *expect.result) {
        Fail(expect.resultAt, what + ": expected " + Described(*expect.result) + ", got " + Described(*step.result));
      }
    }
    if (expect.out) Compare(Expected{*expect.out, expect.outAt}, step.out ? *step.out : json(), what + " out");
    if (expect.events) CheckEvents(*expect.events, step.events, what + " events");
    if (expect.extensionCalls) {
      Compare(*expect.extensionCalls, ExtensionCalls(step.number), what + " extension calls");
    }
    if (expect.journal) CheckJournal(step, what);
    if (expect.journalExcludes) {
      // Each excluded call is checked, and may fail, on its own.
      _report.expectationsChecked += expect.journalExcludes->calls.size();
      for (ExpectationFailure const& found : step.excludedFound) Fail(found.at, what + " journal: " + found.message);
    }
  }

  // All the calls the derived extensions recorded, or those of one step:
  // sorted by step once, when a step first asks.
  json ExtensionCalls(std::optional<std::size_t> step) {
    if (!step) {
      json calls = json::array();
      for (ExtensionRecord const& record : _report.extensionCalls) calls.push_back(ExtensionCallText(record));
      return calls;
    }
    if (!_callsByStep) {
      _callsByStep.emplace();
      for (ExtensionRecord const& record : _report.extensionCalls) {
        // The first record of a step creates its array and later ones find it, so calls stay in
        // the order they were recorded within the step.
        _callsByStep->try_emplace(record.step, json::array()).first->second.push_back(ExtensionCallText(record));
      }
    }
    auto calls = _callsByStep->find(*step);
    // A step without recorded calls gives an empty array and not null, so that an expected [] is
    // met.
    return calls != _callsByStep->end() ? calls->second : json::array();
  }

  // Checked as the step ended (CheckStepJournal), so that no journal is
  // held until now.
  void CheckJournal(StepOutcome const& step, std::string const& what) {
    ++_report.expectationsChecked;
    if (step.journalUnmet) Fail(step.journalUnmet->at, what + " journal: " + step.journalUnmet->message);
  }

  // An unknown name gives a shared empty outcome, so callers need no null check and compare
  // against default values.
  ObjectOutcome const& Find(std::string const& name) const {
    auto found = _objects.find(name);
    if (found != _objects.end()) return *found->second;
    static ObjectOutcome const none;
    return none;
  }

  // Dates may be expected as their text or as seconds since 1970.
  static json ExpectedAttribute(AttributeOutcome const& attribute, json const& expected) {
    // Expected whole numbers are turned into date text, the form the comparison uses. Strings and
    // nulls stay as written, and an array is converted element by element, so it may mix both
    // forms.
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
      // The converted value keeps the position of the original, so a failure still points to where
      // the scenario states it.
      Compare(Expected{ExpectedAttribute(attribute, expected.value), expected.at}, AttributeJson(attribute),
              object + " " + name);
      return;
    }
  }

  void CheckInstanceValue(std::string const& object, std::string const& name, Expected const& expected) {
    auto const& values = Find(object).instanceValues;
    auto found = values.find(name);
    // A value the instance does not hold is compared as null, so expecting null states that it was
    // not set.
    Compare(expected, found != values.end() ? json(found->second) : json(),
            "the knowledge instance value " + name + " of " + object);
  }

  // Each expected event names the fields it checks; the count must match.
  void CheckEvents(Expected const& expected, std::vector<ZEPSandbox::Event> const& events, std::string const& what) {
    ++_report.expectationsChecked;
    json actual = json::array();
    for (ZEPSandbox::Event const& event : events) actual.push_back(EventJson(event));
    // Unequal counts keep the loop from starting, so indexing the expected array stays in range.
    bool same = expected.value.size() == actual.size();
    for (std::size_t index = 0; same && index < actual.size(); ++index) {
      for (auto const& field : expected.value[index].items()) {
        // The contains test comes first because operator[] on a missing key would insert a null,
        // and an expected null would then match a field the event does not have. Fields the
        // expectation omits are ignored, so {} matches any event.
        same = same && actual[index].contains(field.key()) && actual[index][field.key()] == field.value();
      }
    }
    if (!same) Fail(expected.at, what + ": expected " + Shown(expected.value) + ", got " + Shown(actual));
  }

  Scenario const& _scenario;
  RunReport& _report;
  std::unordered_map<std::string, ObjectOutcome const*> _objects;  // the first of each name
  // Empty until first asked for, which tells "not sorted yet" from "sorted, and no calls were
  // recorded".
  std::optional<std::unordered_map<std::size_t, json>> _callsByStep;
};

}  // namespace

std::optional<ExpectationFailure> CheckStepJournal(ExpectedJournal const& expected,
                                                   std::vector<ZEPSandbox::JournalEntry> const& journal) {
  return Unmet(expected, journal);
}

std::vector<ExpectationFailure> CheckStepExclusions(ExpectedJournal const& excluded,
                                                    std::vector<ZEPSandbox::JournalEntry> const& journal) {
  std::vector<ExpectationFailure> found;
  for (ExpectedHostCall const& call : excluded.calls) {
    std::size_t first = journal.size();
    std::size_t count = 0;
    for (std::size_t index = 0; index < journal.size(); ++index) {
      if (!Matches(call, journal[index])) continue;
      if (count++ == 0) first = index;
    }
    if (count == 0) continue;
    std::string message = "excluded " + QuotedText(call.written) + ", but the step made " +
                          QuotedText(FullForm(journal[first])) + " as host call " + std::to_string(first + 1) + " of " +
                          std::to_string(journal.size());
    if (count > 1) message += " (the first of the " + std::to_string(count) + " host calls it matches)";
    found.push_back(ExpectationFailure{call.at, message});
  }
  return found;
}

// Expects a finished report, since it reads outcomes, fired faults and held references. It adds to
// the failures and the count without resetting them, so a second call on the same report would
// count everything twice.
void CheckExpectations(Scenario const& scenario, RunReport& report) {
  Checker(scenario, report).Check();
}

bool ExpectsAnything(Scenario const& scenario) {
  auto mustFire = [](std::vector<FaultSpec> const& faults) {
    return std::any_of(faults.begin(), faults.end(), [](FaultSpec const& fault) { return !fault.optional; });
  };
  if (mustFire(scenario.faults)) return true;
  for (StepSpec const& step : scenario.steps) {
    StepExpectation const& expect = step.expect;
    if (expect.result || expect.out || expect.events || expect.extensionCalls || expect.journal ||
        expect.journalExcludes) {
      return true;
    }
    if (mustFire(step.faults)) return true;
  }
  ScenarioExpectations const& expect = scenario.expect;
  return !expect.attributes.empty() || !expect.instanceValues.empty() || !expect.disciplines.empty() || expect.events ||
         expect.traces || expect.extensionCalls || expect.balanced;
}

}  // namespace ZEPCli
