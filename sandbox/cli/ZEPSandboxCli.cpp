#include "ZEPSandboxCli.h"

#include "ZEPExtensionCatalog.h"
#include "ZEPExtensionModules.h"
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
    "usage: zep-sandbox [--json] [--journal | --journal-all] [--require-expectations] [--library PATH]\n"
    "                   [--extensions PATH]... SCENARIO.json\n"
    "  --json          print the report as one JSON document\n"
    "  --journal       show each step's host calls, without AddRef and Release\n"
    "  --journal-all   show each step's host calls, AddRef and Release included\n"
    "  --require-expectations\n"
    "                  refuse a scenario that expects nothing, which would pass whatever its steps answer\n"
    "  --library       the adaptor library to load (default: the one built or installed with zep-sandbox)\n"
    "  --extensions    an extension module whose registered classes the scenario may name; may be given several\n"
    "                  times (the sandbox's own recording and refusing classes are always loaded, first)\n"
    "exit codes: 0 the scenario ran, 1 some of its expectations were not met or the host was misused (a Release "
    "below zero, a collection read out of range), 2 unusable command line, scenario, library or extension module "
    "(one of another version of the package, or with --require-expectations a scenario that expects nothing)\n";

// ZEPPsiPrdModelerKeyRegistration::PrdModelerKey, as the loader finds it.
char const kPrdModelerKeySymbol[] = "_ZN31ZEPPsiPrdModelerKeyRegistration13PrdModelerKeyE";
char const kKeyName[] = "PrdModelerKey";

struct CommandLine {
  std::string scenario;
  bool json = false;
  bool help = false;
  bool requireExpectations = false;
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

// Loads the library, then the extension modules, and unloads them in the
// other order, whatever happens in between. Objects made by their code must
// be gone before this goes.
struct Modules {
  LoadedModule library;
  ExtensionModules extensions;

  ~Modules() {
    ZEPSandbox::Reset();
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
  if (line.requireExpectations && !ExpectsAnything(*scenario)) {
    err << "zep-sandbox: " << scenario->path
        << ": the scenario expects nothing (no \"expect\" of a step or of the scenario, no fault that must fire), so "
           "it would pass whatever its steps answer\n";
    return kExitBadInput;
  }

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
  int exitCode = kExitSuccess;
  {
    PreparedScenario prepared;
    ExtensionRecords records(prepared.labels);
    ExtensionCatalog catalog(modules.library);
    // The objects and values go, and the sandbox is emptied, while the
    // records their extensions write to still exist; what their extensions
    // misuse then is the run's too.
    struct ReleaseAtEnd {
      PreparedScenario& prepared;
      RunReport& report;
      ~ReleaseAtEnd() {
        prepared.objects.clear();
        prepared.values.clear();
        prepared.itemsInPlace.clear();
        ZEPSandbox::Reset();
        for (std::string& misuse : TakeMisuse(prepared.labels)) report.misuseOutsideSteps.push_back(std::move(misuse));
      }
    } release{prepared, report};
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
    ZEPSandbox::LedgerMark mark = ZEPSandbox::MarkLedger();
    ZEPSandbox::TakeFaultsFired();  // only the steps' faults are answered for
    std::vector<StepOutcome> steps = RunSteps(*scenario, prepared, modules.library, records, line.journal);
    std::vector<bool> faultsFired = ZEPSandbox::TakeFaultsFired();
    report = CollectReport(*scenario, prepared, std::move(steps), records, mark);
    report.faultsFired = std::move(faultsFired);
    report.misuseOutsideSteps = std::move(madeMisuse);
    report.library = libraryPath;
    report.keyLabel = ZEPSandbox::KeyLabel(*key);
    report.keyName = kKeyName;
    report.keyModeler = ZEPSandbox::KeyModeler(*key);
    CheckExpectations(*scenario, report);
  }
  if (!report.failures.empty() || HasMisuse(report)) exitCode = kExitExpectationsFailed;
  // Written whole through HideKeys: whatever text a step, an extension or
  // the library made of a key (a value read, an attribute's final state),
  // the report shows its label.
  std::ostringstream written;
  if (line.json) {
    WriteJsonReport(report, line.journal, exitCode, written);
  } else {
    WriteTextReport(report, line.journal, written);
  }
  out << ZEPSandbox::HideKeys(written.str());
  // Out of the process before the first module unloads: a module whose
  // static destructors crash must not take the report with it.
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
