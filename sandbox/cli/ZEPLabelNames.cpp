#include "ZEPLabelNames.h"

#include <algorithm>
#include <cctype>

namespace ZEPCli {

void LabelNames::Add(std::string const& label, std::string const& name) {
  if (label.empty()) return;
  auto at =
      std::find_if(_names.begin(), _names.end(), [&](auto const& known) { return known.first.size() < label.size(); });
  _names.insert(at, {label, name});
}

std::string LabelNames::Translate(std::string const& text) const {
  if (_names.empty()) return text;
  std::string translated;
  std::size_t at = 0;
  while (at < text.size()) {
    bool replaced = false;
    for (auto const& [label, name] : _names) {
      if (text.compare(at, label.size(), label) != 0) continue;
      std::size_t end = at + label.size();
      if (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) continue;
      translated += name;
      at = end;
      replaced = true;
      break;
    }
    if (!replaced) translated += text[at++];
  }
  return translated;
}

}  // namespace ZEPCli
