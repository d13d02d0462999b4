#include "ZEPLabelNames.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>

namespace ZEPCli {

namespace {

bool IsDigit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Where the number of a "stem#number" label starts; npos for another text.
std::size_t NumberStart(std::string const& label) {
  std::size_t at = label.size();
  while (at > 0 && IsDigit(label[at - 1])) --at;
  if (at == label.size() || at == 0 || label[at - 1] != '#') return std::string::npos;
  return at;
}

}  // namespace

void LabelNames::Add(std::string const& label, std::string const& name) {
  std::size_t number = NumberStart(label);
  if (number == std::string::npos || !_names.emplace(label, name).second) return;
  std::size_t const stem = number - 1;
  auto at = std::lower_bound(_stemLengths.begin(), _stemLengths.end(), stem, std::greater<std::size_t>());
  if (at == _stemLengths.end() || *at != stem) _stemLengths.insert(at, stem);
  if (label.size() > _longest) _longest = label.size();
}

std::string LabelNames::Translate(std::string const& text) const {
  if (_names.empty()) return text;
  // A known label ends where a run of digits that follows a '#' ends, since
  // a label followed by a digit is not that label; so only there is a label
  // looked up, once per length of stem.
  struct Match {
    std::size_t start;
    std::size_t end;
    std::string const* name;
  };
  std::size_t copied = 0;  // text before it is in `translated`
  auto matchEndingAt = [&](std::size_t hash, std::size_t& end) -> std::optional<Match> {
    end = hash + 1;
    while (end < text.size() && IsDigit(text[end])) ++end;
    if (end == hash + 1) return std::nullopt;
    for (std::size_t stem : _stemLengths) {
      if (stem > hash - copied) continue;
      auto known = _names.find(text.substr(hash - stem, end - hash + stem));
      if (known != _names.end()) return Match{hash - stem, end, &known->second};
    }
    return std::nullopt;
  };
  std::string translated;
  std::size_t hash = text.find('#');
  while (hash != std::string::npos) {
    std::size_t end = 0;
    std::optional<Match> match = matchEndingAt(hash, end);
    if (!match) {
      hash = text.find('#', hash + 1);
      continue;
    }
    // A longer label may start as early or earlier and end at a later run,
    // when its stem holds a '#' and digits; none reaches past the longest.
    for (std::size_t later = text.find('#', end); later != std::string::npos && later < match->start + _longest;
         later = text.find('#', later + 1)) {
      std::size_t laterEnd = 0;
      std::optional<Match> other = matchEndingAt(later, laterEnd);
      if (other && other->start <= match->start) match = other;
    }
    translated.append(text, copied, match->start - copied);
    translated += *match->name;
    copied = match->end;
    hash = text.find('#', copied);
  }
  if (copied == 0) return text;
  translated.append(text, copied, std::string::npos);
  return translated;
}

}  // namespace ZEPCli
