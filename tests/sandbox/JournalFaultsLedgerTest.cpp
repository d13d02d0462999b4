// The journal of a module's calls, injected faults, the reference ledger and
// what a reset clears.

#include "ZEPSandboxTest.h"

#include "ZEPBaseUnknown.h"
#include "ZEPCkeGlobalFunctions.h"
#include "ZEPGlobalFunctions.h"
#include "ZEPIType.h"
#include "ZEPITypeDictionary.h"
#include "ZEPIValue.h"
#include "ZEPTrace.h"
#include "ZEPUnicodeString.h"
#include "ZEPVar.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

class JournalTest : public ZEPSandboxTest {};
class FaultTest : public ZEPSandboxTest {};
class LedgerTest : public ZEPSandboxTest {};

std::vector<std::string> Described(std::vector<ZEPSandbox::JournalEntry> const& journal) {
  std::vector<std::string> described;
  for (ZEPSandbox::JournalEntry const& entry : journal) described.push_back(ZEPJournal::Describe(entry));
  return described;
}

// The object-model calls a module makes are journaled in order with the
// object's label; the reference a query adds is the sandbox's own and is
// not journaled apart from the query.
TEST_F(JournalTest, ModuleCallsOnTheObjectModelAreJournaled) {
  ZEPBaseUnknown* object = new ZEPBaseUnknown;
  std::string label = ZEPSandbox::LabelOf(object);
  ZEPSandbox::ClearJournal();

  object->AddRef();
  void* face = nullptr;
  object->QueryInterface(IID_ZEPBaseUnknown, &face);
  object->QueryInterface("ZEPIValue", &face);
  object->GetImpl(0);
  object->IsA();
  object->IsAKindOf("ZEPBaseUnknown");
  object->Release();
  object->Release();
  object->Release();

  std::vector<std::string> expected = {
      "ZEPBaseUnknown::AddRef " + label + "=2",
      "ZEPBaseUnknown::QueryInterface " + label + " ZEPBaseUnknown -> 0x00000000 success",
      "ZEPBaseUnknown::QueryInterface " + label + " ZEPIValue -> 0x80004002 no such interface",
      "ZEPBaseUnknown::GetImpl " + label + "=" + label,
      "ZEPBaseUnknown::IsA " + label + "=ZEPBaseUnknown",
      "ZEPBaseUnknown::Release " + label + "=2",
      "ZEPBaseUnknown::Release " + label + "=1",
      "ZEPBaseUnknown::Release " + label + "=0",
  };
  EXPECT_EQ(expected, Described(ZEPSandbox::Journal()));
}

// With the journal off nothing is recorded, and objects made meanwhile stay
// out of the ledger; ClearJournal drops what was recorded.
TEST_F(JournalTest, SwitchedOffJournalRecordsNothing) {
  ZEPSandbox::ClearJournal();
  ZEPSandbox::SetJournalEnabled(false);
  ZEPBaseUnknown* unseen = new ZEPBaseUnknown;
  unseen->AddRef();
  unseen->Release();
  std::string unseenLabel = ZEPSandbox::LabelOf(unseen);
  bool listed = false;
  for (auto const& held : ZEPSandbox::LiveObjects()) listed = listed || held.object == unseenLabel;
  EXPECT_FALSE(listed);
  EXPECT_TRUE(ZEPSandbox::Journal().empty());
  ZEPSandbox::SetJournalEnabled(true);

  unseen->Release();
  ASSERT_EQ(1u, ZEPSandbox::Journal().size());
  ZEPSandbox::ClearJournal();
  EXPECT_TRUE(ZEPSandbox::Journal().empty());
}

// With calls left unjournaled only the journal's entries are missing: an
// object made meanwhile is in the ledger and a fault still fires.
TEST_F(JournalTest, UnjournaledCallsKeepTheLedgerAndFaults) {
  ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
  ZEPSandbox::ClearJournal();
  ZEPSandbox::SetCallsJournaled(false);
  ZEPBaseUnknown* kept = new ZEPBaseUnknown;
  kept->AddRef();
  ASSERT_HR(S_OK, ZEPSandbox::InjectFault({"ZEPBaseUnknown::QueryInterface", "", 1, E_FAIL, false}));
  void* face = nullptr;
  EXPECT_HR(E_FAIL, kept->QueryInterface(IID_ZEPBaseUnknown, &face));
  EXPECT_EQ(std::vector<bool>{true}, ZEPSandbox::TakeFaultsFired());
  EXPECT_TRUE(ZEPSandbox::Journal().empty()) << ZEPJournal::Describe(ZEPSandbox::Journal());
  std::vector<std::pair<std::string, long>> unbalanced;
  for (auto const& held : ZEPSandbox::UnbalancedSince(mark)) unbalanced.emplace_back(held.object, held.references);
  EXPECT_EQ((std::vector<std::pair<std::string, long>>{{ZEPSandbox::LabelOf(kept), 2}}), unbalanced);

  ZEPSandbox::SetCallsJournaled(true);
  kept->Release();
  EXPECT_EQ(1u, ZEPSandbox::Journal().size());
  kept->Release();
}

