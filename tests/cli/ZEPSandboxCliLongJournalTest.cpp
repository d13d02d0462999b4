// A long journal, written out while its step runs rather than held: the
// JSON report is still the one document, member for member and byte for
// byte as written whole; no entry is lost, doubled or moved at the places
// where the sandbox hands a batch over or the report lets its text go; an
// entry of a call still open keeps its result; and a step's journal
// expectation still reads its whole journal.

#include "ZEPSandboxCliTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using ordered = nlohmann::ordered_json;

// Far more entries than the sandbox hands over at once (4,096) or the
// reports write between two drains: some 14 an item with AddRef and Release.
int const kItems = 2000;

// `items` integers given to a multi-valued attribute in one step, with the
// step's expectation and the host's choices given.
std::string ListScenario(int items, std::string const& expect = R"({"result": "S_OK"})", std::string const& host = "",
                         std::string const& extensions = "") {
  std::string list;
  for (int i = 0; i < items; ++i)
    list += (i == 0 ? "" : ", ") + std::string("{\"integer\": ") + std::to_string(i) + "}";
  return "{" + (host.empty() ? std::string() : "\"host\": " + host + ",\n") +
         R"("lateTypes": [{"name": "Part", "attributes": [{"name": "V_sizes", "kind": "integer", "multi": true}]}],
 "objects": [{"name": "part", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2")" +
         extensions + R"(]}],
 "values": {"sizes": {"list": [)" +
         list + R"(]}},
 "steps": [{"call": "InitialSetValue", "object": "part", "attribute": "V_sizes", "value": "sizes",
            "expect": )" +
         expect + "}]}\n";
}

std::vector<std::string> Keys(ordered const& object) {
  std::vector<std::string> keys;
  for (auto const& member : object.items()) keys.push_back(member.key());
  return keys;
}

// The report parsed with its members in their order; the test fails on a
// document that does not parse.
ordered Document(ProgramRun const& run) {
  ordered document = ordered::parse(run.out, nullptr, false);
  EXPECT_FALSE(document.is_discarded()) << run.out.substr(0, 2000);
  return document;
}

// The rows of a text report's journal: its operation column, in order, each
// row numbered one after the one before.
std::vector<std::string> TextJournalOperations(std::string const& report) {
  std::vector<std::string> operations;
  std::istringstream lines(report);
  std::string line;
  bool inJournal = false;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string number;
    std::string operation;
    words >> number >> operation;
    if (number == "#" && operation == "host") {
      inJournal = true;
    } else if (inJournal && number == std::to_string(operations.size() + 1)) {
      operations.push_back(operation);
    } else {
      inJournal = false;
    }
  }
  return operations;
}

TEST(LongJournal, JsonReportIsTheDocumentWrittenWhole) {
  ScenarioFile file("long-list.json", ListScenario(kItems));
  ProgramRun run = RunZepSandbox({"--json", "--journal-all", file.Path()});
  ASSERT_EQ(0, run.exitCode) << run.err;
  ordered const document = Document(run);
  // nlohmann's own writing of the whole document, as the report was written
  // before it was written a part at a time.
  EXPECT_EQ(document.dump(2, ' ', false, ordered::error_handler_t::replace) + "\n", run.out);
  EXPECT_EQ((std::vector<std::string>{"formatVersion", "scenario", "description", "library", "modelerKey", "steps",
                                      "objects", "events", "traces", "heldReferences", "misuse", "exceptions",
                                      "expectations", "exitCode"}),
            Keys(document));
  EXPECT_EQ(3, document["formatVersion"]);
  ASSERT_EQ(1u, document["steps"].size());
  ordered const& step = document["steps"][0];
  EXPECT_EQ((std::vector<std::string>{"number", "call", "object", "extension", "text", "note", "result", "out",
                                      "extensionCalls", "misuse", "exception", "notRunFor", "journal"}),
            Keys(step));

  // Every item fetched and appended once, in order, across every batch.
  std::vector<std::string> fetched;
  std::vector<std::string> appended;
  std::vector<std::string> operations;
  for (ordered const& entry : step["journal"]) {
    EXPECT_EQ((std::vector<std::string>{"operation", "object", "argument", "detail", "result"}), Keys(entry));
    std::string const operation = entry["operation"];
    operations.push_back(operation);
    if (operation == "ZEPIList::GetItem") fetched.push_back(entry["argument"]);
    if (operation == "ZEPPLMClientCoreAttrCollection::AppendInteger") {
      appended.push_back(entry["detail"]);
      EXPECT_EQ("0x00000000", entry["result"]);
    }
  }
  ASSERT_EQ(static_cast<std::size_t>(kItems), fetched.size());
  ASSERT_EQ(static_cast<std::size_t>(kItems), appended.size());
  for (int i = 0; i < kItems; ++i) {
    EXPECT_EQ(std::to_string(i + 1), fetched[static_cast<std::size_t>(i)]);
    EXPECT_EQ(std::to_string(i), appended[static_cast<std::size_t>(i)]);
  }
  EXPECT_GT(operations.size(), 10u * kItems);
  EXPECT_EQ("ZEPBaseUnknown::QueryInterface", operations.front());
  EXPECT_EQ("ZEPBaseUnknown::Release", operations.back());
  ordered const& attribute = document["objects"][0]["attributes"][0];
  EXPECT_EQ(static_cast<std::size_t>(kItems), attribute["value"].size());

  // The text report shows the same entries, numbered without a gap.
  ProgramRun text = RunZepSandbox({"--journal-all", file.Path()});
  ASSERT_EQ(0, text.exitCode) << text.err;
  EXPECT_EQ(operations, TextJournalOperations(text.out));
}

// The parts of the document around the steps and their journals, where
// commas and closings are written by hand: no step, a step of no host call,
// a step not run, steps before and after it, each journal detail.
TEST(LongJournal, EveryShapeOfDocumentIsTheOneWrittenWhole) {
  std::string const noSteps = R"({"objects": [], "steps": []})";
  std::string const threeSteps = R"({
  "lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"}]}],
  "objects": [{"name": "part", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"]},
              {"name": "spare", "lateType": "Part", "extensions": ["ThrowingWhenMadeModelAttributes"]}],
  "steps": [{"call": "ClearFaults"},
            {"call": "SetIntegerSva", "object": "spare", "attribute": "V_count", "value": 3},
            {"call": "SetIntegerSva", "object": "part", "attribute": "V_count", "value": 4,
             "expect": {"result": "S_OK"}}]
})";
  struct Case {
    char const* name;
    std::string scenario;
    std::vector<std::string> flags;
  };
  std::vector<Case> const cases = {
      {"no steps", noSteps, {"--json"}},
      {"no steps, journal", noSteps, {"--json", "--journal-all"}},
      {"three steps", threeSteps, {"--json"}},
      {"three steps, calls", threeSteps, {"--json", "--journal"}},
      {"three steps, every entry", threeSteps, {"--json", "--journal-all"}},
  };
  for (Case const& test : cases) {
    SCOPED_TRACE(test.name);
    ScenarioFile file("shape.json", test.scenario);
    std::vector<std::string> arguments = test.flags;
    arguments.insert(arguments.end(), {"--extensions", std::string(ZEP_TEST_MODULES_DIR) + "/ZEPThrowingModule.so"});
    arguments.push_back(file.Path());
    ProgramRun run = RunZepSandbox(arguments);
    ASSERT_EQ(test.scenario == noSteps ? 0 : 3, run.exitCode) << run.err;
    ordered const document = Document(run);
    EXPECT_EQ(document.dump(2, ' ', false, ordered::error_handler_t::replace) + "\n", run.out);
    bool const journal = test.flags.size() > 1;
    for (ordered const& step : document["steps"]) {
      EXPECT_EQ(journal, step.contains("journal"));
      if (journal && !step["notRunFor"].is_null()) {
        EXPECT_EQ(ordered::array(), step["journal"]);
      }
    }
  }
}

