// A thousand loads and unloads of the library, each with the calls that make
// every function-local static, in an order that changes from cycle to
// cycle. Every unload must destroy exactly what the load and the calls made,
// in the reverse order, give back every reference, and leave nothing behind
// that grows from one cycle to the next.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPIPsiModelAttributes.h"
#include "ZEPLoadedLibrary.h"
#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPPLMClientCoreKeyRegistration.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPProcessMemory.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"
#include "ZEPUnicodeString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <vector>

namespace {

using Properties = ZEPPrdPsiPLMPropertiesForApplicationAdaptor;
using ModelAttributes = ZEPEPsiModelAttributesPsiAdaptor2;

constexpr int kCycles = 1000;
// Cycles run before the memory is first measured: the allocator's and the
// loader's own caches fill during the first loads.
constexpr int kWarmUpCycles = 100;
// The allocator may place a cycle's blocks a little differently each time:
// what one cycle keeps varies by this much around what it really keeps.
constexpr long kPlacementBytes = 16;
// A container of the sandbox (the journal, the key table) that doubles its
// storage keeps more in a handful of cycles; all of them together stay under
// this.
constexpr long kContainerGrowthBytes = 64 * 1024;

// The five operations that own a function-local static.
enum class Operation { SingleValueDispatch, ListDispatch, SetNature, SetDiscipline, SetUsage };
constexpr std::size_t kOperations = 5;

// The statics that an operation's call makes when they are not made yet, in
// the order it makes them, by what their lives show in the journal: a
// dictionary handle is a fetch and a release of "ParmDictionary", a name a
// ZEPString of its text. The nature and the usage go on through the
// single-value dispatch, which makes its dictionary handle after the name.
std::vector<std::string> StaticsMadeBy(Operation operation) {
  switch (operation) {
    case Operation::SingleValueDispatch:
      return {"single-value dictionary"};
    case Operation::ListDispatch:
      return {"list dictionary"};
    case Operation::SetNature:
      return {"V_nature", "single-value dictionary"};
    case Operation::SetDiscipline:
      return {"V_discipline"};
    case Operation::SetUsage:
      break;
  }
  return {"V_usage", "single-value dictionary"};
}

// The statics that `order` makes, in the order it makes them.
std::vector<std::string> StaticsMadeIn(std::array<Operation, kOperations> const& order) {
  std::vector<std::string> made;
  for (Operation operation : order) {
    for (std::string const& each : StaticsMadeBy(operation)) {
      if (std::find(made.begin(), made.end(), each) == made.end()) made.push_back(each);
    }
  }
  return made;
}

// A static's step in the journal: both dictionary handles show as a fetch
// or a release of the one dictionary.
std::string StepOf(std::string const& made) {
  return made.find("dictionary") != std::string::npos ? "dictionary" : made;
}

bool IsPropertyName(std::string const& text) {
  return text == "V_nature" || text == "V_discipline" || text == "V_usage";
}

// The statics' creations among the calls' journal, in order.
std::vector<std::string> Creations(std::vector<ZEPSandbox::JournalEntry> const& journal) {
  std::vector<std::string> steps;
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    if (entry.operation == "ZEPCkeGlobalFunctions::GetParmDictionary") steps.push_back("dictionary");
    if (entry.operation == "ZEPString::ZEPString" && IsPropertyName(entry.argument)) steps.push_back(entry.argument);
  }
  return steps;
}

// Every host call of an unload as a step; anything the teardown is not
// meant to do shows as its operation's name.
std::vector<std::string> Teardown(std::vector<ZEPSandbox::JournalEntry> const& journal, std::string const& keyLabel) {
  std::vector<std::string> steps;
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    std::string const& op = entry.operation;
    if (op == "ZEPBaseUnknown::Release" && entry.object == "ParmDictionary") {
      steps.push_back("dictionary");
    } else if (op == "ZEPString::~ZEPString" && IsPropertyName(entry.argument)) {
      steps.push_back(entry.argument);
    } else if (op == "ZEPPLMClientCoreKeyRegistration::~ZEPPLMClientCoreKeyRegistration") {
      steps.push_back("registration " + entry.argument + " " + entry.detail);
    } else if (op == "ZEPUnicodeString::~ZEPUnicodeString" && entry.argument == keyLabel) {
      steps.push_back("key");
    } else if (op == "ZEPUnicodeString::~ZEPUnicodeString" && entry.argument == "ZEPPsiPCCServices::GetBaseEntity") {
      steps.push_back("method name");
    } else if (op == "ZEPTrace::~ZEPTrace" && entry.argument == "ZEPPsiOnPCCTrace") {
      steps.push_back("channel");
    } else {
      steps.push_back("unexpected " + ZEPJournal::Describe(entry));
    }
  }
  return steps;
}

