/*
 * Runs a program in a child process whose standard output and error go to files in a fresh
 * temporary folder, then hands back both texts with the way the process ended. The same folder
 * maker serves the scenario files, which last as long as their object. Trouble with the folder,
 * the start or the report is recorded as a test failure instead of thrown, and the caller gets a
 * default value.
 */
#include "ZEPSandboxCliTestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

namespace {

std::string ReadFile(std::string const& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// mkdtemp overwrites the six X's in place, so it needs a writable, null-terminated copy of the
// pattern. An empty result means that no folder was made.
std::string FreshFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zep-sandbox-test-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  char* made = mkdtemp(buffer.data());
  return made != nullptr ? std::string(made) : std::string();
}

}  // namespace

ProgramRun RunZepSandbox(std::vector<std::string> const& arguments) {
  return RunProgram(ZEP_SANDBOX_PROGRAM, arguments);
}

ProgramRun RunProgram(std::string const& program, std::vector<std::string> const& arguments) {
  ProgramRun run;
  std::string folder = FreshFolder();
  if (folder.empty()) {
    ADD_FAILURE() << "no temporary folder";
    return run;
  }
  std::string outPath = folder + "/out";
  std::string errPath = folder + "/err";

  std::vector<std::string> words = {program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // argv points into the strings of `words`, so `words` must neither change nor go away before the
  // spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Files, unlike pipes, let the child write any amount while the parent only waits.
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t child = 0;
  // posix_spawn returns its error number and does not search PATH.
  int spawned = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << argv[0];
  } else {
    int status = 0;
    waitpid(child, &status, 0);
    // An exit with 2 gives exitCode 2 and signal 0; a death by SIGSEGV gives -1 and SIGSEGV.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    run.out = ReadFile(outPath);
    run.err = ReadFile(errPath);
  }
  std::filesystem::remove_all(folder);
  return run;
}

std::vector<std::string> ExampleScenarios() {
  std::vector<std::string> names;
  for (auto const& entry : std::filesystem::directory_iterator(ZEP_EXAMPLES_DIR)) {
    if (entry.is_regular_file() && entry.path().extension() == ".json")
      names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting keeps runs alike.
  std::sort(names.begin(), names.end());
  return names;
}

std::string ExamplePath(std::string const& name) {
  return std::string(ZEP_EXAMPLES_DIR) + "/" + name;
}

ScenarioFile::ScenarioFile(std::string const& name, std::string const& text) : _folder(FreshFolder()) {
  _path = _folder + "/" + name;
  std::ofstream(_path, std::ios::binary) << text;
}

ScenarioFile::~ScenarioFile() {
  if (!_folder.empty()) std::filesystem::remove_all(_folder);
}

nlohmann::json ParseReport(ProgramRun const& run) {
  // The false turns exceptions off, so bad text comes back as a discarded value.
  nlohmann::json report = nlohmann::json::parse(run.out, nullptr, false);
  if (report.is_discarded()) {
    ADD_FAILURE() << "the report is no JSON document:\n" << run.out << run.err;
    return nlohmann::json();
  }
  return report;
}

std::string ChainOfLists(int length, bool holderFirst) {
  // With length 3 and `holderFirst`, i = 0, 1, 2 give b002, b001, b000. Padding to three digits
  // keeps text order equal to number order up to length 1000.
  auto name = [&](int i) {
    if (!holderFirst) return "\"a" + std::to_string(i) + "\"";
    std::string const digits = std::to_string(length - 1 - i);
    return "\"b" + std::string(digits.size() < 3 ? 3 - digits.size() : 0, '0') + digits + "\"";
  };
  std::string values = "\"values\": {\n" + name(0) + ": {\"list\": [{\"integer\": 1}]}";
  for (int i = 1; i < length; ++i) values += ",\n" + name(i) + ": {\"list\": [" + name(i - 1) + "]}";
  return values + "}";
}
