// An expectation that no run can fail checks nothing, and a scenario that
// holds one would pass whatever its module does: each is refused where it is
// written, with the reason, and nothing runs. Its fixed form runs and checks.

#include "ZEPSandboxCliTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using json = nlohmann::json;

// One write on "part"; "bare" has no knowledge instance. The step's and the
// scenario's expect members are the row's (none for an empty text).
std::string Scenario(std::string const& stepExpect, std::string const& expect) {
  // The raw text stops right after the step's value, with the step's object still open, so that a
  // step's expect joins that object before "}]" closes it. An empty argument leaves the member out
  // together with its comma, whereas "{}" writes an expect that is there but empty; the rows need
  // both.
  return R"j({
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"},
                                                {"name": "V_nature", "kind": "string"}]}],
  "objects": [{"name": "part", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"]},
              {"name": "bare", "lateType": "Part", "faces": {"knowledgeInstance": false}}],
  "steps": [{"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 3)j" +
         (stepExpect.empty() ? "" : ",\n             \"expect\": " + stepExpect) + "}]" +
         (expect.empty() ? "" : ",\n  \"expect\": " + expect) + "\n}\n";
}

// A row pairs a refused scenario with its fixed form. Just one of `stepExpect` and `expect` is
// filled in each row, which the test relies on to find the text it points into. The fixed form may
// sit on the other side: the setter's out-value is refused in the step and becomes an attribute
// expected by the scenario.
struct Vacuous {
  char const* name;
  std::string stepExpect;  // refused as written
  std::string expect;
  // The first match counts, and only its start matters, so the text carries enough of what follows
  // to be found at the right spot: "{}]" skips the sound event {"action": 8} and lands on the
  // empty one after it.
  std::string at;  // the text the complaint points at, within the expect texts
  // A part of the complaint is enough, as the test searches for it.
  char const* says;
  std::string fixedStepExpect;  // the same intent, which checks something
  std::string fixedExpect;
  // Each attribute named counts by itself: the row that expects V_count of both "bare" and "part"
  // has 2.
  int checkedWhenFixed;
};

// The "..." on either side lets other calls come before and after, so the write in the middle is
// what decides. This must stay above the table, whose rows copy it while they are initialized in
// order of definition.
std::string const kWrite = R"j(["...", "ZEPPLMClientCoreAttrMgr::SetInteger(V_count) = 3 -> S_OK", "..."])j";

// Rows whose name says "after" put a sound entry before the vacuous one, so a complaint that
// pointed at the start of the list or object would fail them.
Vacuous const kVacuous[] = {
    {"a journal of nothing but any calls", R"j({"journal": ["..."]})j", "", R"j(["..."])j",
     "step 1 (SetIntegerSva)'s expected \"journal\" holds nothing but \"...\", which every journal matches, and so "
     "checks nothing",
     R"j({"journal": )j" + kWrite + "}", "", 1},
    {"a journal of any calls twice", R"j({"journal": ["...", "..."]})j", "", R"j(["...", "..."])j",
     "holds nothing but \"...\"", R"j({"journal": )j" + kWrite + "}", "", 1},
    {"a step's event that names no field", R"j({"events": [{}]})j", "", "{}]",
     "an expected event that names none of category, object, type and action checks nothing of its event",
     R"j({"events": [{"action": 8}]})j", "", 1},
    {"a scenario's event that names no field, after one that does", "", R"j({"events": [{"action": 8}, {}]})j", "{}]",
     "an expected event that names none of", "", R"j({"events": [{"action": 8}]})j", 1},
    {"null out-value of a setter", R"j({"result": "S_OK", "out": null})j", "", "null",
     "step 1 (SetIntegerSva) hands back no out-value, so an expected \"out\" checks nothing", R"j({"result": "S_OK"})j",
     "", 1},
    {"an out-value of a setter", R"j({"out": 3})j", "", "3}", "hands back no out-value", "",
     R"j({"attributes": {"part": {"V_count": 3}}})j", 1},
    {"an instance value under a name nothing writes", "", R"j({"instanceValues": {"part": {"V_natur": null}}})j",
     "\"V_natur\"",
     "the instance value \"V_natur\" is expected under a name that neither the late type \"Part\" declares nor a "
     "step on \"part\" names: nothing is recorded under it, so it checks nothing",
     "", R"j({"instanceValues": {"part": {"V_nature": null}}})j", 1},
    {"instance values of an object without a knowledge instance", "",
     R"j({"instanceValues": {"bare": {"V_nature": null}}})j", "\"bare\"",
     "the object \"bare\" has no knowledge instance (its \"faces\" turn it off), so the expected instance values of "
     "\"bare\" check nothing",
     "", R"j({"instanceValues": {"part": {"V_nature": null}}})j", 1},
    {"instance values of no object", "", R"j({"instanceValues": {}})j", "{}}",
     "the expected \"instanceValues\" name no object, and so check nothing", "",
     R"j({"instanceValues": {"part": {"V_count": null}}})j", 1},
    {"attributes of no object", "", R"j({"attributes": {}})j", "{}}",
     "the expected \"attributes\" name no object, and so check nothing", "",
     R"j({"attributes": {"part": {"V_count": 3}}})j", 1},
    {"no attribute of an object, after an object's that names one", "",
     R"j({"attributes": {"bare": {"V_count": null}, "part": {}}})j", "{}}",
     "the expected attributes of \"part\" name no attribute, and so check nothing", "",
     R"j({"attributes": {"bare": {"V_count": null}, "part": {"V_count": 3}}})j", 2},
    {"an attribute the late type does not declare", "", R"j({"attributes": {"part": {"V_cont": 3}}})j", "\"V_cont\"",
     "the late type \"Part\" declares no attribute \"V_cont\"", "", R"j({"attributes": {"part": {"V_count": 3}}})j", 1},
    {"disciplines of no object", "", R"j({"disciplines": {}})j", "{}}",
     "the expected \"disciplines\" name no object, and so check nothing", "", R"j({"disciplines": {"part": ""}})j", 1},
    {"no excluded host call", R"j({"journalExcludes": []})j", "", "[]}",
     "step 1 (SetIntegerSva)'s \"journalExcludes\" is empty, and so checks nothing",
     R"j({"journalExcludes": ["ZEPPLMClientCoreAttrMgr::SetDouble(V_count)"]})j", "", 1},
    {"any calls excluded, after a host call", R"j({"journalExcludes": ["ZEPIList::GetItemCount", "..."]})j", "",
     R"j("..."]})j", "holds \"...\", which stands for no call and so excludes nothing",
     R"j({"journalExcludes": ["ZEPIList::GetItemCount"]})j", "", 1},
    {"a reference count excluded", R"j({"journalExcludes": ["ZEPBaseUnknown::Release"]})j", "",
     R"j("ZEPBaseUnknown::Release"]})j",
     "the expected host call \"ZEPBaseUnknown::Release\" is never matched: a step's journal leaves out AddRef and "
     "Release",
     R"j({"journalExcludes": ["ZEPPLMClientCoreAttrMgr::SetDouble(V_count)"]})j", "", 1},
    {"a step's empty expect", "{}", "", "{}", "step 1 (SetIntegerSva)'s \"expect\" is empty, and so checks nothing",
     R"j({"result": "S_OK"})j", "", 1},
    {"the scenario's empty expect", "", "{}", "{}", "the scenario's \"expect\" is empty, and so checks nothing", "",
     R"j({"balanced": true})j", 1},
};

// Line and column, 1-based, of `offset` in `text`.
std::pair<int, int> Place(std::string const& text, std::size_t offset) {
  // For offset 4 in "ab\ncd", the "d", one newline lies before it, so the line is 2; that newline
  // is at 2, its line starts at 3, and the column is 4 - 3 + 1 = 2.
  int line = 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
  // The search starts one before the offset, so that a newline at the offset itself belongs to the
  // line it ends. Offset 0 is set apart because 0 - 1 would wrap round and search the whole text.
  std::size_t const lineStart = offset == 0 ? std::string::npos : text.rfind('\n', offset - 1);
  return {line, static_cast<int>(offset - (lineStart == std::string::npos ? 0 : lineStart + 1)) + 1};
}

// Each row is run twice: as refused, where exit code, silence on standard output, place and reason
// are compared, and then as fixed, where the report must show that something was checked.
TEST(VacuousExpectations, AreRefusedWhereWrittenAndTheirFixedFormsCheck) {
  for (Vacuous const& row : kVacuous) {
    // The rows share the same assertions, so a failure needs the row's name to tell which one it
    // was.
    SCOPED_TRACE(row.name);
    std::string const text = Scenario(row.stepExpect, row.expect);
    std::string const& piece = row.stepExpect.empty() ? row.expect : row.stepExpect;
    // Searching with the key in front finds the member itself, and adding the key's length moves
    // on to the first character of its value.
    std::size_t const pieceAt = text.find("\"expect\": " + piece) + std::string("\"expect\": ").size();
    std::size_t const within = piece.find(row.at);
    // Checked before the sum below, which npos would turn into a meaningless offset. ASSERT leaves
    // the whole test, so the rows after a broken one do not run.
    ASSERT_NE(std::string::npos, within) << "the row's place is in its text";
    // For the step's "{}" the text has six lines before it, then 13 spaces and the 10 characters
    // of the key, which gives 7:24; for the scenario's "{}" there are 2 spaces, which gives 7:13.
    auto const [line, column] = Place(text, pieceAt + within);
    ScenarioFile refused("vacuous.json", text);
    ProgramRun run = RunZepSandbox({refused.Path()});
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out) << "nothing runs";
    std::string const where =
        "zep-sandbox: " + refused.Path() + ":" + std::to_string(line) + ":" + std::to_string(column) + ": ";
    // Found at 0, not just somewhere: the message has to begin with the place.
    EXPECT_EQ(0u, run.err.find(where)) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(row.says)) << run.err;
    // The first newline must also be the last character, so a second complaint or a trailing note
    // would fail here.
    EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << "one line: " << run.err;

    ScenarioFile fixed("fixed.json", Scenario(row.fixedStepExpect, row.fixedExpect));
    ProgramRun fixedRun = RunZepSandbox({"--json", fixed.Path()});
    EXPECT_EQ(0, fixedRun.exitCode) << fixedRun.err << fixedRun.out;
    json const report = ParseReport(fixedRun);
    // An exit code of 0 alone would also come from a run that checked nothing; the count tells the
    // two apart.
    EXPECT_EQ(row.checkedWhenFixed, report["expectations"]["checked"]);
    EXPECT_EQ(json::array(), report["expectations"]["failed"]);
  }
}

