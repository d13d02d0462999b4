// Fuzz target of zep-sandbox: the input is the text of a scenario file, run
// whole in this process as the program runs it (reading, setup, steps and the
// report), once with the text report, once with --json and once with the
// text report and --journal. Each run must end with exit 0, 1 or 2: with
// 2 one line on err and nothing on out; with 0 or 1 a report on out (the JSON
// one a document whose exit code is the run's) and nothing on err. The three
// runs end alike, and no misuse of the host is left over after any of them.
// Before the first input, a scenario known to run must end with exit 0.

#include "ZEPFuzzCheck.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxCli.h"

#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace ZEPFuzz;

struct Run {
  int exitCode;
  std::string out;
  std::string err;
};

// The scenario file, rewritten for each input: the program reads its
// scenario from a path. Its folder goes when the process ends.
std::string& ScenarioPath() {
  static std::string path;
  return path;
}

void RemoveScenarioFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(std::filesystem::path(ScenarioPath()).parent_path(), ignored);
}

std::string Options(std::vector<std::string> const& options) {
  std::string shown;
  for (std::string const& option : options) shown += option + " ";
  return shown + "SCENARIO";
}

Run RunScenario(std::vector<std::string> arguments) {
  arguments.push_back(ScenarioPath());
  std::ostringstream out;
  std::ostringstream err;
  Run run{ZEPCli::RunCommandLine(arguments, out, err), out.str(), err.str()};
  return run;
}

void CheckRun(std::vector<std::string> const& options, Run const& run) {
  std::string const seen = Options(options) + " exited " + std::to_string(run.exitCode) +
                           "\n  out: " + run.out.substr(0, 2000) + "\n  err: " + run.err.substr(0, 2000);
  Require(run.exitCode == ZEPCli::kExitSuccess || run.exitCode == ZEPCli::kExitExpectationsFailed ||
              run.exitCode == ZEPCli::kExitBadInput,
          "a run exits with 0, 1 or 2", seen);
  if (run.exitCode == ZEPCli::kExitBadInput) {
    Require(run.out.empty(), "a refused scenario gives no report", seen);
    Require(run.err.rfind("zep-sandbox: ", 0) == 0 && !run.err.empty() && run.err.find('\n') == run.err.size() - 1,
            "a refused scenario gives exactly one line of complaint", seen);
  } else {
    Require(!run.out.empty(), "a scenario that ran gives a report", seen);
    Require(run.err.empty(), "a scenario that ran complains of nothing", seen);
  }
  std::vector<std::string> const released = ZEPSandbox::ReleaseFaults();
  std::vector<std::string> const outOfRange = ZEPSandbox::OutOfRangeReads();
  Require(released.empty() && outOfRange.empty(), "the run leaves no misuse of the host unreported",
          seen + "\n  left: " + (released.empty() ? "" : released.front()) +
              (outOfRange.empty() ? "" : outOfRange.front()));
}

void CheckJsonReport(Run const& run) {
  if (run.exitCode == ZEPCli::kExitBadInput) return;
  nlohmann::json const report = nlohmann::json::parse(run.out, nullptr, false);
  std::string const seen = "--json exited " + std::to_string(run.exitCode) + "\n  out: " + run.out.substr(0, 2000);
  Require(!report.is_discarded() && report.is_object(), "the JSON report is one JSON document", seen);
  Require(report.contains("exitCode") && report["exitCode"] == run.exitCode, "the JSON report gives the run's exit",
          seen);
}

// Runs the scenario `text` in each form and checks every rule; answers the
// run with the text report.
Run RunInEveryForm(std::string const& text) {
  {
    std::ofstream file(ScenarioPath(), std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    Require(static_cast<bool>(file.flush()), "the scenario is written", ScenarioPath());
  }
  // Misuse left by the target itself would be blamed on the run.
  ZEPSandbox::ReleaseFaults();
  ZEPSandbox::OutOfRangeReads();
  Context() = [&text] { return "  scenario: " + text.substr(0, 4000); };

  std::vector<std::string> const textReport;
  std::vector<std::string> const jsonReport = {"--json"};
  std::vector<std::string> const journal = {"--journal"};
  Run const plain = RunScenario(textReport);
  CheckRun(textReport, plain);
  Run const json = RunScenario(jsonReport);
  CheckRun(jsonReport, json);
  CheckJsonReport(json);
  Run const journaled = RunScenario(journal);
  CheckRun(journal, journaled);

  std::string const exits = "text " + std::to_string(plain.exitCode) + ", --json " + std::to_string(json.exitCode) +
                            ", --journal " + std::to_string(journaled.exitCode);
  Require(plain.exitCode == json.exitCode && plain.exitCode == journaled.exitCode,
          "the report's form does not change how the run ends", exits);
  if (plain.exitCode == ZEPCli::kExitBadInput) {
    Require(plain.err == json.err && plain.err == journaled.err, "a refusal is the same whatever the report's form",
            plain.err + json.err + journaled.err);
  }
  Context() = nullptr;
  return plain;
}

// A scenario that loads the library and the extension module and runs a step
// of each kind of extension.
char const kScenarioThatRuns[] = R"({
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"}]}],
  "objects": [{"name": "part", "lateType": "Part",
               "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2", "RecordingProperties"]}],
  "values": {"three": {"integer": 3}},
  "steps": [{"call": "InitialSetValue", "object": "part", "attribute": "V_count", "value": "three",
             "expect": {"result": "S_OK"}}]
})";

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ZEPSandbox::SetTraceEcho(false);
  std::string pattern = (std::filesystem::temp_directory_path() / "zep-fuzz-scenario-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("zep-fuzz-scenario: no temporary folder");
    std::abort();
  }
  ScenarioPath() = pattern + "/scenario.json";
  std::atexit(RemoveScenarioFolder);
  // A library or module that did not load would make every input a refusal,
  // which the rules allow. This run also makes, before the first input, what
  // the first load keeps for the process (the loader's tables, the modules'
  // statics), which would otherwise count as the first input's.
  Run const run = RunInEveryForm(kScenarioThatRuns);
  Require(run.exitCode == ZEPCli::kExitSuccess, "a scenario that runs ends with exit 0",
          "exit " + std::to_string(run.exitCode) + ": " + run.err + run.out.substr(0, 2000));
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  RunInEveryForm(std::string(reinterpret_cast<char const*>(data), size));
  return 0;
}
