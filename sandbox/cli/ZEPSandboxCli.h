#ifndef ZEPSandboxCli_h
#define ZEPSandboxCli_h

// zep-sandbox: runs a scenario file against the adaptor library on the
// sandbox host.
//
//   zep-sandbox [--json] [--journal | --journal-all] [--require-expectations]
//               [--step N] [--library PATH]
//               [--extensions PATH]... SCENARIO.json
//
// The library is loaded with dlopen at the start and unloaded with dlclose
// at the end, as the host's loader does; the extension modules (the
// sandbox's own, then each --extensions in order) are loaded after it and
// unloaded before it, the last first.

#include <ostream>
#include <string>
#include <vector>

namespace ZEPCli {

// The program's exit codes.
enum ExitCode : int {
  kExitSuccess = 0,             // the scenario ran; steps may have failed
  kExitExpectationsFailed = 1,  // the scenario ran and some of its expectations were not met, or the host was misused
  kExitBadInput = 2,            // an unusable command line, scenario, library or extension module
  kExitModuleThrew = 3,         // the scenario ran and a module threw out of a step or an object's making
};

// `arguments` without the program name. The report goes to `out`, every
// complaint to `err` in one line.
int RunCommandLine(std::vector<std::string> const& arguments, std::ostream& out, std::ostream& err);

}  // namespace ZEPCli

#endif
