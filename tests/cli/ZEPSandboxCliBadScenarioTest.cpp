// A bad scenario file gets one clear complaint naming file, line and column
// of the fault, exit code 2, and no report: nothing runs from a scenario the
// program does not understand.

#include "ZEPSandboxCliTestSupport.h"

#include <gtest/gtest.h>

namespace {

struct BadScenario {
  char const* name;
  char const* text;
  int line;  // where the complaint points; 0: no position
  int column;
  char const* says;
};

// Each text is written with its fault where the row's line and column say.
BadScenario const kBadScenarios[] = {
    {"syntax error", "{\n  \"steps\": [\n    {\"call\": \"BeforeDelete\",}\n  ]\n}\n", 3, 29,
     "syntax error while parsing object key"},
    {"empty file", "", 1, 1, "unexpected end of input"},
    {"member named twice", "{\n  \"steps\": [],\n  \"steps\": []\n}\n", 3, 3, "the member \"steps\" appears twice"},
    {"unknown top-level field", "{\n  \"step\": []\n}\n", 2, 3, "unknown field \"step\" in the scenario"},
    {"unknown field of a call", R"({"lateTypes": [{"name": "Part"}],
 "objects": [{"name": "p", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"]}],
 "steps": [{"call": "GetIntegerSva", "object": "p", "attribute": "V_a", "value": 3}]})",
     3, 73, "unknown field \"value\" in step 1 (GetIntegerSva)"},
    {"wrong type of an attribute value",
     R"({"lateTypes": [{"name": "Part", "attributes": [{"name": "V_a", "kind": "integer"}]}],
 "objects": [{"name": "p", "lateType": "Part", "attributes": {"V_a": "three"}}]})",
     2, 70, "\"V_a\" (integer) must be an integer, not a string"},
    {"wrong type of a fault's count",
     R"({"faults": [{"operation": "ZEPIList::GetItem", "nth": "2", "code": "E_FAIL"}]})", 1, 55,
     "a fault's \"nth\" must be an integer, not a string"},
    {"integer out of range", R"({"values": {"big": {"integer": 3000000000}}})", 1, 32,
     "must be from -2147483648 to 2147483647"},
    {"malformed result code", R"({"faults": [{"operation": "ZEPIList::GetItem", "code": "0x8007005G"}]})", 1, 56,
     "must be a result code"},
    {"result code of more than sixteen digits",
     R"({"faults": [{"operation": "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue",
 "code": "0x00000000000000001"}]})",
     2, 10, "must be a result code"},
    {"wide code for an operation answering 32 bits",
     R"({"faults": [{"operation": "ZEPIList::GetItem", "code": "0x100000000"}]})", 1, 56,
     "a fault's \"code\" 0x0000000100000000 is wider than the 32-bit result code that \"ZEPIList::GetItem\" answers"},
    {"wide expected result", R"({"steps": [{"call": "ClearFaults", "expect": {"result": "0x0000000080070057"}}]})", 1,
     57, "must be a 32-bit result code"},
    {"a list's count that is no integer", R"({"values": {"l": {"list": [], "count": "many"}}})", 1, 40,
     "the value \"l\"'s \"count\" must be an integer, not a string"},
    {"a count on a value that is no list", R"({"values": {"i": {"integer": 1, "count": 2}}})", 1, 33,
     "unknown field \"count\" in the value \"i\""},
    {"unknown object", R"({"lateTypes": [{"name": "Part"}],
 "objects": [{"name": "p", "lateType": "Part"}],
 "steps": [{"call": "BeforeDelete", "object": "q"}]})",
     3, 47, "unknown object \"q\""},
    {"unknown attribute of an object", R"({"lateTypes": [{"name": "Part"}],
 "objects": [{"name": "p", "lateType": "Part", "attributes": {"V_b": 1}}]})",
     2, 63, "the late type \"Part\" declares no attribute \"V_b\""},
    {"unknown attribute in an expectation", R"({"lateTypes": [{"name": "Part"}],
 "objects": [{"name": "p", "lateType": "Part"}],
 "expect": {"attributes": {"p": {"V_b": 1}}}})",
     3, 34, "the late type \"Part\" declares no attribute \"V_b\""},
    {"unknown late type", R"({"objects": [{"name": "p", "lateType": "Pièce"}]})", 1, 40, "unknown late type \"Pièce\""},
    {"unknown value", R"({"steps": [{"call": "GetBaseEntity", "object": null}],
 "values": {"l": {"list": ["m"]}}})",
     2, 28, "unknown value \"m\""},
    {"a value that holds itself", R"({"values": {"l": {"list": [{"integer": 1}, "l"]}}})", 1, 44,
     "the value \"l\" holds itself"},
    {"unknown call", R"({"steps": [{"call": "SetNatureValues"}]})", 1, 21, "unknown call \"SetNatureValues\""},
    {"unknown extension class", R"({"lateTypes": [{"name": "Part"}],
 "objects": [{"name": "p", "lateType": "Part", "extensions": ["Recording"]}]})",
     2, 63, "unknown extension class \"Recording\""},
    {"a call the object's extensions do not take", R"({"lateTypes": [{"name": "Part"}],
 "objects": [{"name": "p", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"]}],
 "steps": [{"call": "SetNatureValue", "object": "p", "value": null}]})",
     3, 12, "the object \"p\" has no extension that is a ZEPPrdPsiPLMPropertiesForApplicationAdaptor"},
    {"unknown field of a step's expectation", R"({"steps": [{"call": "ClearFaults", "expect": {"journals": []}}]})", 1,
     47, "unknown field \"journals\" in step 1 (ClearFaults)'s \"expect\""},
    {"an expected host call ending in no result code",
     R"({"steps": [{"call": "ClearFaults", "expect": {"journal": ["...", "ZEPIList::GetItem(2) -> E_FAILED"]}}]})", 1,
     66, "ends in \"E_FAILED\", which is no result code"},
    {"an expected AddRef, which a step's journal leaves out",
     R"({"steps": [{"call": "ClearFaults", "expect": {"journal": ["ZEPBaseUnknown::AddRef = 2"]}}]})", 1, 59,
     "a step's journal leaves out AddRef and Release"},
    {"a value of a type the sandbox does not know", R"({"values": {"v": {"real": 1.5, "type": "Lenght"}}})", 1, 18,
     "no known type \"Lenght\" of the real family"},
};

TEST(BadScenarioFile, NamesWhereTheFaultIs) {
  for (BadScenario const& row : kBadScenarios) {
    SCOPED_TRACE(row.name);
    ScenarioFile file("bad.json", row.text);
    ProgramRun run = RunZepSandbox({file.Path()});
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out) << "nothing runs from a bad scenario";
    std::string where =
        "zep-sandbox: " + file.Path() + ":" + std::to_string(row.line) + ":" + std::to_string(row.column) + ": ";
    EXPECT_EQ(0u, run.err.find(where)) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(row.says)) << run.err;
    EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << "one line: " << run.err;
  }
}

}  // namespace
