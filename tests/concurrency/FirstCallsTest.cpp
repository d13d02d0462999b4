// Sixteen threads making the first call of an operation that owns a
// function-local static at the same moment: one thread builds the static,
// the others wait for it, and every call works with the complete static.
// Each round loads the library afresh, so each round's first calls meet an
// unmade static.

#include "ZEPConcurrencyTestSupport.h"
#include "ZEPLoadedLibrary.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace ZEPConcurrency;
using Values = std::vector<ZEPSandbox::AttributeScalar>;

constexpr int kRounds = 4;

// One owning operation: the call thread `index` makes on its part, and the
// value that call leaves in the attribute it writes (for the discipline: the
// discipline type it adds to the part).
struct OwningOperation {
  char const* name;
  char const* attribute;  // null for the discipline
  HRESULT (*call)(LoadedPart const& part, ZEPIValue* value);
  ZEPIValue_var (*value)(int index);
  Values (*written)(int index);
};

// A row prints as its name, not as the bytes of its pointers.
void PrintTo(OwningOperation const& operation, std::ostream* out) {
  *out << operation.name;
}

std::string Nature(int index) {
  return "Nature" + std::to_string(index);
}

OwningOperation const kOperations[] = {
    {"SingleValueDispatch", "V_count",
     [](LoadedPart const& part, ZEPIValue* value) { return part.attributes->InitialSetValue("V_count", value); },
     [](int index) { return ZEPSandbox::MakeInteger(index); }, [](int index) { return Values{index}; }},
    {"ListDispatch", "V_counts",
     [](LoadedPart const& part, ZEPIValue* value) { return part.attributes->InitialSetValue("V_counts", value); },
     [](int index) {
       return ZEPSandbox::MakeList({ZEPSandbox::MakeInteger(index), ZEPSandbox::MakeInteger(-index)});
     },
     [](int index) {
       return Values{index, -index};
     }},
    {"SetNatureValue", "V_nature",
     [](LoadedPart const& part, ZEPIValue* value) { return part.properties->SetNatureValue(value); },
     [](int index) { return ZEPSandbox::MakeString(Nature(index)); }, [](int index) { return Values{Nature(index)}; }},
    {"SetDisciplineValue", nullptr,
     [](LoadedPart const& part, ZEPIValue* value) { return part.properties->SetDisciplineValue(value); },
     [](int) { return ZEPSandbox::MakeString("Mechanical"); },
     [](int) { return Values{std::string("MechanicalDiscipline")}; }},
    {"SetUsageValue", "V_usage",
     [](LoadedPart const& part, ZEPIValue* value) { return part.properties->SetUsageValue(value); },
     [](int index) { return ZEPSandbox::MakeString("Usage" + std::to_string(index)); },
     [](int index) { return Values{"Usage" + std::to_string(index)}; }},
};

Values Written(OwningOperation const& operation, ZEPBaseUnknown const* part) {
  if (operation.attribute == nullptr) return Values{ZEPSandbox::DisciplineOf(part)};
  return ZEPSandbox::ReadAttribute(part, operation.attribute).value_or(Values{});
}

// How often the journal shows each static made: fetches of the dictionary,
// and constructions of each property name.
struct Creations {
  int dictionaries = 0;
  int nature = 0;
  int discipline = 0;
  int usage = 0;
};

Creations CountCreations(std::vector<ZEPSandbox::JournalEntry> const& journal) {
  Creations made;
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    if (entry.operation == "ZEPCkeGlobalFunctions::GetParmDictionary") ++made.dictionaries;
    if (entry.operation != "ZEPString::ZEPString") continue;
    made.nature += entry.argument == "V_nature";
    made.discipline += entry.argument == "V_discipline";
    made.usage += entry.argument == "V_usage";
  }
  return made;
}

