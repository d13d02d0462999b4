// The fixture's report of a reference not given back: at the test's own
// source and line, naming the journal entry that took it.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPIInstance.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPKitFailures.h"
#include "ZEPSandboxTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using ::testing::HasSubstr;
using ZEPKitFailures::Failure;
using ZEPKitFailures::FailuresOf;

using ZEPKitFailures::FixtureRun;

int RunningTestLine() {
  return ::testing::UnitTest::GetInstance()->current_test_info()->line();
}

// The position (from 1) of the last entry of `operation` on `object` in the
// journal now.
std::string LastPosition(std::string const& operation, std::string const& object) {
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  for (std::size_t i = journal.size(); i > 0; --i) {
    if (journal[i - 1].operation == operation && journal[i - 1].object == object) return std::to_string(i);
  }
  return "none";
}

// The knowledge instance of the part, counted, by a query of its own.
ZEPBaseUnknown* QueryInstance(ZEPBaseUnknown* part) {
  void* instance = nullptr;
  part->QueryInterface(ZEPInterfaceTraits<ZEPIInstance>::Id(), &instance);
  return static_cast<ZEPIInstance*>(instance);
}

ZEPBaseUnknown* kept = nullptr;

// An override that writes through the library and then keeps the entity
// it asks itself for.
class KeepsItsEntity : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT SetIntegerSva(ZEPString const& name, int value) override {
    HRESULT const hr = ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerSva(name, value);
    void* entity = nullptr;
    QueryInterface(ZEPInterfaceTraits<ZEPIPLMClientCoreSpecializedEntity>::Id(), &entity);
    kept = static_cast<ZEPIPLMClientCoreSpecializedEntity*>(entity);
    return hr;
  }
};

// An override that writes and then adds a reference to itself.
class AddsToItself : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT SetIntegerSva(ZEPString const& name, int value) override {
    HRESULT const hr = ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerSva(name, value);
    AddRef();
    kept = this;
    return hr;
  }
};

// A part carrying one model-attributes extension, reached as the guide's
// tests reach it: a handle on the extension's face taken before the journal
// is cleared.
struct Bracket {
  template <class Extension>
  static Bracket With(char const* name) {
    ZEPSandbox::DefineLateType("Bracket", {{"V_count", ZEPSandbox::AttributeKind::Integer, false}});
    Bracket bracket;
    bracket.part =
        ZEPSandbox::CreateComponent("Bracket", {ZEPSandbox::MakeExtension<Extension, ZEPIPsiModelAttributes>(name)});
    bracket.attributes = bracket.part;
    bracket.extension = ZEPSandbox::LabelOf(ZEPSandbox::FindExtension(bracket.part, name));
    return bracket;
  }

  ZEPBaseUnknown_var part;
  ZEPIPsiModelAttributes_var attributes;
  std::string extension;
};

std::string const kSuccess = " -> S_OK 0x00000000 success";

