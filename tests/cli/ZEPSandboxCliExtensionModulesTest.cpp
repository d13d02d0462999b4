// Extension modules of the user's own: each module is checked as it loads,
// a fault is one line naming the module and the class with exit code 2;
// a registered class is made for the scenario, reached through the faces of
// the library class it derives from, and its records reach the report under
// the step that made the call.

#include "ZEPExtensionModules.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxCliTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using ::testing::StartsWith;

std::string Module(std::string const& name) {
  return std::string(ZEP_TEST_MODULES_DIR) + "/" + name + ".so";
}

std::vector<std::string> RegisteredNames(std::vector<ZEPSandbox::ExtensionClass> const& classes) {
  std::vector<std::string> names;
  for (ZEPSandbox::ExtensionClass const& known : classes) names.push_back(known.name);
  return names;
}

std::vector<std::string> WithModules(std::vector<std::string> const& modules) {
  std::vector<std::string> arguments;
  for (std::string const& module : modules) {
    arguments.push_back("--extensions");
    arguments.push_back(module);
  }
  return arguments;
}

char const kGaugeScenario[] = R"({
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"},
                                                {"name": "V_nature", "kind": "string"}]}],
  "objects": [{"name": "part", "lateType": "Part",
               "extensions": [{"class": "GaugeModelAttributes", "name": "gauge", "refusal": "E_FAIL"},
                              "RecordingProperties", "GaugeActions"]}],
  "values": {"three": {"integer": 3}, "steel": {"string": "steel"}},
  "steps": [
    {"call": "InitialSetValue", "object": "part", "attribute": "V_count", "value": "three"},
    {"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": -1},
    {"call": "SetNatureValue", "object": "part", "value": "steel"},
    {"call": "BeforeDeleteInContext", "object": "part", "context": 2},
    {"call": "BeforeDelete", "object": "part"}
  ]
})";