// An entry whose result is set only once the calls it made have ended: the
// action adaptor told of each append during the append. Handing over an
// entry of a call still open would lose its result; the lengths put the
// places where a batch is full at different calls.
TEST(LongJournal, AnEntryOfACallStillOpenKeepsItsResult) {
  for (int items : {kItems + 1, kItems + 2, kItems + 3}) {
    SCOPED_TRACE(items);
    ScenarioFile file("notified-list.json",
                      ListScenario(items, R"({"result": "S_OK"})", R"({"notifyDuringWrite": true})",
                                   R"(, "ZEPPrdPLMClientCoreInformSEOnActionAdaptor")"));
    ProgramRun run = RunZepSandbox({"--json", "--journal", file.Path()});
    ASSERT_EQ(0, run.exitCode) << run.err;
    std::size_t notified = 0;
    std::size_t answered = 0;
    ordered const document = Document(run);
    for (ordered const& entry : document["steps"][0]["journal"]) {
      if (entry["operation"] != "ZEPPLMClientCoreInformSEOnActionAdaptor::AfterAttributeModification") continue;
      ++notified;
      if (entry["result"] == "0x00000000") ++answered;
    }
    EXPECT_EQ(static_cast<std::size_t>(items), notified);
    EXPECT_EQ(notified, answered);
  }
}

