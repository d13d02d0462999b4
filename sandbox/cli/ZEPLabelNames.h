#ifndef ZEPLabelNames_h
#define ZEPLabelNames_h

// The sandbox labels its objects by late type and a number that counts per
// process ("Part#1", "StringValue#4"); a report shows them under the names
// the scenario gave them ("part", "nature"), so that the same scenario gives
// the same report in any process.

#include <string>
#include <vector>

namespace ZEPCli {

class LabelNames {
 public:
  void Add(std::string const& label, std::string const& name);
  // Every known label in `text` replaced by its name, also where it heads a
  // member's label ("Part#1/ZEPIInstance" -> "part/ZEPIInstance"). A label
  // followed by a digit is another label and is left alone.
  std::string Translate(std::string const& text) const;

 private:
  std::vector<std::pair<std::string, std::string>> _names;  // longest label first
};

}  // namespace ZEPCli

#endif