// A fault applies to the calls that match it, counted from its injection:
// without effect the call answers the code and does nothing; with effect it
// does its work and then answers the code.
TEST_F(FaultTest, QueryInterfaceFaultsFollowTheirMatchAndCount) {
  struct Call {
    IID const* iid;
    HRESULT expected;
    bool facePresent;
  };
  struct Case {
    char const* what;
    ZEPSandbox::Fault fault;
    std::vector<Call> calls;
  };
  char const kQuery[] = "ZEPBaseUnknown::QueryInterface";
  Case const cases[] = {
      {"the first matching call, without effect",
       {kQuery, "", 1, E_FAIL, false},
       {{&IID_ZEPBaseUnknown, E_FAIL, false}, {&IID_ZEPBaseUnknown, S_OK, true}}},
      {"the second matching call",
       {kQuery, "", 2, E_FAIL, false},
       {{&IID_ZEPBaseUnknown, S_OK, true}, {&IID_ZEPBaseUnknown, E_FAIL, false}, {&IID_ZEPBaseUnknown, S_OK, true}}},
      {"every matching call",
       {kQuery, "", 0, E_ACCESSDENIED, false},
       {{&IID_ZEPBaseUnknown, E_ACCESSDENIED, false},
        {&IID_ZEPIValue, E_ACCESSDENIED, false},
        {&IID_ZEPBaseUnknown, E_ACCESSDENIED, false}}},
      {"only calls with its argument are counted",
       {kQuery, "ZEPIValue", 1, E_UNEXPECTED, false},
       {{&IID_ZEPBaseUnknown, S_OK, true},
        {&IID_ZEPIValue, E_UNEXPECTED, false},
        {&IID_ZEPIValue, E_NOINTERFACE, false}}},
      {"with effect, a success code keeps the face",
       {kQuery, "", 1, S_FALSE, true},
       {{&IID_ZEPBaseUnknown, S_FALSE, true}, {&IID_ZEPBaseUnknown, S_OK, true}}},
      {"without effect, a success code leaves no face",
       {kQuery, "", 1, S_OK, false},
       {{&IID_ZEPBaseUnknown, S_OK, false}, {&IID_ZEPBaseUnknown, S_OK, true}}},
      {"with effect, a failure code comes after the work",
       {kQuery, "", 1, E_FAIL, true},
       {{&IID_ZEPBaseUnknown, E_FAIL, true}}},
      {"another operation's fault leaves the query alone",
       {"ZEPIValue::GetIntegerValue", "", 0, E_FAIL, false},
       {{&IID_ZEPBaseUnknown, S_OK, true}}},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    ZEPBaseUnknown* object = new ZEPBaseUnknown;
    ZEPSandbox::ClearFaults();
    ZEPSandbox::InjectFault(row.fault);
    ZEPSandbox::ClearJournal();
    std::vector<std::optional<HRESULT>> expectedResults;
    for (Call const& call : row.calls) {
      void* face = reinterpret_cast<void*>(0xCC);
      EXPECT_HR(call.expected, object->QueryInterface(*call.iid, &face));
      EXPECT_EQ(call.facePresent ? static_cast<void*>(object) : nullptr, face);
      if (face != nullptr) static_cast<ZEPBaseUnknown*>(face)->Release();
      expectedResults.push_back(call.expected);
    }
    std::vector<std::optional<HRESULT>> journaled;
    for (auto const& entry : ZEPSandbox::Journal()) {
      if (entry.operation == kQuery) journaled.push_back(entry.result);
    }
    EXPECT_EQ(expectedResults, journaled) << ZEPJournal::Describe(ZEPSandbox::Journal());
    EXPECT_EQ(0u, object->Release());
  }
}

