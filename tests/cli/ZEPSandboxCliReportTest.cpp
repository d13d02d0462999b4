// The reports: the JSON document read back field by field, the journal that
// shows why a value took the date path, and the product modeler's key,
// which no report may show.

#include "ZEPSandboxCli.h"
#include "ZEPSandboxCliTestSupport.h"

#include "ZEPUnicodeString.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <sstream>

namespace {

using json = nlohmann::json;

// A text value on a date attribute: the string setter is refused, so the
// text is read as seconds; a fault makes the base-entity service trace.
char const kDatePath[] = R"({
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_due", "kind": "date"},
                                                {"name": "V_sizes", "kind": "integer", "multi": true}]}],
  "objects": [{"name": "part", "lateType": "Part", "extensions": ["RecordingModelAttributes"],
               "attributes": {"V_sizes": [1, 2]}}],
  "values": {"due": {"string": "86400"}},
  "steps": [
    {"call": "InitialSetValue", "object": "part", "attribute": "V_due", "value": "due"},
    {"call": "GetIntegerSva", "object": "part", "attribute": "V_sizes"},
    {"call": "GetBaseEntity", "object": "part",
     "faults": [{"operation": "ZEPIPLMClientCoreSpecializedEntity::GetBaseEntity", "code": "E_ACCESSDENIED"}]},
    {"call": "ClearFaults"}
  ]
})";

// Follows one run through the whole document. The scenario sets no expectations of its own, so two
// failing steps still leave the exit code at 0.
TEST(JsonReport, ReadsBackAsTheRunWent) {
  ScenarioFile file("date-path.json", kDatePath);
  ProgramRun run = RunZepSandbox({"--json", file.Path()});
  // An assertion, because everything after it needs a report that parses.
  ASSERT_EQ(0, run.exitCode) << run.err;
  json report = ParseReport(run);

  EXPECT_EQ(file.Path(), report["scenario"]);
  EXPECT_EQ("PRODUCT", report["modelerKey"]["modeler"]);
  EXPECT_EQ("key#1", report["modelerKey"]["label"]) << "a fresh process issues its first key";
  EXPECT_EQ("PrdModelerKey", report["modelerKey"]["shownAs"]);
  // Guards the indexing below. ClearFaults counts as a step like the others, which makes four.
  ASSERT_EQ(4u, report["steps"].size());
  // The text "86400" is read as seconds since 1970-01-01, which is exactly one day, hence
  // 1970-01-02 00:00:00 in the extension's second call and in the attribute's final value.
  json const& date = report["steps"][0];
  EXPECT_EQ(1, date["number"]);
  EXPECT_EQ("InitialSetValue", date["call"]);
  EXPECT_EQ("part", date["object"]);
  EXPECT_EQ("part/RecordingModelAttributes", date["extension"]);
  EXPECT_EQ("part.InitialSetValue(\"V_due\", due)", date["text"]);
  // The parentheses around the literal keep the preprocessor from splitting the macro's arguments
  // at the commas inside the braces. A list made up of name and value pairs becomes a JSON object.
  EXPECT_EQ((json{{"code", "0x00000000"}, {"meaning", "success"}, {"failed", false}}), date["result"]);
  // Two plain strings are not pairs, so this literal is an array. Comparing it whole also fixes
  // the order: the refused string setter comes before the date setter.
  EXPECT_EQ((json{"part/RecordingModelAttributes.SetStringSva(V_due, \"86400\")",
                  "part/RecordingModelAttributes.SetDateSva(V_due, 1970-01-02 00:00:00)"}),
            date["extensionCalls"]);
  EXPECT_FALSE(date.contains("journal")) << "the journal is shown only on request";

  // The refused read still has an "out" field, holding 0, so the code has to be looked at to tell
  // this from a value that was read.
  json const& read = report["steps"][1];
  EXPECT_EQ("0x80070057", read["result"]["code"]) << "a single-valued read of a multi-valued attribute is refused";
  EXPECT_EQ(true, read["result"]["failed"]);
  EXPECT_EQ(0, read["out"]);
  // This is E_ACCESSDENIED, the code the step's own fault put on GetBaseEntity, come back as the
  // result of the step.
  EXPECT_EQ("0x80070005", report["steps"][2]["result"]["code"]);
  // A default-made json is null, so the field is there without a code, unlike a success, which is
  // an object with "code", "meaning" and "failed".
  EXPECT_EQ(json(), report["steps"][3]["result"]) << "a call on the sandbox answers no code";

  ASSERT_EQ(1u, report["objects"].size());
  json const& part = report["objects"][0];
  EXPECT_EQ("Part", part["lateType"]);
  // The attributes come in the order of the late type's declaration. V_sizes still has its
  // starting items, since the one step that names it was a read.
  EXPECT_EQ((json{{{"name", "V_due"}, {"kind", "date"}, {"multi", false}, {"value", "1970-01-02 00:00:00"}},
                  {{"name", "V_sizes"}, {"kind", "integer"}, {"multi", true}, {"value", {1, 2}}}}),
            part["attributes"]);
  // An object without values shows an empty JSON object here, not null.
  EXPECT_EQ(json::object(), part["instanceValues"]);
  // One more level of braces than the result above makes this an array holding one object. The
  // text was tried on two setters, yet the run reports a single event.
  EXPECT_EQ((json{{{"category", "Product"},
                   {"object", "part/RecordingModelAttributes"},
                   {"type", "RecordingModelAttributes"},
                   {"action", 8}}}),
            report["events"]);
  // The trace comes from the third step, whose fault makes GetBaseEntity fail; a second trace from
  // another step would break the equality.
  EXPECT_EQ((json{{{"heading", "ZEPPsiPCCServices::GetBaseEntity"}, {"text", "GetBaseEntity has Failed"}}}),
            report["traces"]);
  EXPECT_EQ(json::array(), report["heldReferences"]);
  EXPECT_EQ(1, report["expectations"]["checked"]) << "the step's fault, which must fire, is its one expectation";
  EXPECT_EQ(0, report["exitCode"]);
}

