#ifndef ZEPTextTable_h
#define ZEPTextTable_h

// A table of text in aligned columns, for a person to read at a glance.

#include <ostream>
#include <string>
#include <vector>

namespace ZEPCli {

class TextTable {
 public:
  explicit TextTable(std::vector<std::string> headings) : _rows{std::move(headings)} {}

  void Add(std::vector<std::string> row) { _rows.push_back(std::move(row)); }
  bool Empty() const { return _rows.size() <= 1; }

  // Each row on its own line after `indent`; columns two spaces apart, the
  // last one not padded.
  void Print(std::ostream& out, std::string const& indent) const;
  // The same lines, the headings first, for a caller that prints something
  // under some rows.
  std::vector<std::string> Lines(std::string const& indent) const;

  // One row on its own, its columns padded to `widths` (in characters), for
  // a table written a row at a time.
  static std::string Row(std::vector<std::string> const& row, std::vector<std::size_t> const& widths,
                         std::string const& indent);
  // Columns line up by characters, not bytes: UTF-8 continuation bytes take
  // no room.
  static std::size_t Width(std::string const& text);

 private:
  std::vector<std::vector<std::string>> _rows;
};

}  // namespace ZEPCli

#endif
