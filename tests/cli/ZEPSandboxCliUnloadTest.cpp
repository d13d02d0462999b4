// A module may crash as it unloads (a static destructor calling what its
// objects left it): the report is whole and written out before the first
// module unloads, so the crash takes nothing of it.

#include "ZEPSandboxCliTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

namespace {

using ::testing::EndsWith;

char const kScenario[] = R"({
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"}]}],
  "objects": [{"name": "part", "lateType": "Part", "extensions": ["FarewellModelAttributes"]}],
  "steps": [{"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 3,
             "expect": {"result": "S_OK"}}]
})";

TEST(ModuleUnload, ACrashAtUnloadLeavesTheReportWhole) {
  ScenarioFile scenario("farewell.json", kScenario);
  std::string const module = std::string(ZEP_TEST_MODULES_DIR) + "/ZEPCrashAtUnloadModule.so";

  ProgramRun text = RunZepSandbox({"--extensions", module, scenario.Path()});
  EXPECT_EQ(SIGSEGV, text.signal) << "the module's crash ends the process";
  EXPECT_THAT(text.out, EndsWith("\nExpectations\n  1 checked, all met\n"));
  EXPECT_EQ(
      "zep-sandbox: SIGSEGV (segmentation fault) while the extension modules and the adaptor library unloaded, after "
      "the report was written; the process ends by that signal\n",
      text.err);

  ProgramRun json = RunZepSandbox({"--json", "--extensions", module, scenario.Path()});
  EXPECT_NE(0, json.exitCode);
  nlohmann::json const report = ParseReport(json);
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(0, report["exitCode"]) << "the run itself went well";
  EXPECT_EQ(1, report["expectations"]["checked"]);
  EXPECT_EQ('\n', json.out.empty() ? ' ' : json.out.back()) << "the document is written to its end";
}

}  // namespace