// The library records some instance values under names the late type need
// not declare; expecting them checks what it recorded.
TEST(VacuousExpectations, InstanceValuesUnderUndeclaredNamesTheLibraryRecordsAreKept) {
  // `step` is a whole step object and `expected` the instance values of "part"; both are pasted
  // into the scenario as they are, so each must be complete JSON.
  struct Case {
    char const* name;
    std::string step;
    std::string expected;
  } const cases[] = {
      {"an empty list, recorded under the attribute its step names",
       R"j({"call": "InitialSetValue", "object": "part", "attribute": "V_empty", "value": {"list": []}})j",
       R"j({"V_empty": "[]"})j"},
      {"a discipline found, recorded without a write",
       R"j({"call": "SetDisciplineValue", "object": "part", "value": {"string": "Mechanical"}})j",
       R"j({"V_discipline": "Mechanical"})j"},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.name);
    // The late type declares only V_count here, so V_empty and V_discipline are both undeclared.
    // The first is named by its step, while the second step names no attribute at all, so the two
    // rows reach the expectation by different ways.
    ScenarioFile file("recorded.json", R"j({
  "disciplineTypes": [{"text": "Mechanical", "type": "MechanicalDiscipline"}],
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"}]}],
  "objects": [{"name": "part", "lateType": "Part",
               "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2", "ZEPPrdPsiPLMPropertiesForApplicationAdaptor"]}],
  "steps": [)j" + row.step + R"j(],
  "expect": {"instanceValues": {"part": )j" +
                                           row.expected + R"j(}}
})j");
    ProgramRun run = RunZepSandbox({"--json", file.Path()});
    EXPECT_EQ(0, run.exitCode) << run.err << run.out;
    // The count of 1 shows that the expected value was really compared, not merely let through.
    EXPECT_EQ(1, ParseReport(run)["expectations"]["checked"]);
  }
}

}  // namespace
