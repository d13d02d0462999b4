// What one step may expect beside its result: the events it logged, the
// calls its derived extensions recorded and its host calls in order. Each
// unmet one is reported where it is written, and the run exits with 1.

#include "ZEPSandboxCliTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>
#include <utility>

namespace {

using json = nlohmann::json;

// Step 1 writes an integer; step 2 gives a date attribute a text, which the
// string setter refuses and the date path then writes. Each logs one event.
// An empty expect text: the step expects nothing.
std::string Scenario(std::string const& firstExpect, std::string const& secondExpect) {
  auto expect = [](std::string const& text) { return text.empty() ? std::string() : ",\n     \"expect\": " + text; };
  return R"j({
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"},
                                                {"name": "V_due", "kind": "date"}]}],
  "objects": [{"name": "part", "lateType": "Part", "extensions": ["RecordingModelAttributes"]}],
  "values": {"dueAsText": {"string": "86400"}},
  "steps": [
    {"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 4)j" +
         expect(firstExpect) + R"j(},
    {"call": "InitialSetValue", "object": "part", "attribute": "V_due", "value": "dueAsText")j" +
         expect(secondExpect) + R"j(}
  ]
}
)j";
}

// Step 1's host calls, in order, without AddRef and Release.
char const kWrite[] = R"j(["ZEPBaseUnknown::QueryInterface(ZEPIPLMClientCoreSpecializedEntity)",
  "ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr",
  "ZEPPLMClientCoreAttrMgr::SetInteger(V_count)",
  "ZEPPLMClientCoreAttrMgr::~ZEPPLMClientCoreAttrMgr",
  "ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices(Product)",
  "ZEPPLMCommonPrivateEventServices::LogPLMEvent(Product)",
  "ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices(Product)"])j";

// Step 1's journal with one piece of its text replaced.
std::string WriteJournal(std::string const& from, std::string const& to) {
  std::string journal = kWrite;
  std::size_t at = journal.find(from);
  // Only the first occurrence is replaced. A piece that is not found gives text that is no JSON,
  // so the case built on it fails instead of running with the journal unedited.
  return at == std::string::npos ? "no such text: " + from : journal.replace(at, from.size(), to);
}

// An unmet expectation: reported at the first character after `after` (in
// the step's expect text) with a message that holds `says`.
struct Unmet {
  // The first match from the start of the expect counts, so the text must single out its place.
  // For example, (Product)", with a space after the comma matches only where the next entry
  // follows on the same line.
  std::string after;
  // A part of the message is enough, since the rest can quote what the step really did.
  std::string says;
};

// One row of the table: a single run of the program in which one step carries an expect.
struct StepCase {
  char const* name;
  int step;  // which step the expect belongs to; the other expects nothing
  std::string expect;
  // Counts the kinds of expectation, met or not, rather than their entries. Result, events,
  // extensionCalls and journal make 4 in the last row, while a journal of seven calls alone makes
  // 1.
  int checked;
  // Leaving this empty also says that the run must exit with 0.
  std::vector<Unmet> unmet;
};

std::pair<int, int> LineAndColumn(std::string const& text, std::size_t offset) {
  int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + offset, '\n'));
  // The search starts one before the offset, so a newline at the offset itself still belongs to
  // the line it ends. Finding none means the first line, which starts at 0.
  std::size_t lineStart = text.rfind('\n', offset - 1);
  return {line, static_cast<int>(offset - (lineStart == std::string::npos ? 0 : lineStart + 1)) + 1};
}