class FirstCalls : public ZEPLoaderTest {
 protected:
  // A loaded library and one part per thread, with the journal of string
  // lifetimes on from here.
  std::vector<LoadedPart> LoadWithParts() {
    using Kind = ZEPSandbox::AttributeKind;
    EXPECT_TRUE(library.Load()) << library.Error();
    EXPECT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {{"V_count", Kind::Integer, false},
                                                        {"V_counts", Kind::Integer, true},
                                                        {"V_nature", Kind::String, false},
                                                        {"V_discipline", Kind::String, false},
                                                        {"V_usage", Kind::String, false}}));
    EXPECT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
    std::vector<LoadedPart> parts;
    for (int index = 0; index < kThreads; ++index) parts.push_back(MakeLoadedPart(library));
    ZEPSandbox::JournalStringLifetimes(true);
    ZEPSandbox::ClearJournal();
    return parts;
  }

  void UnloadAfter(std::vector<LoadedPart>& parts) {
    ZEPSandbox::JournalStringLifetimes(false);
    parts.clear();
    ZEPSandbox::Reset();
    ASSERT_TRUE(library.Unload()) << library.Error();
  }
};

class EachOwningOperation : public FirstCalls, public ::testing::WithParamInterface<OwningOperation> {};

TEST_P(EachOwningOperation, BuildsItsStaticOnceForSixteenFirstCallers) {
  OwningOperation const& operation = GetParam();
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<LoadedPart> parts = LoadWithParts();
    std::vector<ZEPIValue_var> values;
    for (int index = 0; index < kThreads; ++index) values.push_back(operation.value(index));
    std::vector<HRESULT> results(kThreads, E_UNEXPECTED);

    RunTogether(kThreads, [&](int index) { results[index] = operation.call(parts[index], values[index]); });

    Creations const made = CountCreations(ZEPSandbox::Journal());
    std::string const name = operation.name;
    // The nature and usage go on through the single-value dispatch.
    bool const usesDictionary = name != "SetDisciplineValue";
    EXPECT_EQ(usesDictionary ? 1 : 0, made.dictionaries);
    EXPECT_EQ(name == "SetNatureValue" ? 1 : 0, made.nature);
    EXPECT_EQ(name == "SetDisciplineValue" ? 1 : 0, made.discipline);
    EXPECT_EQ(name == "SetUsageValue" ? 1 : 0, made.usage);
    for (int index = 0; index < kThreads; ++index) {
      SCOPED_TRACE("thread " + std::to_string(index));
      EXPECT_HR(S_OK, results[index]);
      EXPECT_EQ(operation.written(index), Written(operation, parts[index].part));
    }
    UnloadAfter(parts);
  }
}

INSTANTIATE_TEST_SUITE_P(Statics, EachOwningOperation, ::testing::ValuesIn(kOperations),
                         [](::testing::TestParamInfo<OwningOperation> const& info) { return info.param.name; });

// All five raced at once: each thread starts with another operation, so the
// first calls of different statics meet as well as those of one static.
TEST_F(FirstCalls, AllFiveStaticsRacedAtOnceAreEachBuiltOnce) {
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    std::vector<LoadedPart> parts = LoadWithParts();
    constexpr int kCount = static_cast<int>(sizeof(kOperations) / sizeof(kOperations[0]));
    std::vector<std::vector<ZEPIValue_var>> values(kThreads);
    for (int index = 0; index < kThreads; ++index) {
      for (OwningOperation const& operation : kOperations) values[index].push_back(operation.value(index));
    }
    std::vector<std::vector<HRESULT>> results(kThreads, std::vector<HRESULT>(kCount, E_UNEXPECTED));

    RunTogether(kThreads, [&](int index) {
      for (int step = 0; step < kCount; ++step) {
        int const which = (index + step) % kCount;
        results[index][which] = kOperations[which].call(parts[index], values[index][which]);
      }
    });

    Creations const made = CountCreations(ZEPSandbox::Journal());
    EXPECT_EQ(2, made.dictionaries);
    EXPECT_EQ(1, made.nature);
    EXPECT_EQ(1, made.discipline);
    EXPECT_EQ(1, made.usage);
    for (int index = 0; index < kThreads; ++index) {
      for (int which = 0; which < kCount; ++which) {
        OwningOperation const& operation = kOperations[which];
        SCOPED_TRACE(std::string(operation.name) + " on thread " + std::to_string(index));
        EXPECT_HR(S_OK, results[index][which]);
        EXPECT_EQ(operation.written(index), Written(operation, parts[index].part));
      }
    }
    UnloadAfter(parts);
  }
}

}  // namespace