// The count that the last release of the parameter dictionary left, or
// "none" when the journal has none.
std::string DictionaryCountAfter(std::vector<ZEPSandbox::JournalEntry> const& journal) {
  std::string count = "none";
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    if (entry.operation == "ZEPBaseUnknown::Release" && entry.object == "ParmDictionary") count = entry.detail;
  }
  return count;
}

class LoadUnloadSoak : public ZEPLoaderTest {
 protected:
  // One load, the calls of `order`, one unload, all checked. False after the
  // first failed check, which names the cycle.
  void RunCycle(int cycle, std::array<Operation, kOperations> const& order) {
    ASSERT_TRUE(library.Load()) << library.Error();
    ZEPUnicodeString const* loadedKey = library.DataSymbol<ZEPUnicodeString const>(ZEPLoaderSymbols::kPrdModelerKey);
    ASSERT_NE(nullptr, loadedKey);
    ZEPUnicodeString const key = *loadedKey;
    std::string const keyLabel = ZEPSandbox::KeyLabel(key);
    ASSERT_EQ("PRODUCT", ZEPSandbox::KeyModeler(key));
    ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();

    ZEPSandbox::JournalStringLifetimes(true);
    ZEPSandbox::ClearJournal();
    MakeEveryStatic(cycle, order);
    std::vector<std::string> made;
    for (std::string const& each : StaticsMadeIn(order)) made.push_back(StepOf(each));
    ASSERT_EQ(made, Creations(ZEPSandbox::Journal())) << ZEPJournal::Describe(ZEPJournal::Calls(ZEPSandbox::Journal()));
    // Reset ends the string journal too.
    ZEPSandbox::Reset();

    ZEPSandbox::JournalStringLifetimes(true);
    ZEPSandbox::ClearJournal();
    ASSERT_TRUE(library.Unload()) << library.Error();
    std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
    ZEPSandbox::JournalStringLifetimes(false);

    std::vector<std::string> expected(made.rbegin(), made.rend());
    for (char const* loadTime : {"registration PRODUCT ", "key", "method name", "channel"}) {
      expected.push_back(loadTime == std::string("registration PRODUCT ") ? loadTime + keyLabel : loadTime);
    }
    ASSERT_EQ(expected, Teardown(journal, keyLabel)) << ZEPJournal::Describe(journal);
    // The sandbox's own reference is all that stays on the dictionary.
    ASSERT_EQ("1", DictionaryCountAfter(journal)) << ZEPJournal::Describe(journal);
    std::vector<ZEPSandbox::HeldReference> const unbalanced = ZEPSandbox::UnbalancedSince(mark);
    ASSERT_TRUE(unbalanced.empty()) << unbalanced.front().object << " " << unbalanced.front().references;
    ASSERT_TRUE(ZEPSandbox::ReleaseFaults().empty());
    ASSERT_EQ(std::vector<std::string>{}, ZEPSandbox::OutOfRangeReads());
    ASSERT_EQ("", ZEPSandbox::KeyModeler(key));
    for (ZEPSandbox::TraceChannel const& channel : ZEPSandbox::TraceChannels()) {
      ASSERT_NE("ZEPPsiOnPCCTrace", channel.name);
    }
    ASSERT_FALSE(library.IsInProcess());
  }