TEST(StepExpectations, AreMetOrReportedWhereWritten) {
  std::string const swapped = WriteJournal(R"j("ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr",
  "ZEPPLMClientCoreAttrMgr::SetInteger(V_count)")j",
                                           R"j("ZEPPLMClientCoreAttrMgr::SetInteger(V_count)",
  "ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr")j");
  std::string const shortOfOne = WriteJournal(R"j(,
  "ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices(Product)")j",
                                              "");
  std::string const oneMore =
      WriteJournal(R"j(~ZEPPLMCommonPrivateEventServices(Product)")j",
                   R"j(~ZEPPLMCommonPrivateEventServices(Product)", "ZEPIList::GetItemCount")j");
  StepCase const cases[] = {
      {"the step's event, extension call and every host call in order",
       1,
       R"j({"events": [{"category": "Product", "object": "part/RecordingModelAttributes", "action": 8}],
           "extensionCalls": ["part/RecordingModelAttributes.SetIntegerSva(V_count, 4)"],
           "journal": )j" +
           std::string(kWrite) + "}",
       3,
       {}},
      {"host calls with their detail and result, and any calls around them",
       1,
       R"j({"journal": ["...", "ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr = PrdModelerKey",
                       "ZEPPLMClientCoreAttrMgr::SetInteger(V_count) = 4 -> S_OK", "...",
                       "ZEPPLMCommonPrivateEventServices::LogPLMEvent(Product) = 8 -> 0x00000000", "..."]})j",
       1,
       {}},
      {"the type test's no, then the refused text and the date path",
       2,
       R"j({"events": [{"action": 8}],
           "extensionCalls": ["part/RecordingModelAttributes.SetStringSva(V_due, \"86400\")",
                              "part/RecordingModelAttributes.SetDateSva(V_due, 1970-01-02 00:00:00)"],
           "journal": ["...", "ZEPIType::IsKindOfType(RealFamily) = no", "ZEPIParmDictionary::GetStringType", "...",
                       "ZEPPLMClientCoreAttrMgr::SetString(V_due) -> E_INVALIDARG", "...",
                       "ZEPPLMClientCoreAttrMgr::SetDate(V_due) = 1970-01-02 00:00:00 -> S_OK", "..."]})j",
       3,
       {}},
      {"the type test's other answer",
       2,
       R"j({"journal": ["...", "ZEPIType::IsKindOfType(RealFamily) = yes", "..."]})j",
       1,
       {{R"j(["...", )j", R"j(expected "ZEPIType::IsKindOfType(RealFamily) = yes" in order)j"}}},
      {"two host calls swapped",
       1,
       "{\"journal\": " + swapped + "}",
       1,
       {{R"j(SpecializedEntity)",)j",
         R"j(step 1 (SetIntegerSva) journal: expected "ZEPPLMClientCoreAttrMgr::SetInteger(V_count)" as host call 2;)j"}}},
      {"host calls in the wrong order between any calls",
       1,
       R"j({"journal": ["...", "ZEPPLMCommonPrivateEventServices::LogPLMEvent(Product)", "...",
                       "ZEPPLMClientCoreAttrMgr::SetInteger(V_count)", "..."]})j",
       1,
       {{R"j(LogPLMEvent(Product)", "...",)j",
         R"j(expected "ZEPPLMClientCoreAttrMgr::SetInteger(V_count)" in order)j"}}},
      {"one host call fewer than made",
       1,
       "{\"journal\": " + shortOfOne + "}",
       1,
       {{R"j("journal": )j", "expected 6 host calls, got 7"}}},
      {"one host call more than made",
       1,
       "{\"journal\": " + oneMore + "}",
       1,
       {{R"j((Product)", )j", R"j(expected "ZEPIList::GetItemCount" as host call 8, but the step made 7)j"}}},
      {"a last host call that does not end the journal",
       1,
       R"j({"journal": ["...", "ZEPPLMClientCoreAttrMgr::SetInteger(V_count)"]})j",
       1,
       {{R"j(["...", )j", "to begin the last 1 host calls"}}},
      {"a first host call that does not begin it",
       1,
       R"j({"journal": ["ZEPPLMClientCoreAttrMgr::SetInteger(V_count)", "..."]})j",
       1,
       {{R"j("journal": [)j", "as host call 1"}}},
      {"a positive result where S_OK was answered",
       1,
       R"j({"journal": ["...", "ZEPPLMClientCoreAttrMgr::SetInteger(V_count) -> S_FALSE", "..."]})j",
       1,
       {{R"j(["...", )j", R"j(SetInteger(V_count) -> S_FALSE" in order)j"}}},
      {"another detail",
       1,
       R"j({"journal": ["...", "ZEPPLMClientCoreAttrMgr::SetInteger(V_count) = 5", "..."]})j",
       1,
       {{R"j(["...", )j", "SetInteger(V_count) = 4 -> 0x00000000"}}},
      {"host calls the step does not make, however near",
       1,
       R"j({"journalExcludes": ["ZEPPLMClientCoreAttrMgr::SetDouble(V_count)",
                               "ZEPPLMClientCoreAttrMgr::SetInteger(V_count) = 5",
                               "ZEPPLMClientCoreAttrMgr::SetInteger(V_count) -> S_FALSE",
                               "ZEPPLMClientCoreAttrMgr::SetInteger(V_counts)"]})j",
       4,
       {}},
      {"an excluded host call made, found with its place",
       1,
       R"j({"journalExcludes": ["ZEPIList::GetItemCount", "ZEPPLMClientCoreAttrMgr::SetInteger(V_count) -> S_OK"]})j",
       2,
       {{R"j("ZEPIList::GetItemCount", )j",
         R"j(step 1 (SetIntegerSva) journal: excluded "ZEPPLMClientCoreAttrMgr::SetInteger(V_count) -> S_OK", but the )j"
         R"j(step made "ZEPPLMClientCoreAttrMgr::SetInteger(V_count) = 4 -> 0x00000000" as host call 3 of 7)j"}}},
      {"each excluded host call made at its own entry, its first match and how many",
       1,
       R"j({"journal": )j" + std::string(kWrite) +
           R"j(, "journalExcludes": ["ZEPPLMCommonPrivateEventServices::LogPLMEvent(Product) = 8",
                                    "ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr = PrdModelerKey"]})j",
       3,
       {{R"j("journalExcludes": [)j", R"j(as host call 6 of 7)j"},
        {R"j(LogPLMEvent(Product) = 8",)j", R"j(made "ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr = )j"
                                            R"j(PrdModelerKey" as host call 2 of 7)j"}}},
      {"an excluded host call made twice",
       2,
       R"j({"journalExcludes": ["ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr"]})j",
       1,
       {{R"j("journalExcludes": [)j", R"j(as host call 14 of 24 (the first of the 2 host calls it matches))j"}}},
      {"no host calls", 1, R"j({"journal": []})j", 1, {{R"j("journal": )j", "expected 0 host calls, got 7"}}},
      {"the run's events for one step",
       1,
       R"j({"events": [{"action": 8}, {"action": 8}]})j",
       1,
       {{R"j("events": )j", "step 1 (SetIntegerSva) events: expected"}}},
      {"an event's field",
       1,
       R"j({"events": [{"object": "part/RecordingModelAttributes", "action": 9}]})j",
       1,
       {{R"j("events": )j", R"j("action": 8)j"}}},
      {"the run's extension calls for one step",
       2,
       R"j({"extensionCalls": ["part/RecordingModelAttributes.SetIntegerSva(V_count, 4)",
                              "part/RecordingModelAttributes.SetStringSva(V_due, \"86400\")",
                              "part/RecordingModelAttributes.SetDateSva(V_due, 1970-01-02 00:00:00)"]})j",
       1,
       {{R"j("extensionCalls": )j", "step 2 (InitialSetValue) extension calls: expected"}}},
      {"each unmet one at its own place",
       2,
       R"j({"result": "S_OK", "events": [],
           "extensionCalls": ["part/RecordingModelAttributes.SetDateSva(V_due, 1970-01-02 00:00:00)"],
           "journal": ["...", "ZEPPLMClientCoreAttrMgr::SetDate(V_due) -> E_FAIL", "..."]})j",
       4,
       {{R"j("events": )j", "events: expected []"},
        {R"j("extensionCalls": )j", "extension calls: expected"},
        {R"j("journal": ["...", )j", R"j(SetDate(V_due) -> E_FAIL" in order)j"}}},
  };
  for (StepCase const& row : cases) {
    SCOPED_TRACE(row.name);
    std::string const text = row.step == 1 ? Scenario(row.expect, "") : Scenario("", row.expect);
    ScenarioFile file("steps.json", text);
    ProgramRun run = RunZepSandbox({"--json", file.Path()});
    EXPECT_EQ(row.unmet.empty() ? 0 : 1, run.exitCode) << run.err;
    json report = ParseReport(run);
    EXPECT_EQ(row.checked, report["expectations"]["checked"]) << "each expectation checked once";
    for (json const& step : report["steps"]) {
      EXPECT_FALSE(step.contains("journal")) << "a journal that is only expected is not shown";
    }

    std::size_t const written = text.find(row.expect);
    std::vector<std::tuple<int, int, std::string>> expected;
    for (Unmet const& unmet : row.unmet) {
      std::size_t after = text.find(unmet.after, written);
      ASSERT_NE(std::string::npos, after) << unmet.after;
      auto [line, column] = LineAndColumn(text, text.find_first_not_of(" \n", after + unmet.after.size()));
      expected.emplace_back(line, column, unmet.says);
    }
    json const& failed = report["expectations"]["failed"];
    if (failed.size() != expected.size()) {
      ADD_FAILURE() << expected.size() << " unmet expected, got " << failed.dump(2);
      continue;
    }
    std::vector<std::tuple<int, int, std::string>> actual;
    for (json const& failure : failed) {
      actual.emplace_back(failure["line"].get<int>(), failure["column"].get<int>(), failure["message"]);
    }
    std::sort(expected.begin(), expected.end());
    std::sort(actual.begin(), actual.end());
    for (std::size_t index = 0; index < expected.size(); ++index) {
      auto const& [line, column, says] = expected[index];
      std::string const& message = std::get<2>(actual[index]);
      EXPECT_EQ(line, std::get<0>(actual[index])) << message;
      EXPECT_EQ(column, std::get<1>(actual[index])) << message;
      EXPECT_NE(std::string::npos, message.find(says)) << message;
    }
  }
}

