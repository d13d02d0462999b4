// A bad scenario file gets one clear complaint naming file, line and column
// of the fault, exit code 2, and no report: nothing runs from a scenario the
// program does not understand.

#include "ZEPSandboxCliTestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

using namespace std::string_literals;

namespace {

std::string Repeated(std::string const& text, std::size_t times) {
  std::string repeated;
  for (std::size_t i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// "values" with a chain of names, one a line from line 2: "v0" names "v1",
// and so on to "v<length>", which holds `last`.
std::string ChainOfNames(int length, std::string const& last) {
  std::string text = "{\"values\": {\n";
  // Each name refers to the one after it, so following "v0" visits the whole chain. The trailing
  // comma is valid JSON because the entry for "v<length>" is written after the loop in every case.
  for (int i = 0; i < length; ++i) text += "\"v" + std::to_string(i) + "\": \"v" + std::to_string(i + 1) + "\",\n";
  // `last` is inserted as raw JSON, so a name must come with its own quotes. Passing "v0" in
  // quotes closes the chain into a cycle; with length 0 this entry is the only one.
  return text + "\"v" + std::to_string(length) + "\": " + last + "}}\n";
}

// "values" from line 2, one a line: "a0" a list of ten integers, and each
// next one a list naming the one before ten times, up to "a<last>".
std::string ListsOfTen(int last) {
  // Only the "values" member is written, without the braces of the document, so that a row can put
  // other members after it. "a<i>" lands on line i + 2 and its value at column 7, which is why the
  // row stopped by "a7" expects 9, 7.
  std::string values = "\"values\": {\n\"a0\": {\"list\": [";
  // The separator goes before each integer except the first, since JSON allows no trailing comma.
  // With its ten integers and itself, "a0" counts as 11 items.
  for (int i = 0; i < 10; ++i) values += (i == 0 ? "{\"integer\": " : ", {\"integer\": ") + std::to_string(i) + "}";
  values += "]}";
  // Each round multiplies the expanded size by about ten while adding just one short line: 11
  // items for "a0", then 1 + 10 * 11 = 111 for "a1" and 1 + 10 * 111 = 1111 for "a2". By "a7" a
  // single list would count 111,111,111 items, far over the limit, though the file stays small.
  // With `last` at 0 only "a0" is written.
  for (int i = 1; i <= last; ++i) {
    std::string const before = "\"a" + std::to_string(i - 1) + "\"";
    // The comma and line break end the entry before this one, so no comma is left over after the
    // last list. One plain name and nine copies with a leading comma make the ten.
    values += ",\n\"a" + std::to_string(i) + "\": {\"list\": [" + before + Repeated(", " + before, 9) + "]}";
  }
  // This brace closes "values" only. The caller adds the outer pair, and a comma if more members
  // follow.
  return values + "}";
}

// One step, its value written at column 90 of its line, and the object it
// is on on the next line.
std::string StepWithValue(std::string const& value) {
  // The raw string's text before the value is 89 characters long, which puts the value at column
  // 90; renaming the call, object or attribute here moves the columns that rows expect. A name
  // inside the value is found from there: in {"list": ["a255"]} ten characters precede the name,
  // so it stands at column 100. The late type and the object are declared after the step, so the
  // names the step uses have a declaration. The outer braces are again left to the caller.
  return R"("steps": [{"call": "InitialSetValue", "object": "part", "attribute": "V_count", "value": )" + value +
         R"(}],
"lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"}]}],
"objects": [{"name": "part", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"]}])";
}

// One faulty scenario and the complaint it must draw. The position belongs to the exact layout of
// the text, so adding a space or a line break to a row means counting again. In the row that
// declares a late type twice, for example, column 43 is where the second "Part" begins, not the
// first.
struct BadScenario {
  char const* name;
  // A std::string, because a scenario may contain a NUL byte. The row that has one uses the s
  // literal suffix, which keeps the full length; a plain C string would end at that byte and lose
  // what follows it.
  std::string text;
  int line;  // where the complaint points; 0: no position
  // Columns count from 1, as lines do: the empty file is faulted at 1, 1. In the syntax error row,
  // column 29 is the closing brace after the stray comma, where a key was expected.
  int column;
  // A part of the complaint that is enough to recognise it. The test searches for it, so the
  // wording around it may change without touching the row.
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
    {"a fault on an operation the sandbox does not have",
     R"({"faults": [{"operation": "ZEPPLMClientCoreAttrMgr::SetInt", "code": "E_FAIL"}]})", 1, 13,
     "a fault's \"operation\" \"ZEPPLMClientCoreAttrMgr::SetInt\" is not a host operation that answers a result code"},
    {"a fault on an operation that answers a count",
     R"({"faults": [{"operation": "ZEPIList::GetItemCount", "code": "E_FAIL"}]})", 1, 13,
     "\"ZEPIList::GetItemCount\" is not a host operation that answers a result code"},
    {"a step's fault on an operation that answers a text",
     R"({"steps": [{"call": "ClearFaults",
 "faults": [{"operation": "ZEPIValue::GetTextValue", "code": "E_FAIL"}]}]})",
     2, 13, "\"ZEPIValue::GetTextValue\" is not a host operation that answers a result code"},
    {"a fault's optional that is no boolean",
     R"({"faults": [{"operation": "ZEPIList::GetItem", "code": "E_FAIL", "optional": "yes"}]})", 1, 78,
     "a fault's \"optional\" must be"},
    {"wide expected result", R"({"steps": [{"call": "ClearFaults", "expect": {"result": "0x0000000080070057"}}]})", 1,
     57, "must be a 32-bit result code"},
    {"a list's count that is no integer", R"({"values": {"l": {"list": [], "count": "many"}}})", 1, 40,
     "the value \"l\"'s \"count\" must be an integer, not a string"},
    {"a count on a value that is no list", R"({"values": {"i": {"integer": 1, "count": 2}}})", 1, 33,
     "unknown field \"count\" in the value \"i\""},
    {"a step's date beyond the host's dates",
     R"({"lateTypes": [{"name": "Part", "attributes": [{"name": "V_d", "kind": "date"}]}],
 "objects": [{"name": "p", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"]}],
 "steps": [{"call": "SetDateSva", "object": "p", "attribute": "V_d", "value": 9223372036854775807}]})",
     3, 12, "9223372036854775807 seconds is outside the dates the host knows (years 1 to 9999)"},
    {"an initial date beyond the host's dates",
     R"({"lateTypes": [{"name": "Part", "attributes": [{"name": "V_d", "kind": "date"}]}],
 "objects": [{"name": "p", "lateType": "Part", "attributes": {"V_d": 9223372036854775807}}]})",
     2, 70, "9223372036854775807 seconds is outside the dates the host knows (years 1 to 9999)"},
    {"an initial date before the host's dates, among others",
     R"({"lateTypes": [{"name": "Part", "attributes": [{"name": "V_d", "kind": "date", "multi": true}]}],
 "objects": [{"name": "p", "lateType": "Part", "attributes": {"V_d": [0, -62135596801]}}]})",
     2, 70, "-62135596801 seconds is outside the dates the host knows (years 1 to 9999)"},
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
    {"a late type declared twice", R"({"lateTypes": [{"name": "Part"}, {"name": "Part"}]})", 1, 43,
     "the late type \"Part\" is declared twice"},
    {"an attribute declared twice in one late type, after another type's of the same name",
     R"({"lateTypes": [{"name": "A", "attributes": [{"name": "V_a", "kind": "integer"}]},
 {"name": "B", "attributes": [{"name": "V_a", "kind": "integer"}, {"name": "V_a", "kind": "real"}]}]})",
     2, 76, "the late type \"B\" declares \"V_a\" twice"},
    {"an object declared twice", R"({"lateTypes": [{"name": "Part"}],
 "objects": [{"name": "p", "lateType": "Part"}, {"name": "p", "lateType": "Part"}]})",
     2, 58, "the object \"p\" is declared twice"},
    {"two extensions of one name on an object, after another object's of that name",
     R"({"lateTypes": [{"name": "Part"}],
 "objects": [{"name": "p", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"]},
  {"name": "q", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2", "ZEPEPsiModelAttributesPsiAdaptor2"]}]})",
     3, 89, "the object \"q\" has two extensions named \"ZEPEPsiModelAttributesPsiAdaptor2\""},
    {"a step's extension that only another object has",
     R"({"lateTypes": [{"name": "Part"}],
 "objects": [{"name": "p", "lateType": "Part", "extensions": [{"class": "ZEPEPsiModelAttributesPsiAdaptor2", "name": "x"}]},
  {"name": "q", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"]}],
 "steps": [{"call": "GetIntegerSva", "object": "q", "extension": "x", "attribute": "V_a"}]})",
     4, 66, "the object \"q\" has no extension named \"x\""},
    {"unknown late type", R"({"objects": [{"name": "p", "lateType": "Pièce"}]})", 1, 40, "unknown late type \"Pièce\""},
    {"unknown value", R"({"steps": [{"call": "GetBaseEntity", "object": null}],
 "values": {"l": {"list": ["m"]}}})",
     2, 28, "unknown value \"m\""},
    {"a value that holds itself", R"({"values": {"l": {"list": [{"integer": 1}, "l"]}}})", 1, 44,
     "the value \"l\" holds itself"},
    {"a cycle closed at the end of a long chain of names", ChainOfNames(20000, "\"v0\""), 20002, 11,
     "the value \"v0\" holds itself"},
    {"unknown call", R"({"steps": [{"call": "SetNatureValues"}]})", 1, 21, "unknown call \"SetNatureValues\""},
    {"a line break in a name, which the complaint escapes", R"({"steps": [{"call": "Set\nNatureValue"}]})", 1, 21,
     R"(unknown call "Set\nNatureValue")"},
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
    {"a NUL byte after the document, then more", "{\"steps\": []}\n\0{\"steps\": 1}"s, 2, 1, "a NUL byte"},
    {"a NUL inside a host text",
     R"({"lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"}]}],
 "objects": [{"name": "p", "lateType": "Part", "extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"]}],
 "steps": [{"call": "GetIntegerSva", "object": "p", "attribute": "V_count\u0000junk"}]})",
     3, 66, "a text may not hold a NUL character"},
    {"a NUL inside a member name", R"({"steps": [], "st\u0000eps": []})", 1, 15, "a text may not hold a NUL character"},
    {"a number beyond the range of a double", R"({"values": {"t": {"string": "1e999"}, "big": {"real": 1e400}}})", 1,
     55, "a number beyond the range of a double"},
    {"lists nested deeper than the limit", std::string(100000, '[') + std::string(100000, ']'), 1, 257,
     "nested deeper than the 256 levels"},
    {"objects nested far deeper than the limit, one a line",
     Repeated("{\"a\":\n", 100000) + "1" + std::string(100000, '}'), 257, 1, "nested deeper than the 256 levels"},
    // A list of ten holds 11 items, the list naming it ten times 111: each
    // list made counts every value it holds, a named list each time; the
    // lists up to "a6" hold 12,345,675 in all.
    {"lists that expand beyond the limit, each naming the one before ten times", "{" + ListsOfTen(8) + "}", 9, 7,
     "with the value \"a7\", the values expand to more than the 16777216 items a scenario may have"},
    // "a5" holds 1,111,111 and the lists before it 123,455: the step's list
    // alone stays within the limit, but not with the named values.
    {"a step's list naming a named list fifteen times, past the limit",
     "{" + ListsOfTen(5) + ",\n" + StepWithValue("{\"list\": [\"a5\"" + Repeated(", \"a5\"", 14) + "]}") + "}", 8, 90,
     "with the value \"step1.value\", the values expand to more than the 16777216 items"},
    // A text counts one item and one for each of its bytes, each time it is
    // held: 1 + 4096 * 4097 is one more item than the limit.
    {"a list holding a long text 4096 times",
     "{\"values\": {\"t\": {\"string\": \"" + std::string(4096, 't') + "\"},\n\"l\": {\"list\": [\"t\"" +
         Repeated(", \"t\"", 4095) + "]}}}",
     2, 6, "with the value \"l\", the values expand to more than the 16777216 items"},
    {"a chain of 257 named lists, each holding the one before", "{" + ChainOfLists(257) + "}", 258, 19,
     "the value \"a256\" nests lists deeper than the 256 levels a scenario may have, by holding \"a255\""},
    // The values are read in the order of their names.
    {"a chain of 257 named lists, each holding one named after it", "{" + ChainOfLists(257, true) + "}", 258, 19,
     "the value \"b000\" nests lists deeper than the 256 levels a scenario may have, by holding \"b001\""},
    {"a step's list holding a chain of 256 named lists",
     "{" + ChainOfLists(256) + ",\n" + StepWithValue("{\"list\": [\"a255\"]}") + "}", 258, 100,
     "the value \"step1.value\" nests lists deeper than the 256 levels a scenario may have, by holding \"a255\""},
    {"a member named twice whose name holds a line break", R"({"st\neps": [], "st\neps": []})", 1, 17,
     "the member \"st\\neps\" appears twice"},
    {"a member named twice inside a member named twice", R"({"values": {"l": {"list": [], "list": [1]}}, "values": 1})",
     1, 31, "the member \"list\" appears twice"},
};

