#include "ZEPSandboxCli.h"

#include "ZEPExtensionCatalog.h"
#include "ZEPExtensionModules.h"
#include "ZEPFatalSignals.h"
#include "ZEPJournalSpill.h"
#include "ZEPLoadedModule.h"
#include "ZEPPackageVersions.h"
#include "ZEPRunReport.h"
#include "ZEPScenario.h"
#include "ZEPScenarioSetup.h"
#include "ZEPStepRunner.h"
#include "ZEPUnicodeString.h"

#include <exception>
#include <optional>
#include <sstream>

namespace ZEPCli {

namespace {

char const kUsage[] =
    "usage: zep-sandbox [--json] [--journal | --journal-all] [--require-expectations] [--step N]\n"
    "                   [--library PATH] [--extensions PATH]... SCENARIO.json\n"
    "  --json          print the report as one JSON document\n"
    "  --journal       show each step's host calls, without AddRef and Release\n"
    "  --journal-all   show each step's host calls, AddRef and Release included\n"
    "  --require-expectations\n"
    "                  refuse a scenario that expects nothing, which would pass whatever its steps answer\n"
    "  --step N        run the setup and steps 1 to N, and judge step N's expectations alone (with the misuse of\n"
    "                  the whole run): the steps before it are its setup\n"
    "  --library       the adaptor library to load (default: the one built or installed with zep-sandbox)\n"
    "  --extensions    an extension module whose registered classes the scenario may name; may be given several\n"
    "                  times (the sandbox's own recording and refusing classes are always loaded, first)\n"
    "exit codes: 0 the scenario ran, 1 some of its expectations were not met or the host was misused (a Release "
    "below zero, a collection read out of range), 2 unusable command line, scenario, library or extension module "
    "(one of another version of the package, or with --require-expectations a scenario that expects nothing), 3 a "
    "module threw out of a step or out of an object's making (before 1)\n";

// ZEPPsiPrdModelerKeyRegistration::PrdModelerKey, as the loader finds it.
char const kPrdModelerKeySymbol[] = "_ZN31ZEPPsiPrdModelerKeyRegistration13PrdModelerKeyE";
char const kKeyName[] = "PrdModelerKey";

struct CommandLine {
  std::string scenario;
  bool json = false;
  bool help = false;
  bool requireExpectations = false;
  std::size_t step = 0;  // 0: every step, and the scenario's expectations
  JournalDetail journal = JournalDetail::None;
  std::string library;
  std::vector<std::string> extensions;
};

std::optional<CommandLine> ParseCommandLine(std::vector<std::string> const& arguments, std::string& error) {
  CommandLine line;
  for (std::size_t index = 0; index < arguments.size(); ++index) {
    std::string const& argument = arguments[index];
    if (argument == "--json") {
      line.json = true;
    } else if (argument == "--journal") {
      line.journal = JournalDetail::Calls;
    } else if (argument == "--journal-all") {
      line.journal = JournalDetail::All;
    } else if (argument == "--require-expectations") {
      line.requireExpectations = true;
    } else if (argument == "--help" || argument == "-h") {
      line.help = true;
    } else if (argument == "--step") {
      std::string const number = index + 1 < arguments.size() ? arguments[++index] : std::string();
      if (number.empty() || number.size() > 9 || number.find_first_not_of("0123456789") != std::string::npos ||
          std::stoul(number) == 0) {
        error = "--step needs a step's number, 1 for the first";
        return std::nullopt;
      }
      line.step = std::stoul(number);
    } else if (argument == "--library" || argument == "--extensions") {
      if (index + 1 == arguments.size()) {
        error = argument + " needs a path";
        return std::nullopt;
      }
      std::string const& path = arguments[++index];
      if (argument == "--library") {
        line.library = path;
      } else {
        line.extensions.push_back(path);
      }
    } else if (argument.size() > 1 && argument[0] == '-') {
      error = "unknown option " + argument;
      return std::nullopt;
    } else if (!line.scenario.empty()) {
      error = "one scenario at a time: " + line.scenario + " and " + argument;
      return std::nullopt;
    } else {
      line.scenario = argument;
    }
  }
  if (line.scenario.empty() && !line.help) {
    error = "no scenario file given";
    return std::nullopt;
  }
  return line;
}

// Makes the scenario the run of its steps 1 to `number` that judges step
// `number` alone: the steps before it keep their calls and faults but expect
// nothing, a fault that does not belong to the step may stay unfired (it may
// be there for the steps after it), and the scenario's expectations of the
// end state are dropped, as the end is not reached. False when the scenario
// has no such step.
bool JudgeOneStep(Scenario& scenario, std::size_t number) {
  if (number > scenario.steps.size()) return false;
  scenario.steps.resize(number);
  for (FaultSpec& fault : scenario.faults) fault.optional = true;
  for (std::size_t index = 0; index + 1 < number; ++index) {
    StepSpec& step = scenario.steps[index];
    step.expect = StepExpectation{};
    for (FaultSpec& fault : step.faults) fault.optional = true;
  }
  scenario.expect = ScenarioExpectations{};
  return true;
}

// Loads the library, then the extension modules, and unloads them in the
// other order, whatever happens in between. Objects made by their code must
// be gone before this goes.
struct Modules {
  LoadedModule library;
  ExtensionModules extensions;