// A note is for the reader: the JSON report carries it (null for a step
// without one) and the text report shows it under its step.
TEST(StepNotes, AppearInBothReports) {
  // Only the first step has a note, so one file shows both the present and the absent case.
  ScenarioFile file("notes.json", R"j({
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"}]}],
  "objects": [{"name": "part", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"]}],
  "steps": [
    {"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 4, "note": "the count a part starts with"},
    {"call": "GetIntegerSva", "object": "part", "attribute": "V_count"}
  ]
})j");
  // This variable hides the json alias for the rest of the test, hence the full nlohmann::json
  // below.
  ProgramRun json = RunZepSandbox({"--json", file.Path()});
  ASSERT_EQ(0, json.exitCode) << json.err;
  nlohmann::json steps = ParseReport(json)["steps"];
  ASSERT_EQ(2u, steps.size());
  EXPECT_EQ("the count a part starts with", steps[0]["note"]);
  // Checked before the lookup, because indexing a missing key would insert a null and the next
  // check would pass without the report carrying the key.
  ASSERT_TRUE(steps[1].contains("note"));
  EXPECT_TRUE(steps[1]["note"].is_null());

  ProgramRun text = RunZepSandbox({file.Path()});
  ASSERT_EQ(0, text.exitCode) << text.err;
  std::size_t call = text.out.find("part.SetIntegerSva(\"V_count\", 4)");
  ASSERT_NE(std::string::npos, call) << text.out;
  // The note must be on the line directly below the call, so that line is cut out: from after the
  // call's newline up to the next one.
  std::size_t next = text.out.find('\n', call) + 1;
  std::string line = text.out.substr(next, text.out.find('\n', next) - next);
  // Leading spaces are dropped, so the indentation can change without failing the test.
  EXPECT_EQ("note: the count a part starts with", line.substr(line.find_first_not_of(' '))) << text.out;
  // The first and last occurrence are the same only if there is exactly one.
  EXPECT_EQ(text.out.find("note:"), text.out.rfind("note:")) << "only the step with a note shows one";
}

}  // namespace
