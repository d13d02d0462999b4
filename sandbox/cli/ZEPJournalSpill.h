#ifndef ZEPJournalSpill_h
#define ZEPJournalSpill_h

// What the reports write out while the run goes on without holding it in
// memory: a long journal and the JSON report are kept in temporary files
// (removed as they close) and read back once, in order.

#include "ZEPSandbox.h"

#include <array>
#include <cstdio>
#include <exception>
#include <functional>
#include <ostream>
#include <string>

namespace ZEPCli {

// A file in $TMPDIR (or /tmp) whose name is removed at once, so that it is
// gone when closed, however the process ends. Every failure to make, write or read it
// throws std::runtime_error with what failed: a report is never written with
// a part of it missing.
class TemporaryFile {
 public:
  explicit TemporaryFile(std::string const& what);
  ~TemporaryFile();
  TemporaryFile(TemporaryFile const&) = delete;
  TemporaryFile& operator=(TemporaryFile const&) = delete;

  void Write(char const* data, std::size_t size);
  void Write(std::string const& text) { Write(text.data(), text.size()); }
  // Reads from the start: each piece read, in order, to `read`. The file may
  // be written again afterwards, at its end.
  void ReadBack(std::function<void(char const* data, std::size_t size)> const& read);
  void CopyTo(std::ostream& out);

 private:
  [[noreturn]] void Fail(char const* doing) const;

  std::FILE* _file;
  std::string _what;
};

// A step's journal as a report shows it, the object and detail already named
// as the scenario names them. Add may run where nothing may throw (it is fed
// from the sandbox's journal sink): a failure is kept and thrown by
// ForEach, so the step's report is never written short.
class JournalSpill {
 public:
  // The texts of an entry a text report measures: operation, object,
  // argument, detail and the result as the text report shows it.
  static constexpr std::size_t kMeasured = 5;

  JournalSpill();
  void Add(ZEPSandbox::JournalEntry const& entry) noexcept;
  std::size_t Size() const { return _count; }
  // The widest of each measured text over every entry (TextTable::Width).
  std::array<std::size_t, kMeasured> const& Widths() const { return _widths; }
  // Every entry, in order.
  void ForEach(std::function<void(ZEPSandbox::JournalEntry const&)> const& visit);

 private:
  TemporaryFile _file;
  std::string _pending;  // entries not written to the file yet
  std::size_t _count = 0;
  std::array<std::size_t, kMeasured> _widths{};
  std::exception_ptr _failure;
};

// An entry's result as the text report shows it: "0x00000000 success", or
// empty for an operation that answers no code.
std::string EntryResultText(ZEPSandbox::JournalEntry const& entry);

}  // namespace ZEPCli

#endif