// A module that is missing, registers nothing, registers a name twice or a
// name taken by another module, the sandbox or the library, or names a
// base that is none of the library's classes stops the run before anything
// is made, with one line that names the module and the class.
TEST(ExtensionModules, EachFaultIsOneLineNamingModuleAndClass) {
  struct Case {
    char const* name;
    std::vector<std::string> modules;
    std::string line;  // the whole complaint, or its start when `whole` is false
    bool whole;
  };
  std::string const gauge = Module("ZEPGaugeModule");
  Case const cases[] = {
      {"missing",
       {Module("ZEPMissingModule")},
       "zep-sandbox: cannot load the extension module " + Module("ZEPMissingModule") + ": ",
       false},
      {"missing after a good one",
       {gauge, Module("ZEPMissingModule")},
       "zep-sandbox: cannot load the extension module " + Module("ZEPMissingModule") + ": ",
       false},
      {"no registration",
       {Module("ZEPEmptyModule")},
       "zep-sandbox: the extension module " + Module("ZEPEmptyModule") +
           " registers no extension class (each is named with ZEP_SANDBOX_EXTENSION)",
       true},
      {"a name twice in one module",
       {Module("ZEPTwiceModule")},
       "zep-sandbox: the extension module " + Module("ZEPTwiceModule") +
           " registers the class \"TwinProperties\" twice",
       true},
      {"a name of another module",
       {gauge, Module("ZEPGaugeRivalModule")},
       "zep-sandbox: the extension module " + Module("ZEPGaugeRivalModule") +
           " registers the class \"GaugeModelAttributes\", which the extension module " + gauge + " registers already",
       true},
      {"the other module's complaint when it comes first",
       {Module("ZEPGaugeRivalModule"), gauge},
       "zep-sandbox: the extension module " + gauge +
           " registers the class \"GaugeModelAttributes\", which the extension module " +
           Module("ZEPGaugeRivalModule") + " registers already",
       true},
      {"a name of the sandbox's",
       {Module("ZEPSandboxNameModule")},
       "zep-sandbox: the extension module " + Module("ZEPSandboxNameModule") +
           " registers the class \"RecordingModelAttributes\", which the sandbox's extension module " +
           ZEP_SANDBOX_EXTENSIONS_MODULE + " registers already",
       true},
      {"a name of the library's",
       {Module("ZEPLibraryNameModule")},
       "zep-sandbox: the extension module " + Module("ZEPLibraryNameModule") +
           " registers the class \"ZEPPrdInstanceExtensionAdapter\", which is the name of an adaptor library class",
       true},
      {"a base that is not the library's",
       {Module("ZEPUnknownBaseModule")},
       "zep-sandbox: the extension module " + Module("ZEPUnknownBaseModule") +
           " registers the class \"LengthModelAttributes\" on the base \"MeasuredModelAttributes\", which is none of "
           "the adaptor library's classes (ZEPEPsiModelAttributesPsiAdaptor2, "
           "ZEPPrdPsiPLMPropertiesForApplicationAdaptor, ZEPPrdInstanceExtensionAdapter, "
           "ZEPPrdPLMClientCoreInformSEOnActionAdaptor)",
       true},
      // A module built against version 2 loads beside version 1, where
      // nothing it does could work: refused before its registrations.
      {"a module that brings in the adaptor library of another major version",
       {Module("ZEPOtherMajorModule")},
       "zep-sandbox: the extension module " + Module("ZEPOtherMajorModule") +
           " brings libZEPPrdPccAdaptors.so.2 (version 2 of the package) into the process beside "
           "libZEPSandboxHost.so.1 and libZEPPrdPccAdaptors.so.1 (version 1, which this zep-sandbox runs); build it "
           "against version 1",
       true},
      {"a module that brings in the sandbox host of another major version, after a good one",
       {gauge, Module("ZEPOtherMajorHostModule")},
       "zep-sandbox: the extension module " + Module("ZEPOtherMajorHostModule") +
           " brings libZEPSandboxHost.so.2 (version 2 of the package) into the process beside "
           "libZEPSandboxHost.so.1 and libZEPPrdPccAdaptors.so.1 (version 1, which this zep-sandbox runs); build it "
           "against version 1",
       true},
      {"one module given twice",
       {gauge, gauge},
       "zep-sandbox: the extension module " + gauge + " is loaded already, as " + gauge,
       true},
  };
  ScenarioFile scenario("scenario.json", kGaugeScenario);
  for (Case const& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> arguments = WithModules(row.modules);
    arguments.push_back(scenario.Path());
    ProgramRun run = RunZepSandbox(arguments);
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out);
    ASSERT_FALSE(run.err.empty());
    EXPECT_EQ(1, std::count(run.err.begin(), run.err.end(), '\n')) << run.err;
    EXPECT_EQ('\n', run.err.back());
    if (row.whole) {
      EXPECT_EQ(row.line + "\n", run.err);
    } else {
      EXPECT_THAT(run.err, StartsWith(row.line));
    }
  }
}