 private:
  // One part with the library's model attributes and properties, written
  // through each owning operation in turn; every write must land.
  void MakeEveryStatic(int cycle, std::array<Operation, kOperations> const& order) {
    using Kind = ZEPSandbox::AttributeKind;
    ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {{"V_count", Kind::Integer, false},
                                                        {"V_counts", Kind::Integer, true},
                                                        {"V_nature", Kind::String, false},
                                                        {"V_discipline", Kind::String, false},
                                                        {"V_usage", Kind::String, false}}));
    ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
    ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent(
        "Part", {library.MakeExtension<ModelAttributes, ZEPIPsiModelAttributes>(
                     "ZEPEPsiModelAttributesPsiAdaptor2", ZEPLoaderSymbols::kModelAttributesAdaptorConstructor),
                 library.MakeExtension<Properties>("ZEPPrdPsiPLMPropertiesForApplicationAdaptor",
                                                   ZEPLoaderSymbols::kPropertiesAdaptorConstructor)});
    auto* attributes = ZEPSandbox::FindExtensionAs<ModelAttributes>(part, "ZEPEPsiModelAttributesPsiAdaptor2");
    auto* properties = ZEPSandbox::FindExtensionAs<Properties>(part, "ZEPPrdPsiPLMPropertiesForApplicationAdaptor");
    ASSERT_NE(nullptr, attributes);
    ASSERT_NE(nullptr, properties);

    std::string const nature = "Nature" + std::to_string(cycle);
    for (Operation each : order) {
      switch (each) {
        case Operation::SingleValueDispatch:
          ASSERT_HR(S_OK, attributes->InitialSetValue("V_count", ZEPSandbox::MakeInteger(cycle)));
          break;
        case Operation::ListDispatch:
          ASSERT_HR(S_OK, attributes->InitialSetValue("V_counts", ZEPSandbox::MakeList({ZEPSandbox::MakeInteger(cycle),
                                                                                        ZEPSandbox::MakeInteger(-1)})));
          break;
        case Operation::SetNature:
          ASSERT_HR(S_OK, properties->SetNatureValue(ZEPSandbox::MakeString(nature)));
          break;
        case Operation::SetDiscipline:
          ASSERT_HR(S_OK, properties->SetDisciplineValue(ZEPSandbox::MakeString("Mechanical")));
          break;
        case Operation::SetUsage:
          ASSERT_HR(S_OK, properties->SetUsageValue(ZEPSandbox::MakeString("Usage")));
          break;
      }
    }

    using ZEPSandboxTesting::HoldsAttribute;
    ASSERT_THAT(part, HoldsAttribute("V_count", cycle));
    ASSERT_THAT(part, HoldsAttribute("V_counts", cycle, -1));
    ASSERT_THAT(part, HoldsAttribute("V_nature", nature));
    ASSERT_THAT(part, HoldsAttribute("V_usage", "Usage"));
    ASSERT_EQ("MechanicalDiscipline", ZEPSandbox::DisciplineOf(part));
  }
};

// What the client core keeps for each key it issues, so that a key stays
// known once revoked: the usual growth of the heap over one issue and
// registration of a key, made as the library's load makes them.
long KeyRecordBytes() {
  ZEPSandbox::SetJournalEnabled(false);
  std::vector<long> kept;
  for (int i = 0; i < 101; ++i) {
    long const before = static_cast<long>(ZEPProcessMemory::AllocatedBytes());
    {
      ZEPUnicodeString const key = ZEPPLMClientCoreKeyCreation();
      ZEPPLMClientCoreKeyRegistration const registration(ZEPUnicodeString("PRODUCT"), key);
    }
    kept.push_back(static_cast<long>(ZEPProcessMemory::AllocatedBytes()) - before);
  }
  ZEPSandbox::SetJournalEnabled(true);
  std::nth_element(kept.begin(), kept.begin() + 50, kept.end());
  return kept[50];
}

// Each cycle calls the five owning operations in the next of their 120
// orders. After the warm-up, nine cycles in ten keep no more than the key
// record, and all of them together no more than the key records and a few
// doublings of the sandbox's containers.
TEST_F(LoadUnloadSoak, EveryCycleTearsDownWhatItMadeAndNothingGrows) {
  long const keyRecord = KeyRecordBytes();
  std::array<Operation, kOperations> order = {Operation::SingleValueDispatch, Operation::ListDispatch,
                                              Operation::SetNature, Operation::SetDiscipline, Operation::SetUsage};
  // Reserved, so that keeping the figures allocates nothing in the loop.
  std::vector<long> kept;
  kept.reserve(kCycles);
  std::size_t warmObjects = 0;
  for (int cycle = 1; cycle <= kCycles; ++cycle) {
    long const before = static_cast<long>(ZEPProcessMemory::AllocatedBytes());
    RunCycle(cycle, order);
    ASSERT_FALSE(HasFatalFailure()) << "in cycle " << cycle;
    if (cycle > kWarmUpCycles) kept.push_back(static_cast<long>(ZEPProcessMemory::AllocatedBytes()) - before);
    if (cycle == kWarmUpCycles) warmObjects = ZEPSandbox::LiveObjects().size();
    std::next_permutation(order.begin(), order.end());
  }

  EXPECT_EQ(warmObjects, ZEPSandbox::LiveObjects().size());
  if (!ZEPProcessMemory::Measurable()) return;
  long total = 0;
  for (long each : kept) total += each;
  long const cycles = static_cast<long>(kept.size());
  std::nth_element(kept.begin(), kept.begin() + cycles * 9 / 10, kept.end());
  long const ninthDecile = kept[cycles * 9 / 10];
  EXPECT_LE(ninthDecile, keyRecord + kPlacementBytes) << "the key record is " << keyRecord << " bytes";
  EXPECT_LE(total, cycles * keyRecord + kContainerGrowthBytes)
      << cycles << " cycles kept " << total << " bytes; the key record is " << keyRecord << " bytes";
}

}  // namespace