// Each row goes through the real program: its text is put in a scenario file, the program runs on
// that path, and exit code, standard output and standard error are all checked. The checks are
// EXPECTs, so one failing row still lets the rest run, and the trace names the row that failed.
TEST(BadScenarioFile, NamesWhereTheFaultIs) {
  for (BadScenario const& row : kBadScenarios) {
    SCOPED_TRACE(row.name);
    ScenarioFile file("bad.json", row.text);
    ProgramRun run = RunZepSandbox({file.Path()});
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out) << "nothing runs from a bad scenario";
    // The program's name, the path, the line and the column, in the order the complaint gives
    // them. The trailing ": " matters: without it an expected column 1 would also match a
    // complaint at column 12.
    std::string where =
        "zep-sandbox: " + file.Path() + ":" + std::to_string(row.line) + ":" + std::to_string(row.column) + ": ";
    // Zero means that the complaint starts with this prefix. A match further on would mean that
    // something else was printed before it.
    EXPECT_EQ(0u, run.err.find(where)) << run.err;
    EXPECT_NE(std::string::npos, run.err.find(row.says)) << run.err;
    // The first line break must be the last character, so there is exactly one line and it is
    // ended. This is why a name holding a line break has to be escaped in the complaint. On empty
    // output size() - 1 wraps round to the same value as npos and this comparison holds, so it is
    // the prefix check that fails then.
    EXPECT_EQ(run.err.size() - 1, run.err.find('\n')) << "one line: " << run.err;
  }
}