// The references the steps left held count the values made before them, and
// do not depend on the journal being shown: each knowledge instance keeps the
// value recorded on it.
TEST(JsonReport, HeldReferencesCountWhatWasMadeBeforeTheSteps) {
  // Arrays compare in order, so the four names have to come in this sequence as well as with these
  // counts.
  json const held =
      json::parse(R"([{"object": "electrical", "references": 1}, {"object": "mechanical", "references": 1},
                                    {"object": "nature", "references": 1}, {"object": "usage", "references": 1}])");
  // The empty string stands for a run without a journal option; the three runs are held against
  // the same list.
  for (char const* journal : {"", "--journal", "--journal-all"}) {
    SCOPED_TRACE(journal);
    std::vector<std::string> arguments = {"--json", ExamplePath("applicative-parameters.json")};
    // The empty string is left out, as it would otherwise reach the command line as an argument of
    // its own. The option goes in front of --json, so the path stays last.
    if (*journal != '\0') arguments.insert(arguments.begin(), journal);
    ProgramRun run = RunZepSandbox(arguments);
    ASSERT_EQ(0, run.exitCode) << run.err;
    EXPECT_EQ(held, ParseReport(run)["heldReferences"]);
  }
}

// A name that names another value stands for that value, through a chain
// of such names, as a step argument and as a list item.
TEST(JsonReport, ANameOfANameIsItsValue) {
  // "first" leads through "second" to "third", which holds 7, so V_count becomes 7. The list has
  // one item two names away from the value and one naming it directly, and both give 7.
  ScenarioFile file("alias.json", R"({
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"},
                                                {"name": "V_sizes", "kind": "integer", "multi": true}]}],
  "objects": [{"name": "part", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"]}],
  "values": {"first": "second", "second": "third", "third": {"integer": 7}, "sizes": {"list": ["first", "third"]}},
  "steps": [
    {"call": "InitialSetValue", "object": "part", "attribute": "V_count", "value": "first", "expect": {"result": "S_OK"}},
    {"call": "InitialSetValue", "object": "part", "attribute": "V_sizes", "value": "sizes", "expect": {"result": "S_OK"}}
  ],
  "expect": {"attributes": {"part": {"V_count": 7, "V_sizes": [7, 7]}}}
})");
  ProgramRun run = RunZepSandbox({"--json", file.Path()});
  EXPECT_EQ(0, run.exitCode) << run.out << run.err;
  // Two step results and two attributes make the four expectations.
  EXPECT_EQ(4, ParseReport(run)["expectations"]["checked"]);
}

