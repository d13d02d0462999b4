// A module whose code throws or ends the process: each throw fails its step
// (or its object's making) with the module, the class, the object, the step
// and the exception named, and the run with exit code 3; the run goes on
// with the next step. A fatal signal ends the process by that signal, after
// a last line on stderr that names the step and the module, with the text
// report of every earlier step written out.

#include "ZEPSandboxCliTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>

#include <string>
#include <vector>

namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

std::string const kModule = std::string(ZEP_TEST_MODULES_DIR) + "/ZEPThrowingModule.so";
std::string const kOrigin = " (class ThrowingModelAttributes of the extension module " + kModule + ")";

std::string Scenario(std::string const& objects, std::string const& steps, std::string const& rest = "") {
  return R"({"lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"},
                            {"name": "V_real", "kind": "real"}]}],
  "values": {"minusTwo": {"integer": -2}},
  "objects": [)" +
         objects + R"(],
  "steps": [)" +
         steps + "]" + rest + "}";
}

char const kThrowing[] =
    R"({"name": "part", "lateType": "Part", "extensions": [{"class": "ThrowingModelAttributes", "name": "gauge"}]})";
char const kPlain[] = R"({"name": "plain", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"]})";

ProgramRun RunWithModule(std::string const& path, bool json) {
  std::vector<std::string> arguments = {"--extensions", kModule, path};
  if (json) arguments.insert(arguments.begin(), "--json");
  return RunZepSandbox(arguments);
}

struct ThrowCase {
  char const* name;
  char const* step;        // the second step, between two that answer
  char const* call;        // its call text
  char const* type;        // the exception's type
  nlohmann::json what;     // what(), null for no std::exception
  char const* text;        // as the reports show it
  nlohmann::json written;  // what V_count holds at the end
};

// Each throw fails its own step only: the steps before and after it answer
// as they would, and the run ends with exit code 3.
TEST(ModuleThrows, FailTheStepNamingModuleClassObjectStepAndException) {
  ThrowCase const cases[] = {
      {"a std::exception out of the called override",
       R"({"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": -3})",
       "part.SetIntegerSva(\"V_count\", -3)", "std::range_error", "the count -3 is negative",
       "std::range_error: the count -3 is negative", 4},
      {"42 out of the called override",
       R"({"call": "SetBooleanSva", "object": "part", "attribute": "V_count", "value": true})",
       "part.SetBooleanSva(\"V_count\", true)", "int", nullptr, "an exception that is not a std::exception (int)", 4},
      // The library's InitialSetValue calls the override on its way to the
      // typed setter, and the exception passes through the library's calls.
      {"a std::exception through the library's own call",
       R"({"call": "InitialSetValue", "object": "part", "attribute": "V_count", "value": "minusTwo"})",
       "part.InitialSetValue(\"V_count\", minusTwo)", "std::range_error", "the count -2 is negative",
       "std::range_error: the count -2 is negative", 4},
  };
  for (ThrowCase const& row : cases) {
    SCOPED_TRACE(row.name);
    ScenarioFile file("throws.json",
                      Scenario(kThrowing,
                               R"({"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 1,
                                 "expect": {"result": "S_OK"}}, )" +
                                   std::string(row.step) +
                                   R"(, {"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 4,
                                 "expect": {"result": "S_OK"}})",
                               R"(, "expect": {"balanced": true})"));
    ProgramRun const json = RunWithModule(file.Path(), true);
    EXPECT_EQ(3, json.exitCode) << json.err;
    nlohmann::json const report = ParseReport(json);
    ASSERT_TRUE(report.is_object());
    EXPECT_EQ(3, report["exitCode"]);
    nlohmann::json const exception = {{"extension", "part/gauge"},
                                      {"class", "ThrowingModelAttributes"},
                                      {"module", "the extension module " + kModule},
                                      {"type", row.type},
                                      {"what", row.what},
                                      {"text", row.text}};
    nlohmann::json entry = {{"step", 2}, {"object", "part"}};
    entry.update(exception);
    EXPECT_EQ(nlohmann::json::array({entry}), report["exceptions"]);
    nlohmann::json const& steps = report["steps"];
    ASSERT_EQ(3u, steps.size());
    EXPECT_EQ(nlohmann::json(), steps[1]["result"]) << "a step that threw answered no code";
    EXPECT_EQ(exception, steps[1]["exception"]);
    for (int index : {0, 2}) {
      EXPECT_EQ("0x00000000", steps[index]["result"]["code"]) << "step " << index + 1;
      EXPECT_EQ(nlohmann::json(), steps[index]["exception"]);
    }
    EXPECT_EQ(row.written, report["objects"][0]["attributes"][0]["value"]);
    // The throw passes no reference of its caller's on: the steps are balanced.
    EXPECT_EQ(nlohmann::json::array(), report["heldReferences"]);
    EXPECT_EQ(nlohmann::json::array(), report["expectations"]["failed"]);

    ProgramRun const text = RunWithModule(file.Path(), false);
    EXPECT_EQ(3, text.exitCode);
    std::string const thrown = std::string(row.text) + ", out of part/gauge" + kOrigin;
    EXPECT_THAT(text.out, HasSubstr("  2  " + std::string(row.call)));
    EXPECT_THAT(text.out, HasSubstr("\n     exception: " + thrown + "\n"));
    EXPECT_THAT(text.out, HasSubstr("\nExceptions thrown by modules (fail the run)\n  step 2, " +
                                    std::string(row.call) + ": " + thrown + "\n"));
    EXPECT_EQ("", text.err);
  }
}

