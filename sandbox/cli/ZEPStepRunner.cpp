#include "ZEPStepRunner.h"

#include "ZEPTextForms.h"

namespace ZEPCli {

namespace {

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
      return reference.object ? *reference.object : "null";
    }
  };
  return std::visit(Render{}, argument);
}

std::string CallText(StepSpec const& step) {
  // Positional as in the C++ call; optional arguments and the sandbox's by
  // name, since their place says nothing.
  bool named = step.call->family == Family::Sandbox;
  std::string arguments;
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

std::vector<ZEPSandbox::JournalEntry> Kept(std::vector<ZEPSandbox::JournalEntry> const& journal, JournalDetail kept,
                                           LabelNames const& labels) {
  std::vector<ZEPSandbox::JournalEntry> entries;
  if (kept == JournalDetail::None) return entries;
  // AddRef and Release are most of a journal; a step that does not show
  // them need not hold them.
  for (ZEPSandbox::JournalEntry entry : journal) {
    if (kept == JournalDetail::Calls && IsCounting(entry)) continue;
    entry.object = labels.Translate(entry.object);
    entry.detail = labels.Translate(entry.detail);
    entries.push_back(std::move(entry));
  }
  return entries;
}

JournalDetail KeptJournal(StepSpec const& step, JournalDetail shown) {
  if (shown == JournalDetail::None && step.expect.journal) return JournalDetail::Calls;
  return shown;
}

}  // namespace

StepContext::StepContext(StepSpec const& step, std::string const& extension, PreparedScenario const& prepared,
                         LoadedModule const& library, JournalDetail kept, StepOutcome& outcome)
    : _step(step), _extension(extension), _prepared(prepared), _library(library), _kept(kept), _outcome(outcome) {}

ZEPIValue* StepContext::Value(char const* field) const {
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
  return object != nullptr ? ZEPSandbox::FindExtension(object->component, _extension) : nullptr;
}

HRESULT StepContext::Invoke(std::function<HRESULT()> const& call) {
  HRESULT result = S_OK;
  InvokeWithoutResult([&] { result = call(); });
  _outcome.result = result;
  return result;
}

void StepContext::InvokeWithoutResult(std::function<void()> const& call) {
  if (_kept == JournalDetail::None) {
    call();
    return;
  }
  ZEPSandbox::ClearJournal();
  ZEPSandbox::SetCallsJournaled(true);
  call();
  ZEPSandbox::SetCallsJournaled(false);
  _outcome.journal = Kept(ZEPSandbox::Journal(), _kept, _prepared.labels);
  ZEPSandbox::ClearJournal();
}

void StepContext::Out(nlohmann::json out) {
  _outcome.out = std::move(out);
}

void StepContext::RealsOut(nlohmann::json out) {
  Out(std::move(out));
  _outcome.outIsReal = true;
}

std::vector<StepOutcome> RunSteps(Scenario const& scenario, PreparedScenario const& prepared,
                                  LoadedModule const& library, ExtensionRecords& records, JournalDetail shown) {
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
    for (FaultSpec const& fault : step.faults) ZEPSandbox::InjectFault(fault.fault);
    records.SetStep(outcome.number);
    std::size_t const eventsBefore = step.expect.events ? ZEPSandbox::EventCount() : 0;
    StepContext context(step, prepared.stepExtensions[index], prepared, library, KeptJournal(step, shown), outcome);
    switch (step.call->family) {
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
    records.SetStep(0);
    outcome.misuse = TakeMisuse(prepared.labels);
    if (step.expect.events) outcome.eventsLogged = std::make_pair(eventsBefore, ZEPSandbox::EventCount());
    outcomes.push_back(std::move(outcome));
  }
  return outcomes;
}

}  // namespace ZEPCli