// The user's classes beside the sandbox's on one object: each step reaches
// the extension whose base's face it calls, the library's dispatch calls
// the user's override through the virtual table, the scenario's refusal
// reaches the class that takes settings, a positive code comes back
// unaltered, and each record lands under the step that made it, in order.
TEST(ExtensionModules, UserClassesAreMadeReachedAndRecordedPerStep) {
  ScenarioFile scenario("scenario.json", kGaugeScenario);
  std::vector<std::string> arguments = WithModules({Module("ZEPGaugeModule")});
  arguments.push_back("--json");
  arguments.push_back(scenario.Path());
  ProgramRun run = RunZepSandbox(arguments);
  ASSERT_EQ(0, run.exitCode) << run.err;
  nlohmann::json report = ParseReport(run);
  ASSERT_TRUE(report.is_object());
  nlohmann::json const& steps = report["steps"];
  ASSERT_EQ(5u, steps.size());

  struct Step {
    char const* extension;
    char const* result;
    std::vector<std::string> calls;
  };
  Step const expected[] = {
      {"part/gauge", "0x00000000", {"part/gauge.SetIntegerSva(V_count, 3)"}},
      {"part/gauge", "0x80004005", {"part/gauge.SetIntegerSva(V_count, -1)"}},
      {"part/RecordingProperties",
       "0x00000000",
       {"part/RecordingProperties.SetNatureValue(steel)", "part/gauge.SetStringSva(V_nature, steel)"}},
      {"part/GaugeActions", "0x00000001", {"part/GaugeActions.BeforeDeleteInContext(2)"}},
      {"part/GaugeActions", "0x00000000", {}},
  };
  for (std::size_t index = 0; index < steps.size(); ++index) {
    SCOPED_TRACE("step " + std::to_string(index + 1));
    EXPECT_EQ(expected[index].extension, steps[index]["extension"]);
    EXPECT_EQ(expected[index].result, steps[index]["result"]["code"]);
    EXPECT_EQ(expected[index].calls, steps[index]["extensionCalls"].get<std::vector<std::string>>());
  }
  // The refused count wrote nothing over the dispatched one.
  nlohmann::json const& attributes = report["objects"][0]["attributes"];
  ASSERT_EQ(2u, attributes.size());
  EXPECT_EQ(3, attributes[0]["value"]);
  EXPECT_EQ("steel", attributes[1]["value"]);
}

// A module's misuse of the host fails the run whatever the scenario
// expects: a collection read outside its positions and a Release below zero
// are shown under the step that made them, or as outside the steps when an
// object's end made them, in both reports, and the exit code is 1; the same
// module's steps without misuse pass.
TEST(ExtensionModules, MisuseFailsTheRunAndShowsUnderItsStep) {
  std::string const actions = "OverReleasingActions";
  std::string const write =
      R"({"call": "SetIntegerMva", "object": "part", "attribute": "V_counts", "values": [1, 2, 3]})";
  std::string const check = R"({"call": "BeforeDeleteInContext", "object": "part", "context": 2})";
  std::string const harmless = R"({"call": "GetIntegerMva", "object": "part", "attribute": "V_counts"})";
  std::string const read = "read out of range: operator[](0) of a collection of 3 items";
  struct Case {
    char const* name;
    std::string actions;  // the object's action-notification extension
    std::vector<std::string> steps;
    int exitCode;
    std::vector<std::vector<std::string>> misuse;  // per step, each the start of what is shown
    std::vector<std::string> outside;              // outside the steps
  };
  Case const cases[] = {
      {"an off-by-one walk", actions, {harmless, write, harmless}, 1, {{}, {read}, {}}, {}},
      {"a Release below zero", actions, {check}, 1, {{"Release below zero: object@"}}, {}},
      {"no misuse", actions, {harmless}, 0, {{}}, {}},
      {"a read when an extension goes",
       "ReadingWhenGoneActions",
       {harmless},
       1,
       {{}},
       {"read out of range: operator[](1) of a collection of 0 items"}},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.name);
    std::string steps;
    for (std::string const& step : row.steps) steps += (steps.empty() ? "" : ", ") + step;
    std::string const model = R"(
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_counts", "kind": "integer", "multi": true}]}],
  "objects": [{"name": "part", "lateType": "Part", "extensions": ["OffByOneModelAttributes", ")" +
                              row.actions + R"("]}],)";
    ScenarioFile scenario("scenario.json", "{" + model + R"( "steps": [)" + steps + "]}");
    std::vector<std::string> arguments = WithModules({Module("ZEPOffByOneModule")});
    arguments.push_back(scenario.Path());
    ProgramRun text = RunZepSandbox(arguments);
    arguments.insert(arguments.begin(), "--json");
    ProgramRun json = RunZepSandbox(arguments);
    EXPECT_EQ(row.exitCode, text.exitCode) << text.err;
    ASSERT_EQ(row.exitCode, json.exitCode) << json.err;
    nlohmann::json report = ParseReport(json);
    ASSERT_EQ(row.misuse.size(), report["steps"].size());
    EXPECT_EQ(row.exitCode, report["exitCode"]);
    nlohmann::json all = nlohmann::json::array();
    for (std::size_t index = 0; index < row.misuse.size(); ++index) {
      std::vector<std::string> const shown = report["steps"][index]["misuse"].get<std::vector<std::string>>();
      ASSERT_EQ(row.misuse[index].size(), shown.size()) << report["steps"][index].dump();
      for (std::size_t entry = 0; entry < shown.size(); ++entry) {
        EXPECT_THAT(shown[entry], StartsWith(row.misuse[index][entry]));
        all.push_back({{"step", index + 1}, {"what", shown[entry]}});
        // The text run's object address differs from the JSON run's.
        std::string const expected = row.misuse[index][entry];
        EXPECT_THAT(text.out, ::testing::HasSubstr("\n  step " + std::to_string(index + 1) + ": " + expected));
        EXPECT_THAT(text.out, ::testing::HasSubstr("\n     misuse: " + expected));
      }
    }
    for (std::string const& misuse : row.outside) {
      all.push_back({{"step", nullptr}, {"what", misuse}});
      EXPECT_THAT(text.out, ::testing::HasSubstr("\n  outside the steps: " + misuse + "\n"));
    }
    EXPECT_EQ(all, report["misuse"]);
    EXPECT_EQ(row.exitCode != 0, text.out.find("Misuse of the host (fails the run)") != std::string::npos) << text.out;
  }
}