// The step's expectation reads every call of its long journal, whether the
// report shows the journal or not: its first call, one in the middle, and
// the calls that end it, each after many batches were handed over. An unmet
// one lists the first thousand calls and says how many there were.
TEST(LongJournal, StepExpectationReadsTheWholeJournal) {
  std::string const last = std::to_string(kItems - 1);
  std::string const ending =
      R"(["...", "ZEPPLMClientCoreAttrCollection::AppendInteger(V_sizes) = )" + last + R"j( -> S_OK",
          "ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices(Product)",
          "ZEPPLMCommonPrivateEventServices::LogPLMEvent(Product)",
          "ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices(Product)",
          "ZEPPLMClientCoreAttrCollection::~ZEPPLMClientCoreAttrCollection",
          "ZEPPLMClientCoreAttrMgr::~ZEPPLMClientCoreAttrMgr"])j";
  struct Case {
    char const* name;
    std::string journal;
    int exitCode;
    std::string message;
  };
  std::vector<Case> const cases = {
      {"the first call", R"(["ZEPBaseUnknown::QueryInterface(ZEPIList) -> S_OK", "..."])", 0, ""},
      {"an item in the middle",
       R"j(["...", "ZEPIList::GetItem(1000) = sizes[1000]", "ZEPBaseUnknown::QueryInterface(ZEPICkeParm)",
          "ZEPICkeParm::GetParmType", "..."])j",
       0, ""},
      {"the calls that end it", ending, 0, ""},
      {"an item never appended",
       R"(["...", "ZEPPLMClientCoreAttrCollection::AppendInteger(V_sizes) = )" + std::to_string(kItems) +
           R"(", "..."])",
       1,
       "expected \"ZEPPLMClientCoreAttrCollection::AppendInteger(V_sizes) = " + std::to_string(kItems) +
           "\" in order after the calls matched before it"},
  };
  for (Case const& test : cases) {
    ScenarioFile file("expected-list.json",
                      ListScenario(kItems, R"({"result": "S_OK", "journal": )" + test.journal + "}"));
    for (char const* shown : {"", "--journal", "--journal-all"}) {
      SCOPED_TRACE(std::string(test.name) + " " + shown);
      std::vector<std::string> arguments = {"--json", file.Path()};
      if (*shown != '\0') arguments.insert(arguments.begin(), shown);
      ProgramRun run = RunZepSandbox(arguments);
      ASSERT_EQ(test.exitCode, run.exitCode) << run.err;
      ordered const expectations = Document(run)["expectations"];
      EXPECT_EQ(2, expectations["checked"]);
      if (test.message.empty()) {
        EXPECT_EQ(ordered::array(), expectations["failed"]);
      } else {
        ASSERT_EQ(1u, expectations["failed"].size());
        std::string const message = expectations["failed"][0]["message"];
        EXPECT_NE(std::string::npos, message.find(test.message)) << message.substr(0, 300);
        // The step's calls listed in part, and said to be.
        std::string const listed = "(the first 1000 of ";
        ASSERT_NE(std::string::npos, message.find(listed)) << message.substr(message.size() - 300);
        std::size_t const total = std::stoul(message.substr(message.find(listed) + listed.size()));
        EXPECT_GT(total, 5u * kItems);
        EXPECT_EQ(listed + std::to_string(total) + ")", message.substr(message.find(listed)));
        EXPECT_LT(message.size(), 200'000u);
      }
    }
  }
}

}  // namespace