// What the path names is refused before anything is read from it, with one
// line that says what it is.
TEST(BadScenarioFile, RefusesWhatIsNoScenarioFileBeforeReading) {
  // The file itself is never given to the program. It supplies a path to which each case adds its
  // own suffix, so that all the cases sit beside it under related names.
  ScenarioFile folder("folder.json", "{}");
  std::string directory = folder.Path() + ".d";
  // An ASSERT, since the cases below mean nothing if the directory isn't there. mkdir also fails
  // when the name is already taken.
  ASSERT_EQ(0, mkdir(directory.c_str(), 0700));
  std::string pipe = folder.Path() + ".pipe";
  // Opening a pipe for reading normally waits until someone opens it for writing, and nobody does
  // here. A program that opened the path before looking at its kind would hang instead of printing
  // the complaint.
  ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
  // Sparse files of zeros: one byte over the limit is refused by its size,
  // one at the limit is read (and refused for its first byte).
  auto zeros = [&](char const* suffix, off_t size) {
    std::string path = folder.Path() + suffix;
    // With braces this is a temporary that creates an empty file and closes it at the end of the
    // statement; truncate needs the file to exist already.
    std::ofstream{path};
    // Growing a file with truncate fills it with zero bytes, usually without using disk space for
    // them. The check is an EXPECT because an ASSERT returns without a value, which a lambda
    // returning a string can't do.
    EXPECT_EQ(0, truncate(path.c_str(), size));
    return path;
  };
  // 64 shifted left by 20 is 67,108,864 bytes, so this file has 67,108,865.
  std::string over = zeros(".over", (off_t{64} << 20) + 1);
  // Exactly the limit, which is still allowed. The complaint expected for it is about the byte at
  // 1:1 and not about the size, which shows that the program went on to read it.
  std::string at = zeros(".at", off_t{64} << 20);
  // Here `says` is all that follows the program's name, with the path in it. Only the file at the
  // limit has a line and column, as the others are refused before there is any content to point
  // at. /dev/zero never ends, so a size limit checked by reading alone would be a poor way to turn
  // it down; its kind settles it.
  struct Case {
    std::string path;
    std::string says;
  } const cases[] = {
      {directory, directory + ": is a directory"},
      {"/dev/zero", "/dev/zero: is not a regular file"},
      {pipe, pipe + ": is not a regular file"},
      {over, over + ": is larger than the 64 MiB a scenario may have"},
      {at, at + ":1:1: a NUL byte, which no scenario may hold"},
      {folder.Path() + ".missing", folder.Path() + ".missing: cannot be read"},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.path);
    ProgramRun run = RunZepSandbox({row.path});
    EXPECT_EQ(2, run.exitCode);
    EXPECT_EQ("", run.out);
    // The whole output is compared, line break included, so a second line or an extra word fails
    // the case. The table test above looks only for the prefix and a part of the message.
    EXPECT_EQ("zep-sandbox: " + row.says + "\n", run.err);
  }
}

}  // namespace