// Without --extensions the user's classes are unknown; the sandbox's own
// are there all the same.
TEST(ExtensionModules, UserClassesNeedTheirModule) {
  ScenarioFile scenario("scenario.json", kGaugeScenario);
  ProgramRun run = RunZepSandbox({scenario.Path()});
  EXPECT_EQ(2, run.exitCode);
  EXPECT_THAT(run.err, ::testing::HasSubstr("unknown extension class \"GaugeModelAttributes\""));
  EXPECT_THAT(run.err, ::testing::HasSubstr("the registered: RecordingModelAttributes, RefusingModelAttributes, "
                                            "RecordingProperties, RefusingActions)"));
}

// A module's registrations live as long as it is loaded: made by dlopen,
// withdrawn by dlclose, a refused module's conflict included, so that
// nothing of an unloaded module is left to be made.
TEST(ExtensionModules, UnloadingWithdrawsWhatEachModuleRegistered) {
  ASSERT_TRUE(ZEPSandbox::ExtensionClasses().empty());
  std::string error;
  {
    ZEPCli::ExtensionModules modules;
    ASSERT_TRUE(modules.Load(Module("ZEPGaugeModule"), "the extension module", error)) << error;
    EXPECT_EQ((std::vector<std::string>{"GaugeModelAttributes", "GaugeActions"}),
              RegisteredNames(ZEPSandbox::ExtensionClasses()));
    EXPECT_FALSE(modules.Load(Module("ZEPGaugeRivalModule"), "the extension module", error));
    EXPECT_EQ((std::vector<std::string>{"GaugeModelAttributes"}),
              RegisteredNames(ZEPSandbox::ExtensionClassConflicts()));

    modules.UnloadAll();
    EXPECT_TRUE(ZEPSandbox::ExtensionClasses().empty());
    EXPECT_TRUE(ZEPSandbox::ExtensionClassConflicts().empty());

    // Loaded again after the unload, the module registers afresh.
    ASSERT_TRUE(modules.Load(Module("ZEPGaugeModule"), "the extension module", error)) << error;
    EXPECT_EQ(2u, ZEPSandbox::ExtensionClasses().size());
  }
  EXPECT_TRUE(ZEPSandbox::ExtensionClasses().empty());
}

}  // namespace
