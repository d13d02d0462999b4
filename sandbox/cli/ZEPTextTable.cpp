/*
 * Lays out rows of text as aligned columns. Lines measures all rows before it pads any, and Print
 * writes the result line by line.
 */
#include "ZEPTextTable.h"

#include <algorithm>

namespace ZEPCli {

namespace {

// Columns line up by characters, not bytes: UTF-8 continuation bytes take
// no room.
std::size_t Width(std::string const& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

}  // namespace

void TextTable::Print(std::ostream& out, std::string const& indent) const {
  for (std::string const& line : Lines(indent)) out << line << '\n';
}

std::vector<std::string> TextTable::Lines(std::string const& indent) const {
  std::vector<std::string> lines;
  std::vector<std::size_t> widths;
  for (auto const& row : _rows) {
    // Rows may differ in length; the widths grow to fit the longest.
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t column = 0; column < row.size(); ++column) {
      widths[column] = std::max(widths[column], Width(row[column]));
    }
  }
  for (auto const& row : _rows) {
    std::string line = indent;
    for (std::size_t column = 0; column < row.size(); ++column) {
      line += row[column];
      // The last cell of a row gets no padding. In a column of width 5, "ab" is followed by 5 - 2
      // + 2 = 5 spaces. The subtraction cannot wrap, since the width is the column's maximum.
      if (column + 1 < row.size()) line += std::string(widths[column] - Width(row[column]) + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

}  // namespace ZEPCli
