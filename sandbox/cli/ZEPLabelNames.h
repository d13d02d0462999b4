#ifndef ZEPLabelNames_h
#define ZEPLabelNames_h

// The sandbox labels its objects by late type and a number that counts per
// process ("Part#1", "StringValue#4"); a report shows them under the names
// the scenario gave them ("part", "nature"), so that the same scenario gives
// the same report in any process.

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace ZEPCli {

class LabelNames {
 public:
  // `label` is the sandbox's: a stem, '#' and a number. Anything else, and a
  // label already known, is not taken: the first name given to a label stays.
  void Add(std::string const& label, std::string const& name);
  // Every known label in `text` replaced by its name, also where it heads a
  // member's label ("Part#1/ZEPIInstance" -> "part/ZEPIInstance"). A label
  // followed by a digit is another label and is left alone. Read from the
  // left, a label that starts earlier goes first, and of two that start at
  // the same place the longer. Linear in the text.
  std::string Translate(std::string const& text) const;

 private:
  std::unordered_map<std::string, std::string> _names;  // by label
  // The lengths of the labels' stems (the text before the last '#'), each
  // once, longest first: where a label that ends at a number may start.
  std::vector<std::size_t> _stemLengths;
  std::size_t _longest = 0;
};

}  // namespace ZEPCli

#endif
