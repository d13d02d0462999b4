#include "ZEPSandboxTraces.h"

#include "ZEPSandboxKeyLabels.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

// Never destroyed: a channel or a thread's stream may end during the
// process's exit.
struct Lines {
  std::mutex mutex;
  std::vector<ZEPSandbox::TraceLine> lines;
};

Lines& TheLines() {
  static Lines* lines = new Lines;
  return *lines;
}

std::atomic<bool> echo{true};

}  // namespace

void ZEPSandboxRecordTraceLine(std::string const& heading, std::string const& text) {
  ZEPSandbox::TraceLine hidden{heading, text};
  ZEPSandboxHideKeysIn(hidden.heading);
  ZEPSandboxHideKeysIn(hidden.text);
  Lines& lines = TheLines();
  std::lock_guard<std::mutex> lock(lines.mutex);
  lines.lines.push_back(hidden);
  if (echo.load(std::memory_order_relaxed)) {
    // One write per line, so that lines of different threads never mix.
    std::string line = hidden.heading + ": " + hidden.text + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
  }
}

namespace ZEPSandboxTraces {

std::vector<ZEPSandbox::TraceLine> Lines() {
  ::Lines& lines = TheLines();
  std::lock_guard<std::mutex> lock(lines.mutex);
  return lines.lines;
}

void ClearLines() {
  ::Lines& lines = TheLines();
  std::lock_guard<std::mutex> lock(lines.mutex);
  lines.lines.clear();
}

void SetEcho(bool enabled) {
  echo.store(enabled, std::memory_order_relaxed);
}

}  // namespace ZEPSandboxTraces
