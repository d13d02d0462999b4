// What the exit code tells a script: 0 the scenario ran (its steps may have
// failed), 1 some of its expectations were not met, 2 the command line, the
// scenario or the library was unusable, or, when expectations are required,
// the scenario expects nothing, 3 a module threw out of a step or out of an
// object's making (before 1).

#include "ZEPSandboxCliTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// Two members of a JSON object without the braces around them, which Scenario adds. The text is
// two lines long, and the positions expected in the cases count on that.
char const kModel[] = R"("lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"}]}],
  "objects": [{"name": "part", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"]}])";

std::string Scenario(std::string const& rest) {
  return std::string("{\n  ") + kModel + ",\n  " + rest + "\n}\n";
}

// "values" as a chain of names as long as `length`: "v0" names "v1", and so
// on to the last, which holds 1.
std::string ChainOfNames(int length) {
  // The result is one member without a comma after it, so the caller can append ", \"steps\"" to
  // it. A length of 2 gives v0 naming v1, v1 naming v2, and v2 holding the integer: one entry more
  // than there are links.
  std::string values = "\"values\": {";
  for (int i = 0; i < length; ++i) values += "\"v" + std::to_string(i) + "\": \"v" + std::to_string(i + 1) + "\", ";
  return values + "\"v" + std::to_string(length) + "\": {\"integer\": 1}}";
}

// A part whose model attributes throw on a negative count, and one whose
// constructor throws, from the test module.
std::string ThrowingScenario(std::string const& objectClass, std::string const& rest) {
  return R"({"lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"}]}],
  "objects": [{"name": "part", "lateType": "Part", "extensions": [")" +
         objectClass + R"("]}], )" + rest + "}";
}

std::vector<std::string> const kThrowingModule = {"--extensions",
                                                  std::string(ZEP_TEST_MODULES_DIR) + "/ZEPThrowingModule.so"};

