#include "ZEPFatalSignals.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

namespace ZEPCli {

namespace {

struct Watched {
  int signal;
  char const* name;
};

Watched const kWatched[] = {
    {SIGSEGV, "SIGSEGV (segmentation fault)"}, {SIGBUS, "SIGBUS (bus error)"}, {SIGFPE, "SIGFPE (arithmetic fault)"},
    {SIGILL, "SIGILL (illegal instruction)"},  {SIGABRT, "SIGABRT (abort)"},
};
constexpr std::size_t kWatchedCount = sizeof kWatched / sizeof kWatched[0];

char const kEnds[] = "; the process ends by that signal\n";

// The handler reads what NowRunning wrote: the length is cleared while the
// text changes, so a signal in between writes no half-made text.
char gRunning[4096];
std::atomic<std::size_t> gRunningLength{0};

struct sigaction gReplaced[kWatchedCount];
stack_t gReplacedStack;
bool gOwnStack = false;
// A stack of its own, so that a module that overflows its stack still gets
// its line.
alignas(16) char gStack[64 * 1024];

void WriteAll(char const* text, std::size_t length) {
  while (length > 0) {
    ssize_t const written = write(STDERR_FILENO, text, length);
    if (written <= 0) return;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
}

// Only async-signal-safe calls: write(2), sigaction, raise.
extern "C" void OnFatalSignal(int signal) {
  char const* name = "a fatal signal";
  for (Watched const& watched : kWatched) {
    if (watched.signal == signal) name = watched.name;
  }
  WriteAll("zep-sandbox: ", 13);
  WriteAll(name, std::strlen(name));
  std::size_t const length = gRunningLength.load();
  if (length > 0) {
    WriteAll(" ", 1);
    WriteAll(gRunning, length);
  }
  WriteAll(kEnds, sizeof kEnds - 1);
  // SA_RESETHAND has put the default action back; the signal, blocked while
  // this runs, is delivered as the handler returns (a fault's instruction
  // would fault again anyway).
  raise(signal);
}

}  // namespace

FatalSignalWatch::FatalSignalWatch() {
  stack_t own{};
  own.ss_sp = gStack;
  own.ss_size = sizeof gStack;
  gOwnStack = sigaltstack(&own, &gReplacedStack) == 0;
  for (std::size_t index = 0; index < kWatchedCount; ++index) {
    struct sigaction action {};
    action.sa_handler = &OnFatalSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    sigaction(kWatched[index].signal, &action, &gReplaced[index]);
  }
}

FatalSignalWatch::~FatalSignalWatch() {
  for (std::size_t index = 0; index < kWatchedCount; ++index) {
    sigaction(kWatched[index].signal, &gReplaced[index], nullptr);
  }
  if (gOwnStack) sigaltstack(&gReplacedStack, nullptr);
  gRunningLength.store(0);
}

void NowRunning(std::string const& what) {
  gRunningLength.store(0);
  std::size_t const length = what.size() < sizeof gRunning ? what.size() : sizeof gRunning;
  std::memcpy(gRunning, what.data(), length);
  gRunningLength.store(length);
}

}  // namespace ZEPCli
