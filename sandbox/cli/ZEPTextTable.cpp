#include "ZEPTextTable.h"

#include <algorithm>

namespace ZEPCli {

std::size_t TextTable::Width(std::string const& text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string TextTable::Row(std::vector<std::string> const& row, std::vector<std::size_t> const& widths,
                           std::string const& indent) {
  std::string line = indent;
  for (std::size_t column = 0; column < row.size(); ++column) {
    line += row[column];
    if (column + 1 < row.size()) {
      std::size_t const width = column < widths.size() ? widths[column] : 0;
      line += std::string(width > Width(row[column]) ? width - Width(row[column]) + 2 : 2, ' ');
    }
  }
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

void TextTable::Print(std::ostream& out, std::string const& indent) const {
  for (std::string const& line : Lines(indent)) out << line << '\n';
}

std::vector<std::string> TextTable::Lines(std::string const& indent) const {
  std::vector<std::size_t> widths;
  for (auto const& row : _rows) {
    if (widths.size() < row.size()) widths.resize(row.size(), 0);
    for (std::size_t column = 0; column < row.size(); ++column) {
      widths[column] = std::max(widths[column], Width(row[column]));
    }
  }
  std::vector<std::string> lines;
  for (auto const& row : _rows) lines.push_back(Row(row, widths, indent));
  return lines;
}

}  // namespace ZEPCli
