#include "ZEPSandboxTraces.h"

#include "ZEPSandboxKeyLabels.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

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
  // Made before the line is kept, so that running out of memory keeps
  // nothing and echoes nothing.
  std::string const line = echo.load(std::memory_order_relaxed) ? hidden.heading + ": " + hidden.text + "\n" : "";
  Lines& lines = TheLines();
  std::lock_guard<std::mutex> lock(lines.mutex);
  lines.lines.push_back(std::move(hidden));
  if (!line.empty()) {
    // One write per line, so that lines of different threads never mix.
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
