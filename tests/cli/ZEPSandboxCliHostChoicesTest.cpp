// A scenario's host choices and broken promises: read as written, refused
// with file, line and column when unknown or ill-typed, and in force for the
// run that asks for them only.

#include "ZEPSandbox.h"
#include "ZEPSandboxCli.h"
#include "ZEPSandboxCliTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

struct BadMember {
  char const* name;
  char const* text;
  int line;
  int column;
  char const* says;
};

BadMember const kBadMembers[] = {
    {"unknown host choice", R"({"host": {"replaceSubstring": "first"}})", 1, 11,
     "unknown field \"replaceSubstring\" in \"host\""},
    {"host that is no object", R"({"host": "first"})", 1, 10, "\"host\" must be an object"},
    {"unknown replacement", R"({"host": {"replaceSubString": "last"}})", 1, 31,
     "\"replaceSubString\" is \"every\" or \"first\", not \"last\""},
    {"replacement that is no text", R"({"host": {"replaceSubString": 1}})", 1, 31,
     "\"replaceSubString\" must be a string, not an integer"},
    {"unknown number reading", R"({"host": {"convertToNum": "leading"}})", 1, 27,
     "\"convertToNum\" is \"whole\" or \"leadingNumber\", not \"leading\""},
    {"notification that is no boolean", R"({"host": {"notifyDuringWrite": "yes"}})", 1, 32,
     "\"notifyDuringWrite\" must be true or false, not a string"},
    {"unknown broken promise", R"({"lateTypes": [{"name": "Part"}],
 "objects": [{"name": "p", "lateType": "Part", "brokenPromises": {"nullIsAKindOf": true}}]})",
     2, 67, "unknown field \"nullIsAKindOf\" in \"brokenPromises\""},
    {"broken promise that is no boolean", R"({"lateTypes": [{"name": "Part"}],
 "objects": [{"name": "p", "lateType": "Part", "brokenPromises": {"nullGetImpl": null}}]})",
     2, 82, "\"nullGetImpl\" must be true or false, not null"},
};

TEST(HostChoicesScenario, RefusesUnknownOrIllTypedMembers) {
  for (BadMember const& row : kBadMembers) {
    SCOPED_TRACE(row.name);
    ScenarioFile file("bad.json", row.text);
    ProgramRun run = RunZepSandbox({file.Path()});
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out);
    std::string const where =
        "zep-sandbox: " + file.Path() + ":" + std::to_string(row.line) + ":" + std::to_string(row.column) + ": ";
    EXPECT_EQ(0u, run.err.find(where)) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(row.says)) << run.err;
  }
}

ProgramRun RunInProcess(std::vector<std::string> const& arguments) {
  std::ostringstream out;
  std::ostringstream err;
  ProgramRun run;
  run.exitCode = ZEPCli::RunCommandLine(arguments, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

// The same steps on the default host and on the one the scenario asks for:
// a late type holding "PCCMem" twice finds "Bracket" only when every
// occurrence is replaced, a text with a tail is a date only when a leading
// number is read, the action adaptor logs inside a write only when the
// client core notifies, and the null IsA refuses the lookup whatever the
// host. A run's choices end with it: the runs share this process.
TEST(HostChoicesScenario, ChoicesHoldForTheirRunOnly) {
  std::string const body = R"(
  "productTypes": ["Bracket"],
  "lateTypes": [{"name": "PCCMemOSM_PCCMemBracket"},
                {"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"}, {"name": "V_due", "kind": "date"}]}],
  "objects": [{"name": "twice", "lateType": "PCCMemOSM_PCCMemBracket", "extensions": ["ZEPPrdInstanceExtensionAdapter"]},
              {"name": "nameless", "lateType": "PCCMemOSM_PCCMemBracket", "extensions": ["ZEPPrdInstanceExtensionAdapter"],
               "brokenPromises": {"nullIsA": true}},
              {"name": "part", "lateType": "Part",
               "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2", "ZEPPrdPLMClientCoreInformSEOnActionAdaptor"]}],
  "steps": [{"call": "ListSupportedTypes", "object": "twice"},
            {"call": "ListSupportedTypes", "object": "nameless"},
            {"call": "InitialSetValue", "object": "part", "attribute": "V_due", "value": {"string": "60s"}},
            {"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 3}]})";
  ScenarioFile chosen("chosen.json", R"({"host": {"replaceSubString": "first", "convertToNum": "leadingNumber",
                                                  "notifyDuringWrite": true},)" +
                                         body);
  ScenarioFile plain("plain.json", "{" + body);
  struct Case {
    ScenarioFile const& file;
    char const* firstResult;
    nlohmann::json firstOut;
    char const* dateResult;
    std::size_t events;
  };
  Case const cases[] = {{plain, "0x00000000", {"Bracket"}, "0x80070057", 1},
                        {chosen, "0x00000001", nlohmann::json::array(), "0x00000000", 4},
                        {plain, "0x00000000", {"Bracket"}, "0x80070057", 1}};
  for (Case const& row : cases) {
    SCOPED_TRACE(row.file.Path());
    ProgramRun run = RunInProcess({"--json", row.file.Path()});
    ASSERT_EQ(0, run.exitCode) << run.err;
    nlohmann::json const report = ParseReport(run);
    ASSERT_EQ(4u, report["steps"].size());
    EXPECT_EQ(row.firstResult, report["steps"][0]["result"]["code"]);
    EXPECT_EQ(row.firstOut, report["steps"][0]["out"]);
    EXPECT_EQ("0x80004005", report["steps"][1]["result"]["code"]);
    EXPECT_EQ(row.dateResult, report["steps"][2]["result"]["code"]);
    EXPECT_EQ(row.events, report["events"].size()) << report["events"].dump();
    ZEPSandbox::HostChoices const after = ZEPSandbox::GetHostChoices();
    EXPECT_EQ(ZEPSandbox::HostChoices::Replacement::EveryOccurrence, after.replaceSubString);
    EXPECT_EQ(ZEPSandbox::HostChoices::NumberText::WholeText, after.convertToNum);
    EXPECT_FALSE(after.notifyDuringWrite);
  }
}

}  // namespace
