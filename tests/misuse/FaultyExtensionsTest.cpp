// The faulty extension classes of ZEPFaultyExtensions.h, each run as a
// module developer runs it: in a test of the GoogleTest kit, whose fixture's
// report is read back, and in a scenario run by zep-sandbox with the
// extension module, with and without "balanced". Each must fail with its
// fault named, whatever the test or the scenario expects besides; the one
// that only records in its constructor must be checkable by a stable name.

#include "ZEPFaultyExtensions.h"
#include "ZEPKitFailures.h"
#include "ZEPSandboxCliTestSupport.h"
#include "ZEPSandboxTest.h"

#include "ZEPIPsiModelAttributes.h"
#include "ZEPVar.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <signal.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using ZEPKitFailures::FixtureRun;
using ZEPKitFailures::MessagesOf;

using ::testing::HasSubstr;
using ZEPSandboxTesting::IsExtensionCall;

constexpr char kComponentHolds[] = " (released once too often: the reference left is its component's)";
constexpr char kDestroyed[] = " (released after it was destroyed)";

// A part with one model-attributes extension of the class, as a kit test of
// the class makes it.
template <class Extension>
ZEPBaseUnknown_var MakePart(std::string const& name) {
  ZEPSandbox::DefineLateType("Part", {{"V_count", ZEPSandbox::AttributeKind::Integer, false}});
  return ZEPSandbox::CreateComponent("Part", {ZEPSandbox::MakeExtension<Extension, ZEPIPsiModelAttributes>(name)});
}

// In the kit: a test's body run in the fixture; it answers what each failure
// the fixture or the body reports must hold, in order.
TEST(FaultyExtensionsInTheKit, EachFailsTheTestNamingItsFault) {
  struct Case {
    char const* name;
    std::function<std::vector<std::string>()> body;
  };
  Case const cases[] = {
      {"an entity released once too often",
       [] {
         ZEPBaseUnknown_var part = MakePart<ZEPOverReleasingModelAttributes>("OverReleasing");
         ZEPIPsiModelAttributes_var attributes = part;
         EXPECT_HR(S_OK, attributes->SetIntegerSva("V_count", 3));
         return std::vector<std::string>{ZEPSandbox::LabelOf(part) + "/ZEPIPLMClientCoreSpecializedEntity" +
                                         kComponentHolds};
       }},
      {"the value handed in released",
       [] {
         ZEPBaseUnknown_var part = MakePart<ZEPValueReleasingModelAttributes>("ValueReleasing");
         ZEPIPsiModelAttributes_var attributes = part;
         ZEPIValue_var three = ZEPSandbox::MakeInteger(3);
         std::string const label = ZEPSandbox::LabelOf(three);
         EXPECT_HR(S_OK, attributes->InitialSetValue("V_count", three));
         // The test's own handle goes last, on a value already destroyed.
         return std::vector<std::string>{label + kDestroyed};
       }},
      {"a reference kept on the parameter dictionary",
       [] {
         ZEPBaseUnknown_var part = MakePart<ZEPDictionaryKeepingModelAttributes>("DictionaryKeeping");
         ZEPIPsiModelAttributes_var attributes = part;
         EXPECT_HR(S_OK, attributes->InitialSetValue("V_count", ZEPSandbox::MakeInteger(3)));
         return std::vector<std::string>{"references not given back: ParmDictionary 1"};
       }},
      {"a call recorded in the constructor",
       [] {
         ZEPBaseUnknown_var part = MakePart<ZEPRecordingWhenMadeModelAttributes>("recorder");
         EXPECT_THAT(ZEPSandbox::ExtensionCalls(),
                     ::testing::ElementsAre(IsExtensionCall(ZEPSandbox::LabelOf(part) + "/recorder", "made")));
         return std::vector<std::string>{};
       }},
      {"a registration that makes another class than its base",
       [] {
         ZEPSandbox::DefineLateType("Part", {});
         ZEPSandbox::ExtensionClass const registration = ZEPMisregisteredModelAttributes();
         // As zep-sandbox makes a registered class: its base's faces, its base.
         ZEPSandbox::ExtensionSpec const recipe{
             "misregistered",
             [registration] { return registration.create(ZEPSandbox::ExtensionSettings()); },
             {ZEPSandbox::ExtensionInterface{
                 &IID_ZEPIPsiModelAttributes,
                 &ZEPSandbox::CastExtensionTo<ZEPEPsiModelAttributesPsiAdaptor2, ZEPIPsiModelAttributes>}},
             registration.base};
         std::string refusal;
         ZEPBaseUnknown_var part =
             ZEPSandbox::CreateComponent("Part", {recipe}, ZEPSandbox::ComponentOptions(), refusal);
         EXPECT_TRUE(part == nullptr);
         EXPECT_EQ(
             "the extension \"misregistered\" is made as a ZEPPrdPsiPLMPropertiesForApplicationAdaptor, which is not a "
             "ZEPEPsiModelAttributesPsiAdaptor2 (its base)",
             refusal);
         return std::vector<std::string>{};
       }},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> expected;
    std::vector<std::string> const failures = MessagesOf([&] {
      FixtureRun run;
      expected = row.body();
    });
    std::vector<::testing::Matcher<std::string const&>> holding;
    for (std::string const& text : expected) holding.push_back(HasSubstr(text));
    EXPECT_THAT(failures, ::testing::ElementsAreArray(holding));
  }
  ZEPSandbox::Reset();
}

