// The command line on every scenario in examples/: each runs and meets the
// expectations written in it, so an example cannot drift from what the
// library does.

#include "ZEPSandboxCliTestSupport.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

class ExampleTest : public ::testing::TestWithParam<std::string> {};

TEST_P(ExampleTest, MeetsItsOwnExpectations) {
  ProgramRun text = RunZepSandbox({ExamplePath(GetParam())});
  EXPECT_EQ(0, text.exitCode) << text.out << text.err;
  EXPECT_EQ("", text.err);
  EXPECT_NE(std::string::npos, text.out.find("checked, all met")) << text.out;

  ProgramRun json = RunZepSandbox({"--json", ExamplePath(GetParam())});
  ASSERT_EQ(0, json.exitCode) << json.err;
  nlohmann::json report = ParseReport(json);
  // An example shows something only if it checks it.
  EXPECT_GT(report["expectations"]["checked"].get<int>(), 0);
  EXPECT_EQ(nlohmann::json::array(), report["expectations"]["failed"]);
  EXPECT_EQ(0, report["exitCode"]);
  EXPECT_FALSE(report["steps"].empty());
}

std::string TestName(::testing::TestParamInfo<std::string> const& info) {
  std::string name;
  for (char c : info.param.substr(0, info.param.rfind('.')))
    name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Examples, ExampleTest, ::testing::ValuesIn(ExampleScenarios()), TestName);

// The first command of the README runs this one.
TEST(ExampleScenarios, IncludeTheTypicalRequest) {
  std::vector<std::string> names = ExampleScenarios();
  EXPECT_NE(names.end(), std::find(names.begin(), names.end(), "typical-request.json"));
}

}  // namespace