// The test whose body kept a reference fails at its own line, and the
// failure names the journal entry that took the reference, whatever the
// handles of the test gave back around it.
TEST(ZEPSandboxTestReferenceReport, NamesTheTestAndTheEntryThatTookTheReference) {
  using Messages = std::vector<std::string>;
  struct Case {
    char const* name;
    // Runs a fixture; answers the failures' messages expected.
    std::function<Messages()> run;
  };
  Case const cases[] = {
      {"an override keeps the entity it queried",
       [] {
         Messages expected;
         {
           FixtureRun run;
           Bracket bracket = Bracket::With<KeepsItsEntity>("Keeper");
           ZEPSandbox::ClearJournal();
           bracket.attributes->SetIntegerSva("V_count", 3);
           expected = {"references not given back: " + ZEPSandbox::LabelOf(kept) + " 1\n  taken by journal entry " +
                       LastPosition("ZEPBaseUnknown::QueryInterface", bracket.extension) +
                       ": ZEPBaseUnknown::QueryInterface " + bracket.extension + " ZEPIPLMClientCoreSpecializedEntity" +
                       kSuccess};
         }
         kept->Release();
         return expected;
       }},
      // The test's own handle on the extension, from before the journal, is
      // given back after the reference the override added; the library's
      // own handle on it, given back within the call, is not named.
      {"an override adds a reference to itself",
       [] {
         Messages expected;
         {
           FixtureRun run;
           Bracket bracket = Bracket::With<AddsToItself>("Adder");
           ZEPSandbox::ClearJournal();
           bracket.attributes->SetIntegerSva("V_count", 3);
           expected = {"references not given back: " + bracket.extension + " 1\n  taken by journal entry " +
                       LastPosition("ZEPBaseUnknown::AddRef", bracket.extension) + ": ZEPBaseUnknown::AddRef " +
                       bracket.extension + "=3"};
         }
         kept->Release();
         return expected;
       }},
      // Handles given back within the body leave the query kept named; one
      // given back as the test ends may have given back either reference;
      // a query for another face takes nothing of this one.
      {"a query kept before others given back",
       [] {
         Messages expected;
         ZEPBaseUnknown* instance = nullptr;
         {
           FixtureRun run;
           ZEPSandbox::DefineLateType("Part", {});
           ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("Part", {});
           std::string const query = " ZEPBaseUnknown::QueryInterface " + ZEPSandbox::LabelOf(part) + " ZEPIInstance";
           ZEPSandbox::ClearJournal();
           ZEPVar<ZEPIPLMClientCoreSpecializedEntity> entity = part;  // another face, given back at the end
           instance = QueryInstance(part);
           {
             ZEPIInstance_var first = part;
             ZEPIInstance_var second = first;
           }
           ZEPIInstance_var last = part;
           expected = {"references not given back: " + ZEPSandbox::LabelOf(instance) +
                       " 1\n  taken by journal entry 2:" + query + kSuccess +
                       "\n  or, as references are alike, by one of these journal entries:\n    " +
                       LastPosition("ZEPBaseUnknown::QueryInterface", ZEPSandbox::LabelOf(part)) + ":" + query +
                       kSuccess};
         }
         instance->Release();
         return expected;
       }},
      // A handle's reference and one added beside it are alike: either may
      // be the one kept. The value's type is kept with it.
      {"a reference added beside a handle's",
       [] {
         Messages expected;
         {
           FixtureRun run;
           ZEPIValue_var value = ZEPSandbox::MakeInteger(2);
           ZEPSandbox::ClearJournal();
           ZEPIValue_var copy = value;
           value->AddRef();
           kept = value;
           std::string const added = ": ZEPBaseUnknown::AddRef " + ZEPSandbox::LabelOf(value);
           expected = {"references not given back: " + ZEPSandbox::LabelOf(value) +
                           " 1\n  taken by one of these journal entries:\n    1" + added + "=2\n    2" + added + "=3",
                       "references not given back: Type:Integer 1\n  no journal entry shows it taken (made with its "
                       "object, or before the journal was last cleared or while it was off)"};
         }
         kept->Release();
         return expected;
       }},
      {"a reference taken before the journal was cleared",
       [] {
         Messages expected;
         ZEPBaseUnknown* instance = nullptr;
         {
           FixtureRun run;
           ZEPSandbox::DefineLateType("Part", {});
           ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("Part", {});
           instance = QueryInstance(part);
           ZEPSandbox::ClearJournal();
           expected = {"references not given back: " + ZEPSandbox::LabelOf(instance) +
                       " 1\n  no journal entry shows it taken (made with its object, or before the journal was last "
                       "cleared or while it was off)"};
         }
         instance->Release();
         return expected;
       }},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.name);
    Messages expected;
    std::vector<Failure> const failures = FailuresOf([&] { expected = row.run(); });
    Messages messages;
    for (Failure const& failure : failures) {
      messages.push_back(failure.message);
      EXPECT_EQ(__FILE__, failure.file);
      EXPECT_EQ(RunningTestLine(), failure.line);
    }
    EXPECT_EQ(expected, messages);
  }
  kept = nullptr;
  ZEPSandbox::Reset();
}

// A Release too many on an object from before the mark names the Release.
TEST(ZEPSandboxTestReferenceReport, NamesTheReleaseGivenBackTooOften) {
  ZEPIValue_var value = ZEPSandbox::MakeInteger(1);
  value->AddRef();
  std::string expected;
  std::vector<Failure> const failures = FailuresOf([&] {
    FixtureRun run;
    ZEPSandbox::ClearJournal();
    value->Release();
    expected = "references not given back: " + ZEPSandbox::LabelOf(value) +
               " -1\n  given back by journal entry 1: ZEPBaseUnknown::Release " + ZEPSandbox::LabelOf(value) + "=1";
  });
  ASSERT_EQ(1u, failures.size());
  EXPECT_EQ(__FILE__, failures[0].file);
  EXPECT_EQ(RunningTestLine(), failures[0].line);
  EXPECT_EQ(expected, failures[0].message);
  ZEPSandbox::Reset();
}

// Without the fixture, the check over a stretch of code fails at the line
// that asks for it.
TEST(ZEPSandboxTestReferenceReport, TheCheckOverAStretchFailsAtItsCall) {
  ZEPSandbox::Reset();
  ZEPSandbox::DefineLateType("Part", {});
  ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("Part", {});
  ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
  ZEPSandbox::ClearJournal();
  part->AddRef();
  int const line = __LINE__ + 1;
  std::vector<Failure> const failures = FailuresOf([&] { ZEPExpectBalancedSince(mark); });
  part->Release();
  ASSERT_EQ(1u, failures.size());
  EXPECT_EQ(__FILE__, failures[0].file);
  EXPECT_EQ(line, failures[0].line);
  EXPECT_THAT(failures[0].message,
              HasSubstr("\n  taken by journal entry 1: ZEPBaseUnknown::AddRef " + ZEPSandbox::LabelOf(part) + "="));
  ZEPSandbox::Reset();
}

}  // namespace