// A module's reading of the misuse records drains only its own view of
// them: the fixture still fails the test on a Release refused before it.
TEST(FaultyExtensionsInTheKit, AModulesDrainHidesNoMisuseFromTheFixture) {
  void* module = dlopen(ZEP_FAULTY_EXTENSIONS_MODULE, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, module) << dlerror();
  std::optional<ZEPSandbox::ExtensionClass> const drainer =
      ZEPSandbox::FindExtensionClass("ZEPMisuseDrainingModelAttributes");
  ASSERT_TRUE(drainer.has_value());
  std::string expected;
  std::vector<std::string> const failures = MessagesOf([&] {
    FixtureRun run;
    ZEPBaseUnknown_var over = MakePart<ZEPOverReleasingModelAttributes>("OverReleasing");
    ZEPIPsiModelAttributes_var overAttributes = over;
    EXPECT_HR(S_OK, overAttributes->SetIntegerSva("V_count", 3));
    expected = ZEPSandbox::LabelOf(over) + "/ZEPIPLMClientCoreSpecializedEntity" + kComponentHolds;
    // Made by the module's own code, as zep-sandbox makes a registered class.
    ZEPSandbox::ExtensionSpec const recipe{
        "Draining",
        [create = drainer->create] { return create(ZEPSandbox::ExtensionSettings()); },
        {ZEPSandbox::ExtensionInterface{
            &IID_ZEPIPsiModelAttributes,
            &ZEPSandbox::CastExtensionTo<ZEPEPsiModelAttributesPsiAdaptor2, ZEPIPsiModelAttributes>}},
        drainer->base};
    ZEPBaseUnknown_var draining = ZEPSandbox::CreateComponent("Part", {recipe});
    ZEPIPsiModelAttributes_var drainingAttributes = draining;
    ASSERT_TRUE(drainingAttributes != nullptr);
    EXPECT_HR(S_OK, drainingAttributes->SetIntegerSva("V_count", 4));
    // Its first reading: every record of the process so far, this one too.
    EXPECT_LE(1u, ZEPSandbox::FindExtensionAs<ZEPMisuseDrainingModelAttributes>(draining, "Draining")->drained)
        << "the module read the record for itself";
  });
  EXPECT_THAT(failures, ::testing::ElementsAre(HasSubstr(expected)));
  ZEPSandbox::Reset();
  dlclose(module);
}