// A step that expects a result of a call that threw is unmet, and says so;
// the throw's exit code comes before that of the unmet expectation.
TEST(ModuleThrows, AnExpectedResultIsUnmetAndTheThrowDecidesTheExitCode) {
  ScenarioFile file(
      "expects.json",
      Scenario(kThrowing, R"({"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": -1,
                               "expect": {"result": "S_OK"}})"));
  ProgramRun const json = RunWithModule(file.Path(), true);
  EXPECT_EQ(3, json.exitCode);
  nlohmann::json const report = ParseReport(json);
  EXPECT_EQ(
      nlohmann::json::array({nlohmann::json{
          {"line", 6},
          {"column", 53},
          {"message",
           "step 1 (SetIntegerSva) threw instead of answering a code: std::range_error: the count -1 is negative"}}}),
      report["expectations"]["failed"]);
}

// What a module throws is shown as every report shows texts: a key in it
// stands as the key's name.
TEST(ModuleThrows, ShowNoKeyInWhatTheyThrow) {
  ScenarioFile file(
      "key.json",
      Scenario(kThrowing, R"({"call": "SetStringSva", "object": "part", "attribute": "V_count", "value": "x"})"));
  for (bool json : {false, true}) {
    SCOPED_TRACE(json ? "json" : "text");
    ProgramRun const run = RunWithModule(file.Path(), json);
    EXPECT_EQ(3, run.exitCode);
    EXPECT_THAT(run.out, HasSubstr("std::runtime_error: refused for id=PrdModelerKey"));
    EXPECT_THAT(run.out, Not(HasSubstr("refused for id=key#")));
  }
}

// A constructor that throws leaves its object unmade: the steps that call
// it or pass it do not run (nor are their faults injected), every other
// step does, and the run ends with exit code 3.
TEST(ModuleThrows, AConstructorsThrowLeavesItsObjectUnmadeAndItsStepsNotRun) {
  ScenarioFile file(
      "made.json",
      Scenario(
          std::string(kPlain) +
              R"(, {"name": "part", "lateType": "Part", "extensions": ["ThrowingWhenMadeModelAttributes",
                 "ZEPPrdPLMClientCoreInformSEOnActionAdaptor"]},
                 {"name": "actions", "lateType": "Part", "extensions": ["ZEPPrdPLMClientCoreInformSEOnActionAdaptor"]})",
          R"({"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 1, "expect": {"result": "S_OK"},
                   "faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetInteger", "code": "E_FAIL"}]},
                  {"call": "SetIntegerSva", "object": "plain", "attribute": "V_count", "value": 2, "expect": {"result": "S_OK"}},
                  {"call": "AfterDuplicate", "object": "actions", "original": "part"})",
          R"(, "expect": {"attributes": {"plain": {"V_count": 2}}})"));
  ProgramRun const json = RunWithModule(file.Path(), true);
  EXPECT_EQ(3, json.exitCode) << json.err;
  EXPECT_EQ("", json.err);
  nlohmann::json const report = ParseReport(json);
  ASSERT_TRUE(report.is_object());
  EXPECT_EQ(nlohmann::json::array({nlohmann::json{{"step", nullptr},
                                                  {"object", "part"},
                                                  {"extension", "part/ThrowingWhenMadeModelAttributes"},
                                                  {"class", "ThrowingWhenMadeModelAttributes"},
                                                  {"module", "the extension module " + kModule},
                                                  {"type", "std::runtime_error"},
                                                  {"what", "no gauge fitted"},
                                                  {"text", "std::runtime_error: no gauge fitted"}}}),
            report["exceptions"]);
  nlohmann::json const& steps = report["steps"];
  ASSERT_EQ(3u, steps.size());
  EXPECT_EQ("part", steps[0]["notRunFor"]);
  EXPECT_EQ(nlohmann::json(), steps[0]["result"]);
  EXPECT_EQ(nullptr, steps[1]["notRunFor"]);
  EXPECT_EQ("0x00000000", steps[1]["result"]["code"]) << "the skipped step's fault is not injected";
  EXPECT_EQ("part", steps[2]["notRunFor"]) << "a step that passes the object needs it too";
  std::vector<std::string> objects;
  for (nlohmann::json const& object : report["objects"]) objects.push_back(object["name"]);
  EXPECT_EQ((std::vector<std::string>{"plain", "actions"}), objects);
  std::vector<std::string> failed;
  for (nlohmann::json const& failure : report["expectations"]["failed"]) failed.push_back(failure["message"]);
  EXPECT_THAT(failed,
              ::testing::UnorderedElementsAre("step 1 (SetIntegerSva) did not run: the object \"part\" was not made",
                                              HasSubstr("never fired")));

  ProgramRun const text = RunWithModule(file.Path(), false);
  EXPECT_EQ(3, text.exitCode);
  EXPECT_THAT(text.out, HasSubstr("\n     not run: the object \"part\" was not made\n"));
  EXPECT_THAT(text.out, HasSubstr("\n  while the object \"part\" was made: std::runtime_error: no gauge fitted, out of "
                                  "part/ThrowingWhenMadeModelAttributes (class ThrowingWhenMadeModelAttributes of the "
                                  "extension module " +
                                  kModule + "); the steps that need it did not run: 1, 3\n"));
}