// An operation answering a 32-bit code refuses a fault it could not answer:
// E_INVALIDARG and nothing injected, so the call then answers as it would.
// The discipline retrieval answers a long and takes any code.
TEST_F(FaultTest, OnlyTheDisciplineRetrievalTakesAWideCode) {
  char const* const kFind = "ZEPITypeDictionary::FindTypeByName";
  char const* const kRetrieve = "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue";
  struct Case {
    char const* operation;
    long code;
    HRESULT injected;
  };
  Case const cases[] = {
      {kFind, INT32_MIN, S_OK},
      {kFind, INT32_MAX, S_OK},
      {kFind, E_INVALIDARG, S_OK},
      {kFind, INT32_MAX + 1L, E_INVALIDARG},
      {kFind, INT32_MIN - 1L, E_INVALIDARG},
      {kFind, 0x100000000L, E_INVALIDARG},
      {kFind, 0x80070057L, E_INVALIDARG},
      {"ZEPBaseUnknown::QueryInterface", 0x100000000L, E_INVALIDARG},
      {kRetrieve, 0x100000000L, S_OK},
      {kRetrieve, -0x100000000L, S_OK},
      {kRetrieve, LONG_MIN, S_OK},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(std::string(row.operation) + " " + ZEPSandbox::DescribeResult(row.code));
    ZEPSandbox::ClearFaults();
    EXPECT_EQ(row.injected == S_OK, ZEPSandbox::AcceptsFaultCode(row.operation, row.code));
    EXPECT_HR(row.injected, ZEPSandbox::InjectFault({row.operation, "", 0, row.code, false}));
    if (row.operation != kFind) continue;
    ZEPITypeDictionary_var dictionary = ZEPGlobalFunctions::GetTypeDictionary();
    ZEPIType_var type;
    EXPECT_HR(row.injected == S_OK ? static_cast<HRESULT>(row.code) : S_OK, dictionary->FindTypeByName("Real", type));
  }
}

// Calls made before a fault is injected do not count towards its nth call,
// and ClearFaults ends it.
TEST_F(FaultTest, CountStartsAtTheInjectionAndClearEndsIt) {
  ZEPBaseUnknown_var object(new ZEPBaseUnknown, ZEPAdoptReference());
  void* face = nullptr;
  ASSERT_HR(S_OK, object->QueryInterface(IID_ZEPBaseUnknown, &face));
  object->Release();
  ZEPSandbox::InjectFault({"ZEPBaseUnknown::QueryInterface", "", 2, E_FAIL, false});
  ASSERT_HR(S_OK, object->QueryInterface(IID_ZEPBaseUnknown, &face));
  object->Release();
  EXPECT_HR(E_FAIL, object->QueryInterface(IID_ZEPBaseUnknown, &face));
  ZEPSandbox::InjectFault({"ZEPBaseUnknown::QueryInterface", "", 0, E_FAIL, false});
  ZEPSandbox::ClearFaults();
  ASSERT_HR(S_OK, object->QueryInterface(IID_ZEPBaseUnknown, &face));
  object->Release();
}

// Two faults on one operation each count their own matching calls; when both
// fire, the one injected first answers.
TEST_F(FaultTest, EachFaultCountsItsOwnMatches) {
  ZEPBaseUnknown_var object(new ZEPBaseUnknown, ZEPAdoptReference());
  ZEPSandbox::InjectFault({"ZEPBaseUnknown::QueryInterface", "", 2, E_FAIL, false});
  ZEPSandbox::InjectFault({"ZEPBaseUnknown::QueryInterface", "", 0, E_ACCESSDENIED, false});
  void* face = nullptr;
  EXPECT_HR(E_ACCESSDENIED, object->QueryInterface(IID_ZEPBaseUnknown, &face));
  EXPECT_HR(E_FAIL, object->QueryInterface(IID_ZEPBaseUnknown, &face));
  EXPECT_HR(E_ACCESSDENIED, object->QueryInterface(IID_ZEPBaseUnknown, &face));
  EXPECT_EQ(nullptr, face);
}

