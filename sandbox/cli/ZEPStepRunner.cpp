#include "ZEPStepRunner.h"

#include "ZEPFatalSignals.h"
#include "ZEPSandboxRecording.h"
#include "ZEPSandboxSteps.h"
#include "ZEPTextForms.h"

namespace ZEPCli {

namespace {

// The visit picks the overload by the type the argument holds, so text "5" comes out quoted while
// the number 5 does not. A new alternative in ArgumentValue needs its own overload here.
std::string ArgumentText(ArgumentValue const& argument) {
  struct Render {
    std::string operator()(std::string const& text) const { return QuotedText(text); }
    std::string operator()(long long number) const { return std::to_string(number); }
    std::string operator()(double number) const { return RealText(number); }
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
    std::string operator()(std::vector<std::string> const& texts) const {
      return ListOf(texts, [](std::string const& text) { return QuotedText(text); });
    }
    std::string operator()(std::vector<long long> const& numbers) const {
      return ListOf(numbers, [](long long number) { return std::to_string(number); });
    }
    std::string operator()(std::vector<double> const& numbers) const {
      return ListOf(numbers, [](double number) { return RealText(number); });
    }
    std::string operator()(std::vector<bool> const& flags) const {
      return ListOf(flags, [](bool flag) { return std::string(flag ? "true" : "false"); });
    }
    std::string operator()(ValueSpec const& value) const { return ValueSpecText(value); }
    std::string operator()(ObjectReference const& reference) const {
      // Unquoted, so a null reference can be told from a text argument "null", which keeps its
      // quotes.
      return reference.object ? *reference.object : "null";
    }
  };
  return std::visit(Render{}, argument);
}

}  // namespace

std::string CallText(StepSpec const& step) {
  // Positional as in the C++ call; optional arguments and the sandbox's by
  // name, since their place says nothing.
  bool named = step.call->family == Family::Sandbox;
  std::string arguments;
  // Follows the order in which the call declares its arguments, not the order in the step.
  // Arguments not given are left out without a placeholder. A required "a" and an optional field
  // count of 3 on object P give P.Name("a", count=3).
  for (ArgumentSpec const& argument : step.call->arguments) {
    auto given = step.arguments.find(argument.field);
    if (given == step.arguments.end()) continue;
    if (!arguments.empty()) arguments += ", ";
    if (named || !argument.required) arguments += std::string(argument.field) + "=";
    arguments += ArgumentText(given->second);
  }
  std::string target;
  if (CallsAnObject(step.call->family)) target = step.object + ".";
  if (step.call->family == Family::Service) target = "ZEPPsiPCCServices::";
  if (step.call->family == Family::Sandbox) target = "sandbox.";
  return target + step.call->name + "(" + arguments + ")";
}

namespace {

// The object the step calls or passes that was not made, if any: the step
// cannot run.
std::string UnmadeObjectOf(StepSpec const& step, PreparedScenario const& prepared) {
  std::vector<std::string> needed;
  if (CallsAnObject(step.call->family)) needed.push_back(step.object);
  for (auto const& [field, argument] : step.arguments) {
    if (auto const* reference = std::get_if<ObjectReference>(&argument)) {
      if (reference->object) needed.push_back(*reference->object);
    }
  }
  for (std::string const& object : needed) {
    if (prepared.unmade.count(object) != 0) return object;
  }
  return std::string();
}

// Whose code the step runs: the extension it calls, or the library's
// service; none for a call on the sandbox itself.
std::optional<ExtensionOrigin> OriginOf(StepSpec const& step, std::string const& extension,
                                        PreparedScenario const& prepared) {
  if (step.call->family == Family::Sandbox) return std::nullopt;
  if (step.call->family == Family::Service) {
    return ExtensionOrigin{"ZEPPsiPCCServices", "ZEPPsiPCCServices", prepared.libraryModule};
  }
  auto origin = prepared.origins.find(step.object + "/" + extension);
  if (origin == prepared.origins.end()) return std::nullopt;
  return origin->second;
}

void RunCall(StepContext& context, Family family) {
  switch (family) {
    case Family::ModelAttributes:
      RunModelAttributesCall(context);
      break;
    case Family::Properties:
      RunPropertiesCall(context);
      break;
    case Family::InstanceExtension:
      RunInstanceExtensionCall(context);
      break;
    case Family::Actions:
      RunActionsCall(context);
      break;
    case Family::Service:
    case Family::Sandbox:
      RunServiceCall(context);
      break;
  }
}

}  // namespace

StepContext::StepContext(StepSpec const& step, std::string const& extension, PreparedScenario const& prepared,
                         LoadedModule const& library, JournalDetail shown, StepOutcome& outcome)
    : _step(step),
      _extension(extension),
      _prepared(prepared),
      _library(library),
      _shown(shown),
      _expected(step.expect.journal.has_value() || step.expect.journalExcludes.has_value()),
      _outcome(outcome) {}

ZEPIValue* StepContext::Value(char const* field) const {
  // Get throws when the field is absent or holds another type, so check an optional field with Has
  // first.
  return _prepared.Value(Get<ValueSpec>(field));
}

PreparedObject const* StepContext::ObjectArgument(char const* field) const {
  ObjectReference const& reference = Get<ObjectReference>(field);
  return reference.object ? _prepared.Object(*reference.object) : nullptr;
}

std::string const& StepContext::CallName() const {
  return _outcome.call;
}

ZEPBaseUnknown* StepContext::Extension() const {
  PreparedObject const* object = _prepared.Object(_step.object);
  // Null when the step's object was not prepared; otherwise whatever the lookup on its component
  // finds.
  return object != nullptr ? ZEPSandbox::FindExtension(object->component, _extension) : nullptr;
}

HRESULT StepContext::Invoke(std::function<HRESULT()> const& call) {
  HRESULT result = S_OK;
  InvokeWithoutResult([&] { result = call(); });
  // Set only here, so a step that goes through InvokeWithoutResult has no result code. A second
  // Invoke in one step replaces the result of the first.
  _outcome.result = result;
  return result;
}

void StepContext::InvokeWithoutResult(std::function<void()> const& call) {
  if (_shown == JournalDetail::None && !_expected) {
    call();
    return;
  }
  ZEPSandbox::ClearJournal();
  ZEPSandboxRecording::SetJournalSink([this](std::vector<ZEPSandbox::JournalEntry>& entries) { Take(entries); });
  ZEPSandbox::SetCallsJournaled(true);
  // A call that throws keeps the host calls it made before it threw.
  auto finish = [&] {
    ZEPSandbox::SetCallsJournaled(false);
    ZEPSandboxRecording::FlushJournal();
    ZEPSandboxRecording::SetJournalSink(nullptr);
    ZEPSandbox::ClearJournal();
  };
  try {
    call();
  } catch (...) {
    finish();
    throw;
  }
  finish();
}

// Runs inside the sandbox's journal sink, which must not throw: a failure is
// kept for RethrowJournalFailure, and the entries after it are not taken.
void StepContext::Take(std::vector<ZEPSandbox::JournalEntry>& entries) noexcept {
  if (_journalFailure) return;
  try {
    for (ZEPSandbox::JournalEntry& entry : entries) {
      // AddRef and Release are most of a journal; only the report's every
      // entry shows them, and no expectation reads them.
      bool const counting = IsCounting(entry);
      if (counting && _shown != JournalDetail::All) continue;
      entry.object = _prepared.labels.Translate(entry.object);
      entry.detail = _prepared.labels.Translate(entry.detail);
      if (_outcome.shownJournal) _outcome.shownJournal->Add(entry);
      if (_expected && !counting) _outcome.journal.push_back(std::move(entry));
    }
  } catch (...) {
    _journalFailure = std::current_exception();
  }
}

void StepContext::RethrowJournalFailure() const {
  if (_journalFailure) std::rethrow_exception(_journalFailure);
}

void StepContext::Out(nlohmann::json out) {
  _outcome.out = std::move(out);
}

void StepContext::RealsOut(nlohmann::json out) {
  Out(std::move(out));
  _outcome.outIsReal = true;
}

std::vector<StepOutcome> RunSteps(Scenario const& scenario, PreparedScenario const& prepared,
                                  LoadedModule const& library, ExtensionRecords& records, JournalDetail shown,
                                  std::function<void(StepOutcome const&)> const& ended) {
  for (FaultSpec const& fault : scenario.faults) ZEPSandbox::InjectFault(fault.fault);
  std::vector<StepOutcome> outcomes;
  for (std::size_t index = 0; index < scenario.steps.size(); ++index) {
    StepSpec const& step = scenario.steps[index];
    StepOutcome outcome;
    outcome.number = index + 1;
    outcome.call = step.call->name;
    outcome.object = step.object;
    outcome.extension =
        prepared.stepExtensions[index].empty() ? std::string() : step.object + "/" + prepared.stepExtensions[index];
    outcome.text = CallText(step);
    outcome.note = step.note;
    outcome.notRunFor = UnmadeObjectOf(step, prepared);
    if (outcome.notRunFor.empty()) {
      for (FaultSpec const& fault : step.faults) ZEPSandbox::InjectFault(fault.fault);
      std::optional<ExtensionOrigin> origin = OriginOf(step, prepared.stepExtensions[index], prepared);
      NowRunning("in step " + std::to_string(outcome.number) + ", " + outcome.text +
                 (origin ? ", on " + OriginText(*origin) : std::string()));
      records.SetStep(outcome.number);
      std::size_t const eventsBefore = step.expect.events ? ZEPSandbox::EventCount() : 0;
      // Made before the step runs: a temporary file that cannot be made is
      // the run's failure, not the module's.
      if (shown != JournalDetail::None) outcome.shownJournal = std::make_shared<JournalSpill>();
      StepContext context(step, prepared.stepExtensions[index], prepared, library, shown, outcome);
      ZEPSandbox::BeginStep();
      try {
        RunCall(context, step.call->family);
      } catch (...) {
        outcome.thrown =
            ModuleThrow{origin ? *origin : ExtensionOrigin{"the sandbox", "-", "zep-sandbox"}, CurrentException()};
        // A key in what it says is shown by its name, as in the journal.
        std::string& what = outcome.thrown->exception.what;
        what = prepared.labels.Translate(ZEPSandbox::HideKeys(what));
      }
      std::vector<std::string> const refusedControl = ZEPSandbox::EndStep();
      context.RethrowJournalFailure();
      if (step.expect.journal) outcome.journalUnmet = CheckStepJournal(*step.expect.journal, outcome.journal);
      if (step.expect.journalExcludes) {
        outcome.excludedFound = CheckStepExclusions(*step.expect.journalExcludes, outcome.journal);
      }
      std::vector<ZEPSandbox::JournalEntry>().swap(outcome.journal);
      records.SetStep(0);
      NowRunning("between the steps, after step " + std::to_string(outcome.number));
      outcome.misuse = TakeMisuse(prepared.labels);
      outcome.misuse.insert(outcome.misuse.end(), refusedControl.begin(), refusedControl.end());
      if (step.expect.events) outcome.eventsLogged = std::make_pair(eventsBefore, ZEPSandbox::EventCount());
    }
    ended(outcome);
    // The reports have written the journal shown; its file goes.
    outcome.shownJournal.reset();
    outcomes.push_back(std::move(outcome));
  }
  return outcomes;
}

std::vector<bool> FaultsFired(Scenario const& scenario, std::vector<StepOutcome> const& steps,
                              std::vector<bool> const& injectedFired) {
  std::vector<bool> fired;
  std::size_t injected = 0;
  auto take = [&] { return injected < injectedFired.size() && injectedFired[injected++]; };
  for (std::size_t i = 0; i < scenario.faults.size(); ++i) fired.push_back(take());
  for (std::size_t index = 0; index < scenario.steps.size(); ++index) {
    bool const ran = index < steps.size() && steps[index].notRunFor.empty();
    for (std::size_t i = 0; i < scenario.steps[index].faults.size(); ++i) fired.push_back(ran && take());
  }
  return fired;
}

}  // namespace ZEPCli