struct FatalCase {
  char const* name;
  std::string objects;
  std::string secondStep;  // after a step on "plain" that answers
  int signal;
  std::string running;  // what the last line on stderr says ran
};

// A module that ends the process: the process ends by that signal, its last
// line on stderr names what ran and whose code it was, and the text report
// of the steps before is out.
TEST(ModuleEndsTheProcess, ByItsSignalWithALastLineAndTheEarlierStepsReported) {
  std::string const onGauge = ", on part/gauge" + kOrigin;
  auto setReal = [](char const* value) {
    return std::string(R"({"call": "SetDoubleSva", "object": "part", "attribute": "V_real", "value": )") + value + "}";
  };
  std::string const objects = std::string(kPlain) + ", " + kThrowing;
  FatalCase const cases[] = {
      {"abort()", objects, setReal("-1"), SIGABRT,
       "SIGABRT (abort) in step 2, part.SetDoubleSva(\"V_real\", -1)" + onGauge},
      {"a null write", objects, setReal("0"), SIGSEGV,
       "SIGSEGV (segmentation fault) in step 2, part.SetDoubleSva(\"V_real\", 0)" + onGauge},
      {"SIGBUS", objects, setReal(std::to_string(SIGBUS).c_str()), SIGBUS,
       "SIGBUS (bus error) in step 2, part.SetDoubleSva(\"V_real\", " + std::to_string(SIGBUS) + ")" + onGauge},
      {"SIGFPE", objects, setReal(std::to_string(SIGFPE).c_str()), SIGFPE,
       "SIGFPE (arithmetic fault) in step 2, part.SetDoubleSva(\"V_real\", " + std::to_string(SIGFPE) + ")" + onGauge},
      {"SIGILL", objects, setReal(std::to_string(SIGILL).c_str()), SIGILL,
       "SIGILL (illegal instruction) in step 2, part.SetDoubleSva(\"V_real\", " + std::to_string(SIGILL) + ")" +
           onGauge},
  };
  for (FatalCase const& row : cases) {
    SCOPED_TRACE(row.name);
    ScenarioFile file(
        "fatal.json",
        Scenario(row.objects, R"({"call": "SetIntegerSva", "object": "plain", "attribute": "V_count", "value": 5}, )" +
                                  row.secondStep));
    ProgramRun const run = RunWithModule(file.Path(), false);
    EXPECT_EQ(row.signal, run.signal) << run.out << run.err;
    EXPECT_EQ("zep-sandbox: " + row.running + "; the process ends by that signal\n", run.err);
    EXPECT_THAT(run.out, HasSubstr("\n  1  plain.SetIntegerSva(\"V_count\", 5)  0x00000000 success"));
    EXPECT_THAT(run.out, EndsWith("\n")) << "each step's lines are written whole";
    EXPECT_THAT(run.out, Not(HasSubstr("part.SetDoubleSva"))) << "the step that ended the process has no line";
  }
}

// A constructor that ends the process is named with the object it makes.
TEST(ModuleEndsTheProcess, WhileAnObjectIsMadeNamesTheObject) {
  ScenarioFile file("made.json", Scenario(R"({"name": "part", "lateType": "Part", "extensions":
                                              [{"class": "ThrowingWhenMadeModelAttributes", "name": "gauge", "refusal": "0x80004004"}]})",
                                          ""));
  ProgramRun const run = RunWithModule(file.Path(), false);
  EXPECT_EQ(SIGABRT, run.signal);
  EXPECT_EQ(
      "zep-sandbox: SIGABRT (abort) while the object \"part\" was made, in part/gauge (class "
      "ThrowingWhenMadeModelAttributes of the extension module " +
          kModule + "); the process ends by that signal\n",
      run.err);
  EXPECT_EQ("", run.out) << "the report starts once the objects are made";
}

}  // namespace