// The ledger tells, per object, the references taken since a mark and not
// given back, or given back beyond what was taken.
TEST_F(LedgerTest, UnbalancedSinceCatchesReferencesKeptOrOverReturned) {
  ZEPBaseUnknown* kept = new ZEPBaseUnknown;
  ZEPBaseUnknown* overReturned = new ZEPBaseUnknown;
  overReturned->AddRef();
  ZEPBaseUnknown* goneSince = new ZEPBaseUnknown;
  std::string const goneLabel = ZEPSandbox::LabelOf(goneSince);
  ZEPSandbox::LedgerMark mark = ZEPSandbox::MarkLedger();
  EXPECT_TRUE(ZEPSandbox::UnbalancedSince(mark).empty());

  kept->AddRef();
  overReturned->Release();
  ZEPBaseUnknown* madeAndGone = new ZEPBaseUnknown;
  madeAndGone->AddRef();
  madeAndGone->Release();
  madeAndGone->Release();
  ZEPBaseUnknown* madeAndKept = new ZEPBaseUnknown;
  // Alive at the mark with the reference it was made with, given back since
  // (after the others are made, so that none takes its address and label).
  goneSince->Release();

  std::vector<std::pair<std::string, long>> expected = {{ZEPSandbox::LabelOf(kept), 1},
                                                        {ZEPSandbox::LabelOf(overReturned), -1},
                                                        {ZEPSandbox::LabelOf(madeAndKept), 1},
                                                        {goneLabel, -1}};
  std::sort(expected.begin(), expected.end());
  std::vector<std::pair<std::string, long>> unbalanced;
  for (auto const& held : ZEPSandbox::UnbalancedSince(mark)) unbalanced.emplace_back(held.object, held.references);
  EXPECT_EQ(expected, unbalanced);

  kept->Release();
  overReturned->AddRef();
  madeAndKept->Release();
  std::vector<ZEPSandbox::HeldReference> const left = ZEPSandbox::UnbalancedSince(mark);
  ASSERT_EQ(1u, left.size());
  EXPECT_EQ(goneLabel, left[0].object);
  EXPECT_EQ(-1, left[0].references);
  kept->Release();
  overReturned->Release();
  overReturned->Release();
}

// A dictionary is in the balance like any object: a reference a test takes
// on one and keeps is unbalanced until it is given back. The sandbox's own
// first reference never counts, so the ledger lists the dictionary with the
// callers' references alone; no library is loaded here to keep any.
TEST_F(LedgerTest, DictionariesAreInTheBalance) {
  using Holder = ZEPSandbox::HeldReference::Holder;
  struct Case {
    char const* what;
    std::function<ZEPBaseUnknown_var()> take;
  };
  Case const cases[] = {
      {"the parameter dictionary", [] { return ZEPBaseUnknown_var(ZEPCkeGlobalFunctions::GetParmDictionary()); }},
      {"the type dictionary", [] { return ZEPBaseUnknown_var(ZEPGlobalFunctions::GetTypeDictionary()); }},
  };
  auto listed = [](std::string const& label) {
    std::vector<std::pair<long, Holder>> found;
    for (auto const& held : ZEPSandbox::LiveObjects()) {
      if (held.object == label) found.emplace_back(held.references, held.holder);
    }
    return found;
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
    ZEPBaseUnknown_var dictionary = row.take();
    ASSERT_TRUE(dictionary != nullptr);
    std::string const label = ZEPSandbox::LabelOf(dictionary);

    std::vector<ZEPSandbox::HeldReference> const kept = ZEPSandbox::UnbalancedSince(mark);
    ASSERT_EQ(1u, kept.size());
    EXPECT_EQ(label, kept[0].object);
    EXPECT_EQ(1, kept[0].references);
    EXPECT_EQ((std::vector<std::pair<long, Holder>>{{1, Holder::Callers}}), listed(label));

    dictionary = nullptr;
    EXPECT_TRUE(ZEPSandbox::UnbalancedSince(mark).empty());
    EXPECT_EQ((std::vector<std::pair<long, Holder>>{{0, Holder::Callers}}), listed(label));
  }
}

// In a fresh process, a mark taken before the first Reset (which makes the
// permanent knowledge types) sees only the references taken since: one kept
// on a basic type, not the types' making, whether the journal was on or off
// when they were made. Each case runs in a new process of this program.
TEST(FreshProcessLedgerTest, AMarkBeforeTheFirstResetSeesOnlyReferencesTaken) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // Exits 0 when the ledger shows exactly the reference kept on Integer, 2
  // when the process was not fresh, 1 otherwise; prints what it found.
  auto run = [](bool journalOn) {
    for (ZEPSandbox::HeldReference const& live : ZEPSandbox::LiveObjects()) {
      if (live.object.rfind("Type:", 0) == 0) {
        std::fprintf(stderr, "not a fresh process: %s is made\n", live.object.c_str());
        std::exit(2);
      }
    }
    ZEPSandbox::SetJournalEnabled(journalOn);
    ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
    ZEPSandbox::SetJournalEnabled(true);
    ZEPSandbox::Reset();
    ZEPICkeType_var const kept = ZEPCkeGlobalFunctions::GetParmDictionary()->GetIntegerType();
    std::vector<ZEPSandbox::HeldReference> const held = ZEPSandbox::UnbalancedSince(mark);
    for (ZEPSandbox::HeldReference const& reference : held) {
      std::fprintf(stderr, "unbalanced: %s %ld\n", reference.object.c_str(), reference.references);
    }
    bool const exact = held.size() == 1 && held[0].object == "Type:Integer" && held[0].references == 1;
    std::exit(exact ? 0 : 1);
  };
  for (bool journalOn : {true, false}) {
    SCOPED_TRACE(journalOn ? "journal on" : "journal off");
    EXPECT_EXIT(run(journalOn), ::testing::ExitedWithCode(0), "unbalanced: Type:Integer 1");
  }
}

