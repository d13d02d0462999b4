// A real an extension writes that is no number (NaN, infinity) is shown as
// such in both reports, never as the null of an unset attribute, and a
// scenario can expect it.

#include "ZEPSandboxCliTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using json = nlohmann::json;
using ::testing::ContainsRegex;
using ::testing::HasSubstr;

// DividingModelAttributes divides a single real by zero and each real of a
// list by the number of values before it.
char const kDivided[] = R"({
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_up", "kind": "real"}, {"name": "V_down", "kind": "real"},
                                                {"name": "V_none", "kind": "real"}, {"name": "V_unset", "kind": "real"},
                                                {"name": "V_list", "kind": "real", "multi": true}]}],
  "objects": [{"name": "part", "lateType": "Part", "extensions": ["DividingModelAttributes"]}],
  "steps": [
    {"call": "SetDoubleSva", "object": "part", "attribute": "V_up", "value": 2},
    {"call": "SetDoubleSva", "object": "part", "attribute": "V_down", "value": -2},
    {"call": "SetDoubleSva", "object": "part", "attribute": "V_none", "value": 0},
    {"call": "SetDoubleMva", "object": "part", "attribute": "V_list", "values": [0, 3, 5]},
    {"call": "GetDoubleSva", "object": "part", "attribute": "V_none", "expect": {"out": "nan"}},
    {"call": "GetDoubleSva", "object": "part", "attribute": "V_down", "expect": {"out": "-inf"}}
  ],
  "expect": {"attributes": {"part": {"V_up": "inf", "V_down": "-inf", "V_none": "nan", "V_unset": null,
                                     "V_list": ["nan", 3, 2.5]}}}
})";

std::vector<std::string> Arguments(std::vector<std::string> options, std::string const& scenario) {
  options.insert(options.begin(), {"--extensions", std::string(ZEP_TEST_MODULES_DIR) + "/ZEPDividingModule.so"});
  options.push_back(scenario);
  return options;
}

TEST(NonFiniteReals, AreShownAsSuchAndNotAsUnset) {
  ScenarioFile file("divided.json", kDivided);

  ProgramRun jsonRun = RunZepSandbox(Arguments({"--json"}, file.Path()));
  EXPECT_EQ(0, jsonRun.exitCode) << jsonRun.err << jsonRun.out;
  json const report = ParseReport(jsonRun);
  EXPECT_EQ(3, report["formatVersion"])
      << "the value of a real may be a text since the second form, still in the third";
  EXPECT_EQ(7, report["expectations"]["checked"]);
  json values = json::object();
  for (json const& attribute : report["objects"][0]["attributes"]) values[attribute["name"]] = attribute["value"];
  EXPECT_EQ(
      (json{
          {"V_up", "inf"}, {"V_down", "-inf"}, {"V_none", "nan"}, {"V_unset", nullptr}, {"V_list", {"nan", 3.0, 2.5}}}),
      values);
  EXPECT_EQ("nan", report["steps"][4]["out"]);
  EXPECT_EQ("-inf", report["steps"][5]["out"]);

  ProgramRun textRun = RunZepSandbox(Arguments({}, file.Path()));
  EXPECT_EQ(0, textRun.exitCode) << textRun.err;
  // The attributes' rows and the step's out-value column.
  for (char const* row :
       {"V_up +real +inf\n", "V_down +real +-inf\n", "V_none +real +nan\n", "V_unset +real +\\(unset\\)\n",
        "V_list +multi real +\\[nan, 3\\.0, 2\\.5\\]\n", "GetDoubleSva\\(\"V_none\"\\) +0x00000000 success +nan\n"}) {
    EXPECT_THAT(textRun.out, ContainsRegex(row));
  }
}

// An expected real that is no number tells NaN, infinity and unset apart.
TEST(NonFiniteReals, AreExpectedApart) {
  struct Case {
    char const* expected;
    char const* says;
  } const cases[] = {
      {R"("V_none": null)", "part V_none: expected null, got \"nan\""},
      {R"("V_up": "nan")", "part V_up: expected \"nan\", got \"inf\""},
      {R"("V_down": "inf")", "part V_down: expected \"inf\", got \"-inf\""},
      {R"("V_unset": "nan")", "part V_unset: expected \"nan\", got null"},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.expected);
    std::string text = kDivided;
    std::string const expect = R"("expect": {"attributes": {"part": {)";
    std::size_t const at = text.find(expect) + expect.size();
    text.replace(at, text.find("}}}", at) - at, row.expected);
    ScenarioFile file("divided.json", text);
    ProgramRun run = RunZepSandbox(Arguments({}, file.Path()));
    EXPECT_EQ(1, run.exitCode) << run.err << run.out;
    EXPECT_THAT(run.out, HasSubstr(row.says));
  }
}

}  // namespace
