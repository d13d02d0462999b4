// A fault is a claim that the module makes a call: one that never fired by
// the end of the run tested nothing, and fails the run at the fault itself
// unless it says it may not fire.

#include "ZEPSandboxCliTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Lines 1 to 3; a row's text starts at line 4, column 3.
char const kModel[] = R"({
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"}]}],
  "objects": [{"name": "part", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"]}],
  )";

char const kSet[] = R"({"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 4})";

std::string Scenario(std::string const& rest) {
  return kModel + rest + "\n}\n";
}

using json = nlohmann::json;

struct FiringCase {
  char const* name;
  std::string scenario;
  int checked;  // expectations checked: the faults that must fire
  int line;     // the unmet fault; 0: every fault fired
  int column;
};

json NeverFired(int line, int column) {
  return json{{"line", line},
              {"column", column},
              {"message",
               "the fault on \"ZEPPLMClientCoreAttrMgr::SetInteger\" never fired; a fault that may not "
               "fire says \"optional\": true"}};
}

TEST(FaultFiring, AFaultThatNeverFiredFailsTheRunAtIt) {
  std::string const set = kSet;
  FiringCase const
      cases[] =
          {
              {"a scenario fault that fires",
               Scenario(R"("faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetInteger", "code": "E_FAIL"}],
  "steps": [)" + set + "]"),
               1, 0, 0},
              {"a scenario fault whose nth call is never made",
               Scenario(R"("faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetInteger", "nth": 2, "code": "E_FAIL"}],
  "steps": [)" + set + "]"),
               1, 4, 14},
              {"the same fault, optional",
               Scenario(R"("faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetInteger", "nth": 2, "code": "E_FAIL",
              "optional": true}],
  "steps": [)" + set + "]"),
               0, 0, 0},
              {"a fault on every call, with no call made",
               Scenario(R"("faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetInteger", "nth": 0, "code": "E_FAIL"}],
  "steps": [])"),
               1, 4, 14},
              {"a step's fault whose argument no call carries",
               Scenario(R"("steps": [{"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 4,
             "faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetInteger", "argument": "V_other",
                         "code": "E_FAIL"}]}])"),
               1, 5, 25},
              {"a fault that fired, then cleared",
               Scenario(R"("steps": [{"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 4,
             "faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetInteger", "code": "E_FAIL"}]},
            {"call": "ClearFaults"}])"),
               1, 0, 0},
              // The first fault answers the one call; the second matched it too but
              // never answered, so it tested nothing.
              {"a second fault on a call the first one answered",
               Scenario(R"("faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetInteger", "code": "E_FAIL"},
             {"operation": "ZEPPLMClientCoreAttrMgr::SetInteger", "code": "E_ACCESSDENIED"}],
  "steps": [)" + set + "]"),
               2, 5, 14},
              // The scenario's faults are answered for before the steps'.
              {"a scenario fault that fires, then a step's that does not",
               Scenario(R"("faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetInteger", "code": "E_FAIL"}],
  "steps": [)" + set + R"(,
            {"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 5,
             "faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetInteger", "nth": 2, "code": "E_FAIL"}]}])"),
               2, 7, 25},
              {"a fault cleared before its call",
               Scenario(R"("faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetInteger", "code": "E_FAIL"}],
  "steps": [{"call": "ClearFaults"}, )" +
                        set + "]"),
               1, 4, 14},
          };
  for (FiringCase const& row : cases) {
    SCOPED_TRACE(row.name);
    ScenarioFile file("scenario.json", row.scenario);
    ProgramRun run = RunZepSandbox({"--json", file.Path()});
    EXPECT_EQ(row.line == 0 ? 0 : 1, run.exitCode) << run.out << run.err;
    EXPECT_EQ("", run.err);
    json const report = ParseReport(run);
    json const failed = row.line == 0 ? json::array() : json::array({NeverFired(row.line, row.column)});
    EXPECT_EQ((json{{"checked", row.checked}, {"failed", failed}}), report["expectations"]);
  }
}

}  // namespace
