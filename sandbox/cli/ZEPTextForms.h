#ifndef ZEPTextForms_h
#define ZEPTextForms_h

// How the reports write values in text.

#include "ZEPRealText.h"
#include "ZEPScenario.h"

#include <string>
#include <vector>

namespace ZEPCli {

// In double quotes, with quotes, backslashes and control characters escaped
// as in JSON.
std::string QuotedText(std::string const& text);
// The shortest decimal text that reads back to the same double.
using ZEPSandboxTexts::RealText;
// "YYYY-MM-DD hh:mm:ss" in UTC, as the host's time writes it.
std::string DateText(long long seconds);
// A knowledge value as a step writes it: a named one by its name, an inline
// one by its type and content ("Integer(3)", "Length(2.5)", "List[...]").
std::string ValueSpecText(ValueSpec const& value);

// A JSON value on one line, items and members separated by ", ".
std::string JsonText(nlohmann::json const& value);
// A real, or a list of them, in the report's JSON form (a number, or "nan",
// "inf", "-inf"), as JsonText writes it but with those three bare.
std::string RealsText(nlohmann::json const& value);

template <class Item, class Render>
std::string ListOf(std::vector<Item> const& items, Render render) {
  std::string text = "[";
  for (std::size_t index = 0; index < items.size(); ++index) {
    if (index > 0) text += ", ";
    text += render(items[index]);
  }
  return text + "]";
}

}  // namespace ZEPCli

#endif
