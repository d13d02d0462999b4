// A report names each object as the scenario does: every sandbox label in a
// text becomes its name, read from the left, and a label followed by a digit
// is another label.

#include "ZEPLabelNames.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

// One row of the table: the labels a translator is told, a text, and that text after translation.
// The test builds a fresh translator for each row, so labels added for one row can't change
// another's result.
struct Translation {
  char const* name;
  // A vector of pairs rather than a map, because a row may give the same label twice to show that
  // the earlier name wins, which needs both entries and their order.
  std::vector<std::pair<std::string, std::string>> labels;  // added in this order
  std::string text;
  std::string translated;
};

// Where two known labels start at the same place, the longer one wins: in "A#5x#7 A#5x" the first
// word becomes "seven" as a whole, while the second matches only "A#5" and keeps its x, giving
// "fivex".
Translation const kTranslations[] = {
    {"a label alone", {{"Part#1", "part"}}, "Part#1", "part"},
    {"a label heading a member's", {{"Part#1", "part"}}, "Part#1/ZEPIInstance", "part/ZEPIInstance"},
    {"a label inside a text",
     {{"IntegerValue#3", "three"}},
     "Release below zero: IntegerValue#3 again",
     "Release below zero: three again"},
    {"every label of a text",
     {{"IntegerValue#3", "three"}, {"IntegerValue#4", "four"}},
     "[IntegerValue#4, IntegerValue#3, IntegerValue#4]",
     "[four, three, four]"},
    {"a label followed by a digit is another", {{"Part#1", "part"}}, "Part#12/ZEPIInstance", "Part#12/ZEPIInstance"},
    {"the longer number where both are known",
     {{"Part#1", "part"}, {"Part#12", "gauge"}},
     "Part#12 Part#1",
     "gauge part"},
    {"an unknown number", {{"Part#1", "part"}}, "Part#2 and Part#", "Part#2 and Part#"},
    {"a number written otherwise", {{"Part#1", "part"}}, "Part#01", "Part#01"},
    {"the same number under two stems",
     {{"key#1", "PrdModelerKey"}, {"Part#1", "part"}},
     "Part#1 holds key#1",
     "part holds PrdModelerKey"},
    {"a stem the text only ends with", {{"Part#1", "part"}}, "SubPart#1", "Subpart"},
    {"the longer label ending at the same place", {{"Part#1", "part"}, {"Big Part#1", "big"}}, "a Big Part#1", "a big"},
    {"the label starting first, though another ends first",
     {{"A#5", "five"}, {"A#5x#7", "seven"}},
     "A#5x#7 A#5x",
     "seven fivex"},
    {"a label's first name stays", {{"Part#1", "part"}, {"Part#1", "other"}}, "Part#1", "part"},
    {"nothing known", {}, "Part#1", "Part#1"},
};

TEST(LabelNames, TranslatesEveryLabelFromTheLeft) {
  for (Translation const& row : kTranslations) {
    SCOPED_TRACE(row.name);
    ZEPCli::LabelNames names;
    // The labels go in before the text is translated. The row without labels skips this loop and
    // expects its text back unchanged.
    for (auto const& [label, name] : row.labels) names.Add(label, name);
    EXPECT_EQ(names.Translate(row.text), row.translated);
  }
}

}  // namespace
