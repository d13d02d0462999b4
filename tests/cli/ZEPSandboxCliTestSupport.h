#ifndef ZEPSandboxCliTestSupport_h
#define ZEPSandboxCliTestSupport_h

// Running zep-sandbox as a user does: the built program in a process of its
// own, its output and exit code kept; and scenario files written for a test.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

struct ProgramRun {
  int exitCode = -1;  // -1 when the program did not end normally
  int signal = 0;     // the signal that ended it, 0 when it exited
  std::string out;
  std::string err;
};

// The built zep-sandbox with these arguments.
ProgramRun RunZepSandbox(std::vector<std::string> const& arguments);
// Any program, by its path, with these arguments.
ProgramRun RunProgram(std::string const& program, std::vector<std::string> const& arguments);

// The examples/*.json scenarios, by file name.
std::vector<std::string> ExampleScenarios();
std::string ExamplePath(std::string const& name);

// A scenario file in a fresh folder of its own, removed when the object goes.
class ScenarioFile {
 public:
  ScenarioFile(std::string const& name, std::string const& text);
  ~ScenarioFile();

  ScenarioFile(ScenarioFile const&) = delete;
  ScenarioFile& operator=(ScenarioFile const&) = delete;

  std::string const& Path() const { return _path; }

 private:
  std::string _folder;
  std::string _path;
};

// "values" with a chain of lists, one a line after the first: "a0" holds
// {"integer": 1} and each next one holds the one before, up to
// "a<length - 1>", which nests `length` lists. With `holderFirst` they are
// named "b<length - 1>" (the first) down to "b000", so that each list holds
// one whose name sorts after its own.
std::string ChainOfLists(int length, bool holderFirst = false);

// The report of a --json run; a parse failure shows in the test's output
// and gives null.
nlohmann::json ParseReport(ProgramRun const& run);

#endif
