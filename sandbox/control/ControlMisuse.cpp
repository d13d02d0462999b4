// The misuse records and the lost-record counts, read by each caller from a
// place of its own: every reading takes what the sandbox recorded since the
// last reading by code of the same loaded object, so that what one module
// drains is still there for the program's check. A step's module cannot
// drain them at all (ZEPSandboxSteps.h).

#include "ZEPSandbox.h"

#include "ControlGuard.h"
#include "ZEPSandboxRecording.h"

#include <array>
#include <cstddef>
#include <iterator>
#include <mutex>
#include <new>

namespace ZEPSandbox {
namespace {

struct Reader {
  void const* image = nullptr;
  std::size_t releaseFaults = 0;
  std::size_t outOfRangeReads = 0;
  LostRecords lost;
};

// Every record the sandbox made, kept for as long as the process runs; the
// readers' places in them. Callers beyond the last place share it.
struct Log {
  std::mutex mutex;
  std::vector<std::string> releaseFaults;
  std::vector<std::string> outOfRangeReads;
  LostRecords lost;
  std::array<Reader, 32> readers;
  std::size_t readerCount = 0;
};

Log& TheLog() {
  // Never destroyed: a module's static destructor may read at exit.
  static Log* log = new Log();
  return *log;
}

Reader& ReaderOf(Log& log, void const* image) {
  for (std::size_t i = 0; i < log.readerCount; ++i) {
    if (log.readers[i].image == image) return log.readers[i];
  }
  if (log.readerCount == log.readers.size()) return log.readers.back();
  Reader& reader = log.readers[log.readerCount++];
  reader.image = image;
  return reader;
}

void Add(LostRecords& into, LostRecords const& more) {
  into.journalEntries += more.journalEntries;
  into.releaseFaults += more.releaseFaults;
  into.outOfRangeReads += more.outOfRangeReads;
  into.tombs += more.tombs;
  into.notifications += more.notifications;
}

LostRecords Since(LostRecords const& now, LostRecords const& seen) {
  return LostRecords{now.journalEntries - seen.journalEntries, now.releaseFaults - seen.releaseFaults,
                     now.outOfRangeReads - seen.outOfRangeReads, now.tombs - seen.tombs,
                     now.notifications - seen.notifications};
}

// Moves what the object model recorded since into the log; records that the
// log cannot hold for want of memory are counted as lost.
void Append(std::vector<std::string>& log, std::vector<std::string>&& taken, long& lost) {
  if (taken.empty()) return;
  try {
    log.reserve(log.size() + taken.size());
  } catch (std::bad_alloc const&) {
    lost += static_cast<long>(taken.size());
    throw;
  }
  log.insert(log.end(), std::make_move_iterator(taken.begin()), std::make_move_iterator(taken.end()));
}

std::vector<std::string> ReadSince(std::vector<std::string> const& log, std::size_t& place) {
  std::vector<std::string> read(log.begin() + static_cast<std::ptrdiff_t>(place), log.end());
  place = log.size();
  return read;
}

}  // namespace

std::vector<std::string> ReleaseFaults() {
  void const* const caller = __builtin_return_address(0);
  if (ZEPSandboxControl::Refused("ZEPSandbox::ReleaseFaults()", caller)) return {};
  Log& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  Append(log.releaseFaults, ZEPSandboxRecording::TakeReleaseFaults(), log.lost.releaseFaults);
  return ReadSince(log.releaseFaults, ReaderOf(log, ZEPSandboxControl::ImageOf(caller)).releaseFaults);
}

std::vector<std::string> OutOfRangeReads() {
  void const* const caller = __builtin_return_address(0);
  if (ZEPSandboxControl::Refused("ZEPSandbox::OutOfRangeReads()", caller)) return {};
  Log& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  Append(log.outOfRangeReads, ZEPSandboxRecording::TakeOutOfRangeReads(), log.lost.outOfRangeReads);
  return ReadSince(log.outOfRangeReads, ReaderOf(log, ZEPSandboxControl::ImageOf(caller)).outOfRangeReads);
}

LostRecords TakeLostRecords() {
  void const* const caller = __builtin_return_address(0);
  if (ZEPSandboxControl::Refused("ZEPSandbox::TakeLostRecords()", caller)) return LostRecords();
  Log& log = TheLog();
  std::lock_guard<std::mutex> lock(log.mutex);
  Add(log.lost, ZEPSandboxRecording::TakeLost());
  Reader& reader = ReaderOf(log, ZEPSandboxControl::ImageOf(caller));
  LostRecords const taken = Since(log.lost, reader.lost);
  reader.lost = log.lost;
  return taken;
}

}  // namespace ZEPSandbox