// Turns each journal entry into one searchable line: operation, argument in parentheses, a space,
// then the result. The order of the journal is kept, so positions in the vector can be compared.
std::vector<std::string> Operations(json const& journal) {
  std::vector<std::string> operations;
  for (json const& entry : journal) {
    // A call without a result has null there, and reading null as a string would throw. Such a
    // line ends in the space after the parenthesis, which a search for it has to include.
    operations.push_back(entry["operation"].get<std::string>() + "(" + entry["argument"].get<std::string>() + ") " +
                         (entry["result"].is_null() ? "" : entry["result"].get<std::string>()));
  }
  return operations;
}

// The journal shows a module developer why a text landed on a date: the
// string write refused, then the date write.
TEST(Journal, ShowsWhyAValueTookTheDatePath) {
  // The same scenario runs three times: with the journal of calls, with the journal that includes
  // reference counting, and as a text report.
  ScenarioFile file("date-path.json", kDatePath);
  ProgramRun calls = RunZepSandbox({"--json", "--journal", file.Path()});
  ASSERT_EQ(0, calls.exitCode) << calls.err;
  std::vector<std::string> operations = Operations(ParseReport(calls)["steps"][0]["journal"]);
  auto refused =
      std::find(operations.begin(), operations.end(), "ZEPPLMClientCoreAttrMgr::SetString(V_due) 0x80070057");
  auto written = std::find(operations.begin(), operations.end(), "ZEPPLMClientCoreAttrMgr::SetDate(V_due) 0x00000000");
  // Both have to be found before their positions are compared, because the end iterator would
  // count as later than any entry and could make the comparison pass.
  ASSERT_NE(operations.end(), refused) << ::testing::PrintToString(operations);
  ASSERT_NE(operations.end(), written) << ::testing::PrintToString(operations);
  EXPECT_LT(refused, written);
  for (std::string const& operation : operations) {
    EXPECT_EQ(std::string::npos, operation.find("ZEPBaseUnknown::AddRef"))
        << "counting is shown only with --journal-all";
  }
  // With a journal option the field is present and empty for such a step, while without one the
  // field is missing altogether.
  EXPECT_EQ(json::array(), ParseReport(calls)["steps"][3]["journal"]) << "a call on the sandbox makes no host call";

  ProgramRun all = RunZepSandbox({"--json", "--journal-all", file.Path()});
  // Assigning the new run's lines invalidates `refused` and `written`, which point into the old
  // ones, so neither may be used from here on.
  operations = Operations(ParseReport(all)["steps"][0]["journal"]);
  // The space after the parentheses belongs to the searched text: Release has no result in the
  // journal, and Operations then leaves the line ending there.
  EXPECT_NE(operations.end(), std::find(operations.begin(), operations.end(), "ZEPBaseUnknown::Release() "))
      << ::testing::PrintToString(operations);

  ProgramRun text = RunZepSandbox({"--journal", file.Path()});
  EXPECT_NE(std::string::npos, text.out.find("ZEPPLMClientCoreAttrMgr::SetDate")) << text.out;
}

// A wide code from the discipline retrieval is shown whole: all sixteen
// digits, never the 32-bit code it ends with.
TEST(Journal, ShowsAWideRetrievalCodeWhole) {
  // The fault's code is 2 to the power 32, whose lower 32 bits are all zero. Cut to 32 bits it
  // would read 0x00000000, an ordinary success, so this value tells a shortened code from a whole
  // one.
  ScenarioFile file("wide.json", R"({
  "disciplineTypes": [{"text": "Mechanical", "type": "MechanicalDiscipline"}],
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_discipline", "kind": "string"}]}],
  "objects": [{"name": "part", "lateType": "Part",
               "extensions": ["RecordingModelAttributes", "ZEPPrdPsiPLMPropertiesForApplicationAdaptor"]}],
  "values": {"mechanical": {"string": "Mechanical"}},
  "faults": [{"operation": "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue",
              "code": "0x100000000", "takesEffect": true}],
  "steps": [{"call": "SetDisciplineValue", "object": "part", "value": "mechanical"}]
})");
  // Within this test the variable hides the alias `json`, so the type cannot be named by it here.
  // The exit code 0 also shows that the fault fired, as one that never did would fail the run.
  ProgramRun json = RunZepSandbox({"--json", "--journal", file.Path()});
  ASSERT_EQ(0, json.exitCode) << json.err;
  std::vector<std::string> operations = Operations(ParseReport(json)["steps"][0]["journal"]);
  EXPECT_NE(operations.end(),
            std::find(operations.begin(), operations.end(),
                      "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue(Mechanical) "
                      "0x0000000100000000"))
      << ::testing::PrintToString(operations);

  // The text report has its own wording for the code, so it is checked apart from the JSON
  // journal.
  ProgramRun text = RunZepSandbox({"--journal", file.Path()});
  ASSERT_EQ(0, text.exitCode) << text.err;
  EXPECT_NE(std::string::npos, text.out.find("0x0000000100000000 success (wide code)")) << text.out;
}

