#include "ZEPJournalSpill.h"

#include "ZEPResultCodes.h"
#include "ZEPTextTable.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <unistd.h>

namespace ZEPCli {

namespace {

std::size_t const kPiece = 1 << 20;

// In $TMPDIR (or /tmp), its name removed as soon as it is open.
std::FILE* UnnamedFile() {
  char const* folder = std::getenv("TMPDIR");
  std::string path = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") + "/zep-sandbox-XXXXXX";
  int const descriptor = mkstemp(path.data());
  if (descriptor < 0) return nullptr;
  unlink(path.c_str());
  std::FILE* file = fdopen(descriptor, "w+b");
  if (file == nullptr) close(descriptor);
  return file;
}

void PutLength(std::string& out, std::uint64_t value) {
  for (int byte = 0; byte < 8; ++byte) out.push_back(static_cast<char>((value >> (8 * byte)) & 0xFF));
}

void PutText(std::string& out, std::string const& text) {
  PutLength(out, text.size());
  out += text;
}

// Reads the entries written by JournalSpill::Add, in pieces of any size.
class EntryReader {
 public:
  explicit EntryReader(std::function<void(ZEPSandbox::JournalEntry const&)> const& visit) : _visit(visit) {}

  void Take(char const* data, std::size_t size) {
    _held.append(data, size);
    std::size_t at = 0;
    ZEPSandbox::JournalEntry entry;
    while (Read(at, entry)) _visit(entry);
    _held.erase(0, at);
  }
  bool Whole() const { return _held.empty(); }

 private:
  bool Length(std::size_t& at, std::uint64_t& value) const {
    if (_held.size() - at < 8) return false;
    value = 0;
    for (int byte = 0; byte < 8; ++byte)
      value |= static_cast<std::uint64_t>(static_cast<unsigned char>(_held[at + byte])) << (8 * byte);
    at += 8;
    return true;
  }
  bool Text(std::size_t& at, std::string& text) const {
    std::uint64_t size = 0;
    if (!Length(at, size) || _held.size() - at < size) return false;
    text.assign(_held, at, size);
    at += size;
    return true;
  }
  // Advances `at` past the entry only when all of it is held.
  bool Read(std::size_t& at, ZEPSandbox::JournalEntry& entry) const {
    std::size_t next = at;
    std::uint64_t result = 0;
    if (!Text(next, entry.operation) || !Text(next, entry.object) || !Text(next, entry.argument) ||
        !Text(next, entry.detail) || next == _held.size())
      return false;
    bool const hasResult = _held[next++] != 0;
    if (hasResult && !Length(next, result)) return false;
    entry.result = hasResult ? std::optional<long>(static_cast<long>(result)) : std::nullopt;
    at = next;
    return true;
  }

  std::function<void(ZEPSandbox::JournalEntry const&)> const& _visit;
  std::string _held;
};

}  // namespace

TemporaryFile::TemporaryFile(std::string const& what) : _file(UnnamedFile()), _what(what) {
  if (_file == nullptr) Fail("make");
}

TemporaryFile::~TemporaryFile() {
  std::fclose(_file);
}

void TemporaryFile::Fail(char const* doing) const {
  throw std::runtime_error(std::string("cannot ") + doing + " the temporary file that holds " + _what + ": " +
                           std::strerror(errno));
}

void TemporaryFile::Write(char const* data, std::size_t size) {
  if (size != 0 && std::fwrite(data, 1, size, _file) != size) Fail("write");
}

void TemporaryFile::ReadBack(std::function<void(char const* data, std::size_t size)> const& read) {
  if (std::fflush(_file) != 0) Fail("write");
  std::rewind(_file);
  std::vector<char> piece(kPiece);
  std::size_t size = 0;
  while ((size = std::fread(piece.data(), 1, piece.size(), _file)) != 0) read(piece.data(), size);
  if (std::ferror(_file) != 0) Fail("read");
  if (std::fseek(_file, 0, SEEK_END) != 0) Fail("read");
}

void TemporaryFile::CopyTo(std::ostream& out) {
  ReadBack([&](char const* data, std::size_t size) { out.write(data, static_cast<std::streamsize>(size)); });
}

JournalSpill::JournalSpill() : _file("a step's journal") {}

void JournalSpill::Add(ZEPSandbox::JournalEntry const& entry) noexcept {
  if (_failure) return;
  try {
    std::string const result = EntryResultText(entry);
    std::string const* measured[kMeasured] = {&entry.operation, &entry.object, &entry.argument, &entry.detail, &result};
    for (std::size_t column = 0; column < kMeasured; ++column) {
      _widths[column] = std::max(_widths[column], TextTable::Width(*measured[column]));
    }
    for (std::size_t column = 0; column < 4; ++column) PutText(_pending, *measured[column]);
    _pending.push_back(entry.result ? 1 : 0);
    if (entry.result) PutLength(_pending, static_cast<std::uint64_t>(*entry.result));
    ++_count;
    if (_pending.size() >= kPiece) {
      _file.Write(_pending);
      _pending.clear();
    }
  } catch (...) {
    _failure = std::current_exception();
  }
}

void JournalSpill::ForEach(std::function<void(ZEPSandbox::JournalEntry const&)> const& visit) {
  if (_failure) std::rethrow_exception(_failure);
  _file.Write(_pending);
  std::string().swap(_pending);
  EntryReader reader(visit);
  _file.ReadBack([&](char const* data, std::size_t size) { reader.Take(data, size); });
  if (!reader.Whole()) throw std::runtime_error("the temporary file that holds a step's journal ends inside an entry");
}

std::string EntryResultText(ZEPSandbox::JournalEntry const& entry) {
  return entry.result ? ResultHex(*entry.result) + " " + ResultMeaning(*entry.result) : std::string();
}

}  // namespace ZEPCli