// Zero times gives an empty string. The limit case writes the first "t" itself and repeats it 4094
// times for 4095 in all. Each counts 1 + 4096, so with the list itself the sum is 1 + 4095 * 4097
// = 16777216.
std::string Repeated(std::string const& text, std::size_t times) {
  std::string repeated;
  for (std::size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

struct ExitCase {
  char const* name;
  std::string scenario;  // empty: no scenario file
  // Passed ahead of the scenario's path. A row without scenario text writes its whole command line
  // here, paths included.
  std::vector<std::string> options;
  int exitCode;
  // Must not be null, as it goes to std::string::find, and must not be empty, as an empty text is
  // found in any output.
  char const* shows;  // in the report, or in the complaint for exit code 2
};

TEST(CommandLineExitCode, TellsWhatHappened) {
  ExitCase const cases[] = {
      {"a failing step is a result",
       Scenario(R"("steps": [{"call": "SetIntegerSva", "object": "part", "attribute": "V_none", "value": 1}])"),
       {},
       0,
       "0x80070057 invalid argument"},
      {"a met expectation",
       Scenario(R"("steps": [{"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 4,
                 "expect": {"result": "S_OK"}}], "expect": {"attributes": {"part": {"V_count": 4}}})"),
       {},
       0,
       "2 checked, all met"},
      {"a value that names another is that value",
       Scenario(R"("values": {"count": "four", "four": {"integer": 4}},
  "steps": [{"call": "InitialSetValue", "object": "part", "attribute": "V_count", "value": "count",
             "expect": {"result": "S_OK"}}], "expect": {"attributes": {"part": {"V_count": 4}}})"),
       {},
       0,
       "2 checked, all met"},
      {"a step's result not met",
       Scenario(R"("steps": [{"call": "SetIntegerSva", "object": "part", "attribute": "V_none", "value": 1,
                 "expect": {"result": "S_OK"}}])"),
       {},
       1,
       "scenario.json:5:39: step 1 (SetIntegerSva): expected 0x00000000 success, got 0x80070057 invalid argument"},
      {"an attribute not met",
       Scenario(R"("steps": [], "expect": {"attributes": {"part": {"V_count": 4}}})"),
       {},
       1,
       "part V_count: expected 4, got null"},
      {"an unmet expectation in the JSON report",
       Scenario(R"("steps": [], "expect": {"events": [{"action": 8}]})"),
       {"--json"},
       1,
       "\"exitCode\": 1"},
      {"a long chain of names without a cycle, each the value it names",
       Scenario(ChainOfNames(20000) + R"(, "steps": [{"call": "InitialSetValue", "object": "part",
                 "attribute": "V_count", "value": "v0", "expect": {"result": "S_OK"}}],
                 "expect": {"attributes": {"part": {"V_count": 1}}})"),
       {},
       0,
       "2 checked, all met"},
      {"a chain of 256 named lists, as deep as lists may be",
       Scenario(ChainOfLists(256) + R"(, "steps": [{"call": "InitialSetValue", "object": "part",
                 "attribute": "V_count", "value": "a255"}])"),
       {},
       0,
       "part.InitialSetValue(\"V_count\", a255)"},
      // A text counts one item and one for each of its bytes, each time it
      // is held: 1 + 4095 * 4097 items are all the values may expand to.
      {"values that expand to the limit exactly",
       Scenario(R"("values": {"t": {"string": ")" + std::string(4096, 't') + R"("}, "l": {"list": ["t")" +
                Repeated(R"(, "t")", 4094) + "]}}, \"steps\": []"),
       {},
       0,
       "Steps"},
      // A scenario that expects nothing passes whatever its steps answer;
      // a test run asks for at least one expectation.
      {"a failing step of a scenario that expects nothing, when expectations are required",
       Scenario(R"("steps": [{"call": "SetIntegerSva", "object": "part", "attribute": "V_none", "value": 1}])"),
       {"--require-expectations"},
       2,
       "scenario.json: the scenario expects nothing (no \"expect\" of a step or of the scenario, no fault that must "
       "fire), so it would pass whatever its steps answer"},
      {"only an optional fault, when expectations are required",
       Scenario(R"("steps": [{"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 1,
                 "faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetInteger", "code": "E_FAIL", "optional": true}]}])"),
       {"--require-expectations"},
       2,
       "the scenario expects nothing"},
      {"a step's fault that must fire is an expectation",
       Scenario(R"("steps": [{"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 1,
                 "faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetInteger", "code": "E_FAIL"}]}])"),
       {"--require-expectations"},
       0,
       "1 checked, all met"},
      {"the scenario's fault that must fire is an expectation",
       Scenario(R"("faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetInteger", "code": "E_FAIL"}],
                 "steps": [{"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 1}])"),
       {"--require-expectations"},
       0,
       "1 checked, all met"},
      {"a step's result is an expectation",
       Scenario(R"("steps": [{"call": "SetIntegerSva", "object": "part", "attribute": "V_none", "value": 1,
                 "expect": {"result": "E_INVALIDARG"}}])"),
       {"--require-expectations"},
       0,
       "1 checked, all met"},
      {"the scenario's balance is an expectation",
       Scenario(R"("steps": [{"call": "SetIntegerSva", "object": "part", "attribute": "V_none", "value": 1}],
                 "expect": {"balanced": true})"),
       {"--require-expectations", "--json"},
       0,
       "\"checked\": 1"},
      {"a module that throws out of a step",
       ThrowingScenario("ThrowingModelAttributes", R"("steps": [{"call": "SetIntegerSva", "object": "part",
                 "attribute": "V_count", "value": -1}])"),
       kThrowingModule, 3, "step 1, part.SetIntegerSva(\"V_count\", -1): std::range_error: the count -1 is negative"},
      // The throw decides the code: it is what the run must be read for.
      {"a module that throws and an expectation not met",
       ThrowingScenario("ThrowingModelAttributes", R"("steps": [{"call": "SetIntegerSva", "object": "part",
                 "attribute": "V_count", "value": -1}], "expect": {"attributes": {"part": {"V_count": 5}}})"),
       kThrowingModule, 3, "part V_count: expected 5, got -1"},
      {"a module that throws, in the JSON report",
       ThrowingScenario("ThrowingModelAttributes", R"("steps": [{"call": "SetIntegerSva", "object": "part",
                 "attribute": "V_count", "value": -1}])"),
       [] {
         std::vector<std::string> options = kThrowingModule;
         options.push_back("--json");
         return options;
       }(),
       3, "\"exitCode\": 3"},
      // The objects made before the steps run: a throw while one is made is
      // no unusable scenario.
      {"a module whose constructor throws", ThrowingScenario("ThrowingWhenMadeModelAttributes", R"("steps": [])"),
       kThrowingModule, 3, "while the object \"part\" was made: std::runtime_error: no gauge fitted"},
      {"a module that does not throw",
       ThrowingScenario("ThrowingModelAttributes", R"("steps": [{"call": "SetIntegerSva", "object": "part",
                 "attribute": "V_count", "value": 1}])"),
       kThrowingModule, 0, "part.SetIntegerSva(\"V_count\", 1)  0x00000000 success"},
      {"help", "", {"--help"}, 0, "usage: zep-sandbox"},
      {"no scenario", "", {}, 2, "no scenario file given"},
      {"an unknown option", "", {"--verbose", "x.json"}, 2, "unknown option --verbose"},
      {"two scenarios", "", {"a.json", "b.json"}, 2, "one scenario at a time"},
      {"an option without its path", "", {"x.json", "--library"}, 2, "--library needs a path"},
      {"a library that does not load",
       Scenario(R"("steps": [])"),
       {"--library", "/nonexistent/lib.so"},
       2,
       "cannot load the adaptor library /nonexistent/lib.so"},
      {"a library of another major version of the package",
       Scenario(R"("steps": [])"),
       {"--library", std::string(ZEP_TEST_MODULES_DIR) + "/other-major-ZEPPrdPccAdaptors/libZEPPrdPccAdaptors.so.2"},
       2,
       "/libZEPPrdPccAdaptors.so.2 brings libZEPPrdPccAdaptors.so.2 (version 2 of the package) into the process "
       "beside libZEPSandboxHost.so.1 (version 1, which this zep-sandbox runs); give --library one of version 1\n"},
      {"a file that cannot be read",
       "",
       {"/nonexistent/scenario.json"},
       2,
       "zep-sandbox: /nonexistent/scenario.json: cannot be read"},
  };
  for (ExitCase const& row : cases) {
    SCOPED_TRACE(row.name);
    std::optional<ScenarioFile> file;
    std::vector<std::string> arguments = row.options;
    if (!row.scenario.empty()) {
      file.emplace("scenario.json", row.scenario);
      arguments.push_back(file->Path());
    }
    ProgramRun run = RunZepSandbox(arguments);
    EXPECT_EQ(row.exitCode, run.exitCode) << run.out << run.err;
    std::string const& shown = row.exitCode == 2 ? run.err : run.out;
    EXPECT_NE(std::string::npos, shown.find(row.shows)) << shown;
    if (row.exitCode == 2) {
      EXPECT_EQ("", run.out) << "a refused run prints no report";
    }
  }
}

}  // namespace
