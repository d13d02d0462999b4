// --step N: the setup and steps 1 to N run, and only step N is judged: its
// expectations and its own faults, with the misuse of the whole run. The
// steps before it are its setup, whatever they expect; the steps after it
// and the scenario's end state are not reached.

#include "ZEPSandboxCliTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using json = nlohmann::json;

// Step 1 writes 3 and expects E_FAIL (unmet), with a fault of its own on a
// call it never makes; step 2 reads the 3 back; step 3 expects nothing;
// the scenario's fault never fires and its end state expects 4 (unmet).
char const kScenario[] = R"({
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"},
                                                {"name": "V_counts", "kind": "integer", "multi": true}]}],
  "objects": [{"name": "part", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"]}],
  "faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetDouble", "code": "E_FAIL"}],
  "steps": [
    {"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 3,
     "faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetString", "code": "E_FAIL"}],
     "expect": {"result": "E_FAIL"}},
    {"call": "GetIntegerSva", "object": "part", "attribute": "V_count", "expect": {"out": 3}},
    {"call": "GetIntegerSva", "object": "part", "attribute": "V_count"}
  ],
  "expect": {"attributes": {"part": {"V_count": 4}}}
}
)";

TEST(OneStep, RunsTheStepsBeforeItAndJudgesItAlone) {
  ScenarioFile file("steps.json", kScenario);
  struct Row {
    char const* name;
    std::vector<std::string> options;
    int exitCode;
    std::size_t stepsRun;
    int checked;
    std::vector<std::string> failures;  // a part of each, in order
  } const rows[] = {
      {"the whole run",
       {},
       1,
       3,
       5,
       {"step 1 (SetIntegerSva): expected 0x80004005", "part V_count: expected 4", "SetDouble\" never fired",
        "SetString\" never fired"}},
      {"the first step: its expectation and its own fault",
       {"--step", "1"},
       1,
       1,
       2,
       {"step 1 (SetIntegerSva): expected 0x80004005", "SetString\" never fired"}},
      // What step 1 expects and the fault it carries are its setup's now.
      {"the second step, on what the first wrote", {"--step", "2"}, 0, 2, 1, {}},
      {"a step that expects nothing", {"--step", "3"}, 0, 3, 0, {}},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> arguments = row.options;
    arguments.push_back("--json");
    arguments.push_back(file.Path());
    ProgramRun run = RunZepSandbox(arguments);
    EXPECT_EQ(row.exitCode, run.exitCode) << run.err;
    json const report = ParseReport(run);
    EXPECT_EQ(row.stepsRun, report["steps"].size());
    EXPECT_EQ(row.checked, report["expectations"]["checked"]);
    json const& failed = report["expectations"]["failed"];
    ASSERT_EQ(row.failures.size(), failed.size()) << failed.dump(2);
    for (std::size_t index = 0; index < failed.size(); ++index) {
      std::string const message = failed[index]["message"];
      EXPECT_NE(std::string::npos, message.find(row.failures[index])) << message;
    }
  }
}

// A step that is not there, or a number that is none, is a command-line
// error; with --require-expectations, a step that expects nothing is refused
// as a scenario that expects nothing is.
TEST(OneStep, RefusesAStepItCannotJudge) {
  ScenarioFile file("steps.json", kScenario);
  struct Row {
    char const* name;
    std::vector<std::string> options;
    std::string says;
  } const rows[] = {
      {"beyond the last step", {"--step", "4"}, ": --step 4: the scenario has 3 steps\n"},
      {"step 0", {"--step", "0"}, "zep-sandbox: --step needs a step's number, 1 for the first\n"},
      {"no number", {"--step", "-1"}, "zep-sandbox: --step needs a step's number, 1 for the first\n"},
      {"a step that expects nothing, when expectations are required",
       {"--require-expectations", "--step", "3"},
       ": step 3 (GetIntegerSva) expects nothing (no \"expect\", no fault of its own that must fire), so it would "
       "pass whatever it answers\n"},
  };
  for (Row const& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> arguments = row.options;
    arguments.push_back(file.Path());
    ProgramRun run = RunZepSandbox(arguments);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out) << "nothing runs";
    EXPECT_NE(std::string::npos, run.err.find(row.says)) << run.err;
  }
  ProgramRun judged = RunZepSandbox({"--require-expectations", "--step", "2", file.Path()});
  EXPECT_EQ(0, judged.exitCode) << judged.err;
}

// The misuse of a step before the judged one fails the judged one's run: the
// host was misused on its way.
TEST(OneStep, FailsOnTheMisuseOfTheStepsBeforeIt) {
  ScenarioFile file("misuse.json", R"({
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_counts", "kind": "integer", "multi": true}]}],
  "objects": [{"name": "part", "lateType": "Part",
               "extensions": ["OffByOneModelAttributes", "OverReleasingActions"]}],
  "steps": [{"call": "SetIntegerMva", "object": "part", "attribute": "V_counts", "values": [1, 2, 3]},
            {"call": "GetIntegerMva", "object": "part", "attribute": "V_counts"}]
})");
  ProgramRun run = RunZepSandbox({"--json", "--extensions", std::string(ZEP_TEST_MODULES_DIR) + "/ZEPOffByOneModule.so",
                                  "--step", "2", file.Path()});
  EXPECT_EQ(1, run.exitCode) << run.err;
  json const report = ParseReport(run);
  ASSERT_EQ(2u, report["steps"].size());
  EXPECT_EQ(1u, report["steps"][0]["misuse"].size()) << report["steps"][0].dump();
  EXPECT_EQ(json::array(), report["expectations"]["failed"]);
}

}  // namespace