// A list's stated count is what the library is told; the journal shows the
// count and the first fetch the items cannot answer, where the walk ends.
TEST(Journal, ShowsAListsStatedCount) {
  ScenarioFile file("count.json", R"({
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_sizes", "kind": "integer", "multi": true}]}],
  "objects": [{"name": "part", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"]}],
  "values": {"sizes": {"list": [{"integer": 1}], "count": 3}},
  "steps": [{"call": "InitialSetValue", "object": "part", "attribute": "V_sizes", "value": "sizes"}]
})");
  ProgramRun run = RunZepSandbox({"--json", "--journal", file.Path()});
  ASSERT_EQ(0, run.exitCode) << run.err;
  json const journal = ParseReport(run)["steps"][0]["journal"];
  std::vector<std::string> counts;
  for (json const& entry : journal) {
    if (entry["operation"] == "ZEPIList::GetItemCount") counts.push_back(entry["detail"].get<std::string>());
  }
  EXPECT_EQ(std::vector<std::string>{"3"}, counts) << journal.dump();
  std::vector<std::string> operations = Operations(journal);
  EXPECT_EQ("ZEPIList::GetItem(2) 0x80070057", operations.back()) << ::testing::PrintToString(operations);
}

// Runs the command line inside the test's own process, so it shares the libraries and counters
// already there. The two streams are returned as one text, output first, so that one search covers
// both; the exit code comes back through the reference.
std::string RunInProcess(std::vector<std::string> const& arguments, int& exitCode) {
  std::ostringstream out;
  std::ostringstream err;
  exitCode = ZEPCli::RunCommandLine(arguments, out, err);
  return out.str() + err.str();
}

// The key opens every product object to whoever holds it. The test holds
// the library loaded, so the runs below see the very key it reads.
TEST(ModelerKey, IsNeverInAnyReport) {
  // The open handle keeps this copy of the library loaded across the runs below. RTLD_LOCAL keeps
  // its symbols from serving libraries loaded later.
  void* library = dlopen(ZEP_ADAPTORS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, library) << dlerror();
  // The mangled name of the static member ZEPPsiPrdModelerKeyRegistration::PrdModelerKey. dlsym
  // looks up the exact symbol, so renaming the class or the member means changing this string too.
  auto const* key =
      static_cast<ZEPUnicodeString const*>(dlsym(library, "_ZN31ZEPPsiPrdModelerKeyRegistration13PrdModelerKeyE"));
  ASSERT_NE(nullptr, key);
  // Held as a std::string of its own, to be searched for after each run.
  std::string text = key->ConvertToChar();
  // An empty text would be found in any output, and the search below would then say nothing about
  // the key.
  ASSERT_FALSE(text.empty());

  ScenarioFile dates("date-path.json", kDatePath);
  // The scenario of this file comes first, then each one in the examples directory, so a new
  // example is covered without a change here.
  std::vector<std::string> scenarios = {dates.Path()};
  for (std::string const& name : ExampleScenarios()) scenarios.push_back(ExamplePath(name));
  for (std::string const& scenario : scenarios) {
    // Each scenario is run once for the text report and once for the JSON one, both with the
    // fullest journal. `options` is a copy, since the path is appended to it and the elements of
    // an initializer list are const.
    for (std::vector<std::string> options :
         {std::vector<std::string>{"--journal-all"}, std::vector<std::string>{"--json", "--journal-all"}}) {
      SCOPED_TRACE(scenario + " " + options.back());
      options.push_back(scenario);
      int exitCode = -1;
      std::string shown = RunInProcess(options, exitCode);
      EXPECT_EQ(0, exitCode) << shown;
      EXPECT_EQ(std::string::npos, shown.find(text)) << "the key is shown";
      // The key's absence alone would also hold for a report that leaves the modeler out; asking
      // for the name shows that the place where the key would stand was reached.
      EXPECT_NE(std::string::npos, shown.find("PrdModelerKey")) << "its name stands for it";
    }
  }
  // `key` points into the library and must not be used after this, so the close comes after the
  // last run.
  dlclose(library);
}

// A key inside longer texts (values written and read, an attribute's starting
// and final state, the step's text, the journal) shows in neither report:
// the label or the key's name stands in its place.
TEST(ModelerKey, InsideLongerTextsIsNeverInAnyReport) {
  void* library = dlopen(ZEP_ADAPTORS_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(nullptr, library) << dlerror();
  auto const* key =
      static_cast<ZEPUnicodeString const*>(dlsym(library, "_ZN31ZEPPsiPrdModelerKeyRegistration13PrdModelerKeyE"));
  ASSERT_NE(nullptr, key);
  std::string const text = key->ConvertToChar();
  // Pins the length of what is searched for, so a cut or empty text cannot make the searches below
  // pass or fail for the wrong reason.
  ASSERT_EQ(32u, text.size());
  // With the prefix the value is 35 characters long and no longer equal to the key, so hiding just
  // those values that match it exactly would not be enough.
  std::string const tagged = "id=" + text;
  // The tagged text enters in three ways: as the starting value of V_note, as a named value
  // written to V_label, and as an argument written in the step itself. The last step reads V_label
  // back, which puts it among the results too. The text is pasted in without escaping, so it has
  // to be valid inside a JSON string.
  ScenarioFile file("key-texts.json", R"({
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_label", "kind": "string"},
                                                {"name": "V_note", "kind": "string"}]}],
  "objects": [{"name": "part", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"],
               "attributes": {"V_note": ")" +
                                          tagged + R"("}}],
  "values": {"tagged": {"string": ")" + tagged +
                                          R"("}},
  "steps": [
    {"call": "InitialSetValue", "object": "part", "attribute": "V_label", "value": "tagged"},
    {"call": "SetStringSva", "object": "part", "attribute": "V_note", "value": ")" +
                                          tagged + R"("},
    {"call": "GetStringSva", "object": "part", "attribute": "V_label"}
  ]
})");
  for (std::vector<std::string> options :
       {std::vector<std::string>{"--journal-all"}, std::vector<std::string>{"--json", "--journal-all"}}) {
    // The first option tells the two runs apart: --journal-all is the text report, --json the
    // other.
    SCOPED_TRACE(options.front());
    options.push_back(file.Path());
    int exitCode = -1;
    std::string const shown = RunInProcess(options, exitCode);
    EXPECT_EQ(0, exitCode) << shown;
    EXPECT_EQ(std::string::npos, shown.find(text)) << shown;
    // The rest of the text has to survive: only the key inside it is replaced, and a report that
    // dropped the whole value would fail here.
    EXPECT_NE(std::string::npos, shown.find("id=")) << shown;
  }
  dlclose(library);
}

// Labels count per process; the report names objects as the scenario does,
// so a scenario reads the same on every run.
TEST(TextReport, IsTheSameOnEveryRun) {
  // Both runs share this process, so the label counters have moved on by the second one. A label
  // that slipped into the report would differ between the two texts, which two fresh processes
  // would not show.
  int first = -1;
  int second = -1;
  std::string once = RunInProcess({"--journal-all", ExamplePath("applicative-parameters.json")}, first);
  std::string again = RunInProcess({"--journal-all", ExamplePath("applicative-parameters.json")}, second);
  EXPECT_EQ(0, first);
  EXPECT_EQ(0, second);
  EXPECT_EQ(once, again);
  EXPECT_EQ(std::string::npos, once.find("Part#")) << "an object shown by its sandbox label";
}

}  // namespace