// Reset clears faults, the journal and trace lines and destroys components;
// trace channels survive it.
TEST_F(JournalTest, ResetClearsWhatATestLeftButKeepsChannels) {
  ZEPTrace channel("ResetSurvivor", "kept across a reset", ZEPTraModeOff, "STDERR", 64);
  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {}));
  ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("Part", {});
  ZEPSandbox::InjectFault({"ZEPBaseUnknown::QueryInterface", "", 0, E_FAIL, false});
  ZEPSandbox::JournalStringLifetimes(true);
  ZEPSandbox::SetJournalEnabled(false);

  ZEPSandbox::Reset();

  EXPECT_NE(0, part->IsNull());
  EXPECT_TRUE(ZEPSandbox::Journal().empty());
  EXPECT_TRUE(ZEPSandbox::TraceLines().empty());
  void* face = nullptr;
  ZEPBaseUnknown_var object(new ZEPBaseUnknown, ZEPAdoptReference());
  EXPECT_HR(S_OK, object->QueryInterface(IID_ZEPBaseUnknown, &face));
  object->Release();
  // The switches are back to their defaults: the journal records, the ledger
  // takes in new objects, string lifetimes do not.
  std::string const label = ZEPSandbox::LabelOf(object);
  bool listed = false;
  for (auto const& held : ZEPSandbox::LiveObjects()) listed = listed || held.object == label;
  EXPECT_TRUE(listed);
  { ZEPUnicodeString text("not journaled"); }
  EXPECT_EQ(2u, ZEPSandbox::Journal().size()) << ZEPJournal::Describe(ZEPSandbox::Journal());
  bool channelKept = false;
  for (auto const& kept : ZEPSandbox::TraceChannels()) channelKept = channelKept || kept.name == "ResetSurvivor";
  EXPECT_TRUE(channelKept);
}

// Result codes are printed by name; a code outside the 32-bit range shows
// all its digits, so a wide code never reads as the 32-bit one it ends with.
TEST(DescribeResultTest, NamesTheHostsCodes) {
  struct Case {
    long code;
    char const* text;
  };
  Case const cases[] = {
      {S_OK, "0x00000000 success"},
      {S_FALSE, "0x00000001 success (S_FALSE)"},
      {E_NOTIMPL, "0x80004001 not implemented"},
      {E_NOINTERFACE, "0x80004002 no such interface"},
      {E_FAIL, "0x80004005 general failure"},
      {E_UNEXPECTED, "0x8000FFFF unexpected"},
      {E_ACCESSDENIED, "0x80070005 access denied"},
      {E_INVALIDARG, "0x80070057 invalid argument"},
      {E_OUTOFMEMORY, "0x8007000E out of memory"},
      {2, "0x00000002 success"},
      {static_cast<HRESULT>(0x80001234u), "0x80001234 failure"},
      {INT32_MIN, "0x80000000 failure"},
      {INT32_MAX, "0x7FFFFFFF success"},
      {0x100000000L, "0x0000000100000000 success (wide code)"},
      {0x100000001L, "0x0000000100000001 success (wide code)"},
      {0x80070057L, "0x0000000080070057 success (wide code)"},
      {INT32_MAX + 1L, "0x0000000080000000 success (wide code)"},
      {INT32_MIN - 1L, "0xFFFFFFFF7FFFFFFF failure (wide code)"},
      {-0x100000000L, "0xFFFFFFFF00000000 failure (wide code)"},
      {LONG_MIN, "0x8000000000000000 failure (wide code)"},
  };
  for (Case const& row : cases) EXPECT_EQ(row.text, ZEPSandbox::DescribeResult(row.code));
}

}  // namespace
