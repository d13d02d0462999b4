#ifndef ZEPStepRunner_h
#define ZEPStepRunner_h

// Runs a scenario's steps: each step's faults are injected, its call is made
// on the extension it names (or the service, or the sandbox), and the call's
// result, out-values and host calls are kept. A failing call is a result
// like any other.

#include "ZEPExtensionCatalog.h"
#include "ZEPLoadedModule.h"
#include "ZEPRunReport.h"
#include "ZEPScenario.h"
#include "ZEPScenarioSetup.h"

#include <exception>
#include <functional>

namespace ZEPCli {

// What a call's implementation reads and writes.
class StepContext {
 public:
  // `shown`: the journal the report shows, which the outcome's shownJournal
  // receives when there is one; the step's own journal expectation has the
  // calls kept in the outcome's journal as well.
  StepContext(StepSpec const& step, std::string const& extension, PreparedScenario const& prepared,
              LoadedModule const& library, JournalDetail shown, StepOutcome& outcome);

  bool Has(char const* field) const { return _step.arguments.count(field) != 0; }
  std::string const& Text(char const* field) const { return Get<std::string>(field); }
  long long Integer(char const* field) const { return Get<long long>(field); }
  double Real(char const* field) const { return Get<double>(field); }
  bool Flag(char const* field) const { return Get<bool>(field); }
  std::vector<std::string> const& Texts(char const* field) const { return Get<std::vector<std::string>>(field); }
  std::vector<long long> const& Integers(char const* field) const { return Get<std::vector<long long>>(field); }
  std::vector<bool> const& Booleans(char const* field) const { return Get<std::vector<bool>>(field); }
  std::vector<double> const& Reals(char const* field) const { return Get<std::vector<double>>(field); }
  // Borrowed from the prepared scenario; null for a null argument.
  ZEPIValue* Value(char const* field) const;
  // Null for a null argument.
  PreparedObject const* ObjectArgument(char const* field) const;

  std::string const& CallName() const;
  // The extension the step calls, not counted.
  ZEPBaseUnknown* Extension() const;
  LoadedModule const& Library() const { return _library; }
  LabelNames const& Labels() const { return _prepared.labels; }

  // Makes the host call, journaled only when the report shows its journal or
  // the step expects it; a step's call is made once. Only what runs inside
  // it is the step's journal: a call's preparation and the reading of its
  // out-values stay out of it. The entries reach the outcome as the sandbox
  // hands them over, while the call runs, so that a long journal is never
  // held whole.
  HRESULT Invoke(std::function<HRESULT()> const& call);
  // The same for an operation that answers no result code.
  void InvokeWithoutResult(std::function<void()> const& call);
  void Out(nlohmann::json out);
  // An out-value of reals, each in the form of RealJson.
  void RealsOut(nlohmann::json out);
  // What went wrong while the journal was taken (a temporary file that could
  // not be written, memory), as the run's failure.
  void RethrowJournalFailure() const;

 private:
  void Take(std::vector<ZEPSandbox::JournalEntry>& entries) noexcept;

  template <class Type>
  Type const& Get(char const* field) const {
    return std::get<Type>(_step.arguments.at(field));
  }

  StepSpec const& _step;
  std::string const& _extension;
  PreparedScenario const& _prepared;
  LoadedModule const& _library;
  JournalDetail _shown;
  bool _expected;
  StepOutcome& _outcome;
  std::exception_ptr _journalFailure;
};

// The calls of each family; each answers false for a name it does not have.
bool RunModelAttributesCall(StepContext& context);
bool RunPropertiesCall(StepContext& context);
bool RunInstanceExtensionCall(StepContext& context);
bool RunActionsCall(StepContext& context);
bool RunServiceCall(StepContext& context);

// `shown`: the journal the report shows; a step whose expectations read its
// journal keeps at least its calls. `ended` sees each step's outcome as the
// step ends, before the next one starts. A step whose extension lets an
// exception out keeps it as its outcome, and the steps go on; one that
// needs an object that was not made does not run, nor are its faults
// injected.
std::vector<StepOutcome> RunSteps(Scenario const& scenario, PreparedScenario const& prepared,
                                  LoadedModule const& library, ExtensionRecords& records, JournalDetail shown,
                                  std::function<void(StepOutcome const&)> const& ended);

// The step's call as the report writes it: part.SetIntegerSva("V_count", 3).
std::string CallText(StepSpec const& step);

// Whether each fault fired, in the order of RunReport::faultsFired, from
// what the sandbox answers for those injected: a fault of a step that did
// not run never fired.
std::vector<bool> FaultsFired(Scenario const& scenario, std::vector<StepOutcome> const& steps,
                              std::vector<bool> const& injectedFired);

}  // namespace ZEPCli

#endif