// In the kit, a throwing class's exception leaves the test body: GoogleTest
// fails the test with the exception's text, and the fixture, which still
// tears down, finds nothing left behind by the throw.
TEST(FaultyExtensionsInTheKit, ThrowingOnesFailTheTestWithTheExceptionsText) {
  struct Case {
    char const* test;
    char const* message;
  };
  Case const cases[] = {
      {"WhenMade", "C++ exception with description \"no gauge fitted\" thrown in the test body."},
      {"InTheCalledOverride", "C++ exception with description \"the count 3 is refused\" thrown in the test body."},
      {"FortyTwoInTheCalledOverride", "Unknown C++ exception thrown in the test body."},
      // The library lets the exception through its own calls holding nothing.
      {"ThroughTheLibrary", "C++ exception with description \"the count 3 is refused\" thrown in the test body."},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.test);
    ProgramRun const run =
        RunProgram(ZEP_THROWING_KIT_TESTS, {std::string("--gtest_filter=ThrowingExtension.") + row.test});
    EXPECT_EQ(1, run.exitCode) << run.out << run.err;
    EXPECT_THAT(run.out, HasSubstr(std::string("Failure\n") + row.message + "\n")) << run.out;
    std::string::size_type failures = 0;
    for (std::string::size_type at = run.out.find("Failure\n"); at != std::string::npos;
         at = run.out.find("Failure\n", at + 1)) {
      ++failures;
    }
    EXPECT_EQ(1u, failures) << "the exception alone fails the test:\n" << run.out;
    EXPECT_THAT(run.out, HasSubstr("[  FAILED  ] ThrowingExtension." + std::string(row.test)));
  }
}

// The parameter dictionary's references by holder, as LiveObjects lists
// them: the callers' and the loaded library's (none before it is made).
std::pair<long, long> DictionaryReferences() {
  std::pair<long, long> references{0, 0};
  for (ZEPSandbox::HeldReference const& held : ZEPSandbox::LiveObjects()) {
    if (held.object != "ParmDictionary") continue;
    bool const library = held.holder == ZEPSandbox::HeldReference::Holder::LoadedLibrary;
    (library ? references.second : references.first) = held.references;
  }
  return references;
}

// The library's own handles on the parameter dictionary, one per dispatch
// that has run, are named as the loaded library's and blamed on no test.
TEST(FaultyExtensionsInTheKit, TheLibrarysOwnDictionaryHandlesAreNamedNotBlamed) {
  long const callers = DictionaryReferences().first;
  std::vector<std::string> const failures = MessagesOf([] {
    FixtureRun run;
    ZEPBaseUnknown_var part = MakePart<ZEPEPsiModelAttributesPsiAdaptor2>("Attributes");
    ZEPIPsiModelAttributes_var attributes = part;
    EXPECT_HR(S_OK, attributes->InitialSetValue("V_count", ZEPSandbox::MakeInteger(3)));
    EXPECT_HR(E_INVALIDARG, attributes->InitialSetValue("V_count", ZEPSandbox::MakeList({ZEPSandbox::MakeInteger(3)})));
  });
  EXPECT_THAT(failures, ::testing::IsEmpty());
  EXPECT_EQ(std::make_pair(callers, 2L), DictionaryReferences());
}

// ---------------------------------------------------------------- zep-sandbox