  ~Modules() {
    ZEPSandbox::Reset();
    NowRunning("while the extension modules and the adaptor library unloaded, after the report was written");
    extensions.UnloadAll();
    library.Unload();
  }
};

int Run(CommandLine const& line, std::ostream& out, std::ostream& err) {
  ScenarioError error;
  std::optional<ScenarioSource> source = ScenarioSource::Load(line.scenario, error);
  std::optional<Scenario> scenario = source ? ReadScenario(*source, error) : std::nullopt;
  // The scenario holds all it needs of the document: its memory is given
  // back before the run.
  source.reset();
  if (!scenario) {
    err << "zep-sandbox: " << error.Describe() << '\n';
    return kExitBadInput;
  }
  if (line.step != 0 && !JudgeOneStep(*scenario, line.step)) {
    err << "zep-sandbox: " << scenario->path << ": --step " << line.step << ": the scenario has "
        << scenario->steps.size() << (scenario->steps.size() == 1 ? " step" : " steps") << '\n';
    return kExitBadInput;
  }
  if (line.requireExpectations && line.step != 0 && !ExpectsAnything(*scenario)) {
    err << "zep-sandbox: " << scenario->path << ": step " << line.step << " (" << scenario->steps.back().call->name
        << ") expects nothing (no \"expect\", no fault of its own that must fire), so it would pass whatever it "
           "answers\n";
    return kExitBadInput;
  }
  if (line.requireExpectations && !ExpectsAnything(*scenario)) {
    err << "zep-sandbox: " << scenario->path
        << ": the scenario expects nothing (no \"expect\" of a step or of the scenario, no fault that must fire), so "
           "it would pass whatever its steps answer\n";
    return kExitBadInput;
  }

  // Before the modules load, and gone after they unload: whatever of theirs
  // runs in between (static constructors and destructors included) ends the
  // process with a line that says what ran.
  FatalSignalWatch watch;
  NowRunning("while the adaptor library and the extension modules loaded");
  Modules modules;
  std::string libraryPath = ModulePath(line.library, ZEP_INSTALLED_ADAPTORS_LIBRARY, ZEP_ADAPTORS_LIBRARY);
  std::string reason;
  if (!modules.library.Load(libraryPath, reason)) {
    err << "zep-sandbox: cannot load the adaptor library " << libraryPath << ": " << reason << '\n';
    return kExitBadInput;
  }
  reason = OtherPackageVersion("the adaptor library " + libraryPath);
  if (!reason.empty()) {
    err << "zep-sandbox: " << reason << "; give --library one of version " << RunningMajor() << '\n';
    return kExitBadInput;
  }
  std::string sandboxExtensions = ModulePath("", ZEP_INSTALLED_SANDBOX_EXTENSIONS, ZEP_SANDBOX_EXTENSIONS_MODULE);
  if (!modules.extensions.Load(sandboxExtensions, "the sandbox's extension module", reason)) {
    err << "zep-sandbox: " << reason << '\n';
    return kExitBadInput;
  }
  for (std::string const& path : line.extensions) {
    if (!modules.extensions.Load(path, "the extension module", reason)) {
      err << "zep-sandbox: " << reason << '\n';
      return kExitBadInput;
    }
  }
  auto const* key = static_cast<ZEPUnicodeString const*>(modules.library.Symbol(kPrdModelerKeySymbol));
  if (key == nullptr) {
    err << "zep-sandbox: " << libraryPath << " exports no product modeler key\n";
    return kExitBadInput;
  }

  RunReport report;
  report.scenario = scenario->path;
  report.description = scenario->description;
  report.library = libraryPath;
  report.keyLabel = ZEPSandbox::KeyLabel(*key);
  report.keyName = kKeyName;
  report.keyModeler = ZEPSandbox::KeyModeler(*key);
  // Each part of the text report is written out as soon as it is known, so
  // that a module that ends the process leaves the report of every step
  // before. Through HideKeys: whatever text a step, an extension or the
  // library made of a key (a value read, an attribute's final state), the
  // report shows its label. The JSON document is written the same way but
  // kept, and copied out whole at the end, so that a run cut short leaves no
  // document cut short; with a journal it is kept in a temporary file, so
  // that a long journal is never held in memory.
  std::optional<TemporaryFile> jsonFile;
  if (line.json && line.journal != JournalDetail::None) jsonFile.emplace("the JSON report");
  std::string jsonHeld;
  auto emit = [&](std::ostringstream& written) {
    std::string const hidden = ZEPSandbox::HideKeys(written.str());
    written.str(std::string());
    if (jsonFile) {
      jsonFile->Write(hidden);
    } else if (line.json) {
      jsonHeld += hidden;
    } else {
      out << hidden;
      out.flush();
    }
  };
  std::ostringstream written;
  auto drain = [&] { emit(written); };
  JsonReportWriter json(line.journal);
  int exitCode = kExitSuccess;
  {
    PreparedScenario prepared;
    ExtensionRecords records(prepared.labels);
    ExtensionCatalog catalog(modules.library, modules.extensions);
    // The objects and values go, and the sandbox is emptied, while the
    // records their extensions write to still exist; what their extensions
    // misuse then is the run's too.
    struct ReleaseAtEnd {
      PreparedScenario& prepared;
      RunReport& report;
      ~ReleaseAtEnd() {
        NowRunning("while the objects and values were given up, after the steps");
        prepared.objects.clear();
        prepared.values.clear();
        prepared.itemsInPlace.clear();
        ZEPSandbox::Reset();
        for (std::string& misuse : TakeMisuse(prepared.labels)) report.misuseOutsideSteps.push_back(std::move(misuse));
      }
    } release{prepared, report};
    NowRunning("while the scenario was set up");
    if (!SetUpScenario(*scenario, catalog, prepared, error)) {
      err << "zep-sandbox: " << error.Describe() << '\n';
      return kExitBadInput;
    }
    // The named values are made and held by `prepared`, which is all that
    // the steps and the reports read of them.
    std::vector<std::pair<std::string, ValueSpec>>().swap(scenario->values);
    std::vector<std::string> madeMisuse = TakeMisuse(prepared.labels);
    // The journal names the key by its label; the report names it as the
    // library does.
    prepared.labels.Add(ZEPSandbox::KeyLabel(*key), kKeyName);
    std::vector<std::string> calls;
    for (StepSpec const& step : scenario->steps) calls.push_back(CallText(step));
    TextStepWriter text(calls, line.journal);
    std::vector<std::string>().swap(calls);
    if (line.json) {
      json.Head(report, written);
    } else {
      text.Head(report, written);
    }
    emit(written);
    ZEPSandbox::LedgerMark mark = ZEPSandbox::MarkLedger();
    ZEPSandbox::TakeFaultsFired();  // only the steps' faults are answered for
    std::vector<StepOutcome> steps =
        RunSteps(*scenario, prepared, modules.library, records, line.journal, [&](StepOutcome const& step) {
          if (line.json) {
            json.Step(step, records.All(), written, drain);
          } else {
            text.Step(step, records.All(), written, drain);
          }
          emit(written);
        });
    std::vector<bool> faultsFired = FaultsFired(*scenario, steps, ZEPSandbox::TakeFaultsFired());
    RunReport collected = CollectReport(*scenario, prepared, std::move(steps), records, mark);
    collected.library = report.library;
    collected.keyLabel = report.keyLabel;
    collected.keyName = report.keyName;
    collected.keyModeler = report.keyModeler;
    report = std::move(collected);
    report.faultsFired = std::move(faultsFired);
    report.misuseOutsideSteps = std::move(madeMisuse);
    report.unmade = prepared.unmade;
    // What a module threw may hold a key: it is shown as the journal shows
    // one, by the key's name (RunSteps does so for the steps).
    for (auto& [object, thrown] : report.unmade) {
      thrown.exception.what = prepared.labels.Translate(ZEPSandbox::HideKeys(thrown.exception.what));
    }
    CheckExpectations(*scenario, report);
  }
  if (HasModuleThrow(report)) {
    exitCode = kExitModuleThrew;
  } else if (!report.failures.empty() || HasMisuse(report)) {
    exitCode = kExitExpectationsFailed;
  }
  if (line.json) {
    json.Rest(report, exitCode, written);
  } else {
    WriteTextRest(report, written);
  }
  // Out of the process before the first module unloads: a module whose
  // static destructors crash must not take the report with it.
  emit(written);
  if (jsonFile) jsonFile->CopyTo(out);
  out << jsonHeld;
  out.flush();
  return exitCode;
}

}  // namespace

int RunCommandLine(std::vector<std::string> const& arguments, std::ostream& out, std::ostream& err) {
  std::string error;
  std::optional<CommandLine> line = ParseCommandLine(arguments, error);
  if (!line) {
    err << "zep-sandbox: " << error << '\n' << kUsage;
    return kExitBadInput;
  }
  if (line->help) {
    out << kUsage;
    return kExitSuccess;
  }
  try {
    return Run(*line, out, err);
  } catch (std::exception const& failure) {
    err << "zep-sandbox: " << failure.what() << '\n';
    return kExitBadInput;
  }
}

}  // namespace ZEPCli