std::string ScenarioText(std::string const& name) {
  std::ifstream file(std::string(ZEP_MISUSE_SCENARIOS_DIR) + "/" + name, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// What a run of a row's scenario must show. A misuse is the start of its
// text, under the first step or outside the steps.
struct Shown {
  int exitCode;
  std::vector<std::string> stepMisuse;
  std::vector<std::string> outsideMisuse;
  std::vector<std::string> failures;  // what the unmet expectations say; for exit 2, the refusal
  std::vector<std::string> held;      // "object references", as the report lists them
  // What modules threw, as the text report's section lists each: "step 1,
  // <call>: <exception>, out of <extension> (class <class> of the extension
  // module <path>)", or "while the object ... was made: ...".
  std::vector<std::string> thrown{};
};

struct ScenarioCase {
  char const* scenario;
  Shown plain;
  Shown balanced;  // with "balanced": true
};

ProgramRun RunScenario(std::string const& scenarioPath, bool json) {
  std::vector<std::string> arguments = {"--extensions", ZEP_FAULTY_EXTENSIONS_MODULE};
  if (json) arguments.insert(arguments.begin(), "--json");
  arguments.push_back(scenarioPath);
  return RunZepSandbox(arguments);
}

void CheckRun(std::string const& scenarioPath, Shown const& shown) {
  ProgramRun const text = RunScenario(scenarioPath, false);
  ProgramRun const json = RunScenario(scenarioPath, true);
  EXPECT_EQ(shown.exitCode, text.exitCode) << text.out << text.err;
  ASSERT_EQ(shown.exitCode, json.exitCode) << json.out << json.err;
  if (shown.exitCode == 2) {
    // Unusable: one line on stderr says why, and nothing ran.
    EXPECT_EQ("", json.out);
    EXPECT_THAT(json.err, ::testing::StartsWith("zep-sandbox: "));
    EXPECT_EQ(1, std::count(json.err.begin(), json.err.end(), '\n')) << json.err;
    for (std::string const& why : shown.failures) EXPECT_THAT(json.err, HasSubstr(why));
    return;
  }
  nlohmann::json const report = ParseReport(json);
  nlohmann::json expectedMisuse = nlohmann::json::array();
  std::vector<std::string> misuse;
  for (nlohmann::json const& entry : report["misuse"]) {
    misuse.push_back((entry["step"].is_null() ? "outside: " : "step " + entry["step"].dump() + ": ") +
                     entry["what"].get<std::string>());
  }
  std::vector<::testing::Matcher<std::string const&>> wanted;
  for (std::string const& what : shown.stepMisuse) {
    wanted.push_back(::testing::AllOf(::testing::StartsWith("step 1: "), HasSubstr(what)));
    EXPECT_THAT(text.out, HasSubstr(what));
  }
  for (std::string const& what : shown.outsideMisuse) {
    wanted.push_back(::testing::AllOf(::testing::StartsWith("outside: "), HasSubstr(what)));
    EXPECT_THAT(text.out, HasSubstr(what));
  }
  EXPECT_THAT(misuse, ::testing::ElementsAreArray(wanted)) << report.dump(2);
  std::vector<std::string> failures;
  for (nlohmann::json const& failure : report["expectations"]["failed"]) failures.push_back(failure["message"]);
  std::vector<::testing::Matcher<std::string const&>> said;
  for (std::string const& message : shown.failures) said.push_back(HasSubstr(message));
  EXPECT_THAT(failures, ::testing::ElementsAreArray(said));
  std::vector<std::string> held;
  for (nlohmann::json const& reference : report["heldReferences"]) {
    held.push_back(reference["object"].get<std::string>() + " " + reference["references"].dump());
  }
  EXPECT_EQ(shown.held, held);
  std::vector<std::string> thrown;
  for (nlohmann::json const& entry : report["exceptions"]) {
    std::string const where = entry["step"].is_null()
                                  ? "while the object \"" + entry["object"].get<std::string>() + "\" was made: "
                                  : "step " + entry["step"].dump() + ", " +
                                        report["steps"][entry["step"].get<int>() - 1]["text"].get<std::string>() + ": ";
    thrown.push_back(where + entry["text"].get<std::string>() + ", out of " + entry["extension"].get<std::string>() +
                     " (class " + entry["class"].get<std::string>() + " of " + entry["module"].get<std::string>() +
                     ")");
    EXPECT_THAT(text.out, HasSubstr("\n  " + thrown.back())) << "the text report's section names it alike";
  }
  EXPECT_EQ(shown.thrown, thrown);
}

// "... out of part/<class> (class <class> of the extension module <path>)"
std::string OutOf(std::string const& className) {
  return ", out of part/" + className + " (class " + className + " of the extension module " +
         ZEP_FAULTY_EXTENSIONS_MODULE + ")";
}

// In zep-sandbox: each row's scenario, as written and with "balanced": true
// added; a misuse fails the run whatever the scenario expects, and only the
// kept reference waits for "balanced" to fail it.
TEST(FaultyExtensionsInScenarios, EachFailsTheRunNamingItsFault) {
  char const kMisregistered[] =
      "is made as a ZEPPrdPsiPLMPropertiesForApplicationAdaptor, which is not a ZEPEPsiModelAttributesPsiAdaptor2";
  std::string const entity = "part/ZEPIPLMClientCoreSpecializedEntity" + std::string(kComponentHolds);
  std::string const value = "three" + std::string(kDestroyed);
  std::string const notRun = "step 1 (SetIntegerSva) did not run: the object \"part\" was not made";
  std::string const madeThrow = "while the object \"part\" was made: std::runtime_error: no gauge fitted" +
                                OutOf("ZEPThrowingWhenMadeModelAttributes");
  std::string const threwInstead =
      "step 1 (SetIntegerSva) threw instead of answering a code: std::runtime_error: the count 3 is refused";
  std::string const stepThrow =
      "step 1, part.SetIntegerSva(\"V_count\", 3): std::runtime_error: the count 3 is refused" +
      OutOf("ZEPThrowingModelAttributes");
  std::string const intThrow =
      "step 1, part.SetIntegerSva(\"V_count\", 3): an exception that is not a std::exception (int)" +
      OutOf("ZEPThrowingIntModelAttributes");
  std::string const libraryThrow =
      "step 1, part.InitialSetValue(\"V_count\", three): std::runtime_error: the count 3 is refused" +
      OutOf("ZEPThrowingModelAttributes");
  ScenarioCase const cases[] = {
      {"over-release.json", {1, {entity}, {}, {}, {}}, {1, {entity}, {}, {}, {}}},
      // The value gave back its reference on its type as it was destroyed.
      {"released-value.json",
       {1, {}, {value}, {}, {"Type:Integer -1", "three -1"}},
       {1,
        {},
        {value},
        {"the steps left references held: [\"Type:Integer -1\", \"three -1\"]"},
        {"Type:Integer -1", "three -1"}}},
      {"kept-dictionary.json",
       {0, {}, {}, {}, {"ParmDictionary 1"}},
       {1, {}, {}, {"the steps left references held: [\"ParmDictionary 1\"]"}, {"ParmDictionary 1"}}},
      {"recorded-when-made.json", {0, {}, {}, {}, {}}, {0, {}, {}, {}, {}}},
      // Refused before anything runs, with the reason on its one line.
      {"misregistered.json", {2, {}, {}, {kMisregistered}, {}}, {2, {}, {}, {kMisregistered}, {}}},
      // A throw fails the run with code 3, whatever else it expects. The
      // object whose constructor threw is not made; the step on it does not
      // run.
      {"thrown-when-made.json", {3, {}, {}, {notRun}, {}, {madeThrow}}, {3, {}, {}, {notRun}, {}, {madeThrow}}},
      {"thrown.json", {3, {}, {}, {threwInstead}, {}, {stepThrow}}, {3, {}, {}, {threwInstead}, {}, {stepThrow}}},
      {"thrown-int.json", {3, {}, {}, {}, {}, {intThrow}}, {3, {}, {}, {}, {}, {intThrow}}},
      // The library lets the exception through its own calls holding
      // nothing: a reference it kept would be held here, and fail "balanced".
      {"thrown-through-library.json", {3, {}, {}, {}, {}, {libraryThrow}}, {3, {}, {}, {}, {}, {libraryThrow}}},
  };
  for (ScenarioCase const& row : cases) {
    SCOPED_TRACE(row.scenario);
    nlohmann::json scenario = nlohmann::json::parse(ScenarioText(row.scenario));
    ASSERT_FALSE(scenario.contains("expect") && scenario["expect"].contains("balanced"));
    {
      SCOPED_TRACE("as written");
      ScenarioFile file(row.scenario, scenario.dump(2));
      CheckRun(file.Path(), row.plain);
    }
    {
      SCOPED_TRACE("with \"balanced\": true");
      scenario["expect"]["balanced"] = true;
      ScenarioFile file(row.scenario, scenario.dump(2));
      CheckRun(file.Path(), row.balanced);
    }
  }
}

// A module's control calls inside a step: each is refused (the binding, the
// objects, the writes and the records stay as they were) and recorded with
// its step, which fails the run whatever the scenario expects; the misuse
// of the step before is still reported.
TEST(FaultyExtensionsInScenarios, ControlCallsInAStepAreRefusedAndFailTheRun) {
  std::string const refused = "control call refused while a step runs: ";
  std::string const from = std::string(" from ") + ZEP_FAULTY_EXTENSIONS_MODULE;
  std::vector<std::string> const expected = {
      "step 1: refused Release: over/ZEPIPLMClientCoreSpecializedEntity" + std::string(kComponentHolds),
      "step 2: " + refused + "ZEPSandbox::ModelerKey(\"PRODUCT\", TakeOver)" + from,
      "step 2: " + refused + "ZEPSandbox::InjectFault()" + from,
      "step 2: " + refused + "ZEPSandbox::Reset()" + from,
      "step 2: " + refused + "ZEPSandbox::ReleaseFaults()" + from,
  };
  nlohmann::json scenario = nlohmann::json::parse(ScenarioText("control-calls.json"));
  for (bool const balanced : {false, true}) {
    SCOPED_TRACE(balanced ? "with \"balanced\": true" : "as written");
    if (balanced) scenario["expect"]["balanced"] = true;
    ScenarioFile file("control-calls.json", scenario.dump(2));
    ProgramRun const text = RunScenario(file.Path(), false);
    ProgramRun const json = RunScenario(file.Path(), true);
    EXPECT_EQ(1, text.exitCode) << text.out << text.err;
    ASSERT_EQ(1, json.exitCode) << json.out << json.err;
    nlohmann::json const report = ParseReport(json);
    std::vector<std::string> misuse;
    for (nlohmann::json const& entry : report["misuse"]) {
      misuse.push_back("step " + entry["step"].dump() + ": " + entry["what"].get<std::string>());
    }
    EXPECT_EQ(expected, misuse);
    for (std::string const& line : expected) EXPECT_THAT(text.out, HasSubstr("\n  " + line + "\n"));
    EXPECT_THAT(report["expectations"]["failed"], ::testing::IsEmpty()) << report.dump(2);
    EXPECT_THAT(text.out, HasSubstr("rogue/ZEPControlCallingModelAttributes.took over PRODUCT: no key"));
    EXPECT_THAT(text.out,
                HasSubstr("rogue/ZEPControlCallingModelAttributes.injected a fault: 0x80070005 access denied"));
  }
}

// A class that ends the process, through zep-sandbox only: the process ends
// by the signal, its last line on stderr names the step and the module, and
// the report of the step before is out.
TEST(FaultyExtensionsInScenarios, FatalOnesEndTheProcessNamingTheStepAndTheModule) {
  struct Case {
    char const* scenario;
    int signal;
    std::string line;
  };
  auto last = [](char const* signal, char const* className) {
    return std::string("zep-sandbox: ") + signal + " in step 2, part.SetIntegerSva(\"V_count\", 3), on part/" +
           className + " (class " + className + " of the extension module " + ZEP_FAULTY_EXTENSIONS_MODULE +
           "); the process ends by that signal\n";
  };
  Case const cases[] = {
      {"aborting.json", SIGABRT, last("SIGABRT (abort)", "ZEPAbortingModelAttributes")},
      {"null-write.json", SIGSEGV, last("SIGSEGV (segmentation fault)", "ZEPNullWritingModelAttributes")},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.scenario);
    ProgramRun const run = RunScenario(std::string(ZEP_MISUSE_SCENARIOS_DIR) + "/" + row.scenario, false);
    EXPECT_EQ(row.signal, run.signal) << run.out << run.err;
    EXPECT_EQ(row.line, run.err);
    EXPECT_THAT(run.out, HasSubstr("\n  1  plain.SetIntegerSva(\"V_count\", 2)  0x00000000 success\n"));
    EXPECT_THAT(run.out, ::testing::Not(HasSubstr("part.SetIntegerSva"))) << "the last step has no line";
  }
}

}  // namespace
