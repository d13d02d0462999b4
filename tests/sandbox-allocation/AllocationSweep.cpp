/*
 * Runs one host call over and over, failing its first allocation, then its second and so on, until
 * a round ends with no failure fired. The fixture builds the part, its attributes and its
 * extensions once, and the rounds of a sweep share them. Each round prepares a new Scratch, takes
 * a snapshot of the sandbox as lines of text, makes the call with the failure armed and compares
 * the result with the snapshot. Because the sandbox carries over between rounds, a row's cleanup
 * has to give back what its call took before the next round starts.
 */
#include "AllocationSweep.h"

#include <new>
#include <sstream>

namespace AllocationSweep {

namespace {

// A call that never completes within this many allocations is a fault of
// its own: the sweep would not end.
constexpr long kMostAllocations = 400;

std::string Text(ZEPSandbox::AttributeScalar const& value) {
  std::ostringstream text;
  std::visit(
      [&text](auto const& held) {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, ZEPSandbox::DateValue>) {
          text << "date " << held.seconds;
        } else if constexpr (std::is_same_v<Held, unsigned char>) {
          // Streamed as it is, an unsigned char comes out as a raw character; the cast makes a
          // held 1 read "flag 1".
          text << "flag " << static_cast<int>(held);
        } else {
          text << held;
        }
      },
      value);
  return text.str();
}

// Picks the journal lines out of a snapshot. Bookkeeping calls need this because they take effect
// even when an allocation fails: their reference counts rightly differ, so whole snapshots cannot
// be compared.
std::vector<std::string> JournalOf(std::vector<std::string> const& seen) {
  std::vector<std::string> journal;
  for (std::string const& line : seen) {
    if (line.rfind("journal ", 0) == 0) journal.push_back(line);
  }
  return journal;
}

// Catches std::bad_alloc alone, so another exception passes through and fails the test. After a
// throw the code keeps its initial S_OK and says nothing; threw has to be read instead.
Outcome RunCall(EntryPoint const& row, Fixture& fixture, Scratch& scratch) {
  Outcome outcome;
  try {
    outcome.code = row.call(fixture, scratch);
  } catch (std::bad_alloc const&) {
    outcome.threw = true;
  }
  return outcome;
}

// The host's bases as a module derives from them, overriding nothing.
class InstanceAdapter : public ZEPKweInstanceExtensionAdapter {};
class ActionAdaptor : public ZEPPLMClientCoreInformSEOnActionAdaptor {};

}  // namespace

Fixture::Fixture() : product("PRODUCT", ZEPSandbox::ModelerKey::TakeOver) {
  ZEPSandbox::SetTraceEcho(false);
  ZEPSandbox::DefineLateType("Part", {{"V_flag", ZEPSandbox::AttributeKind::Boolean, false},
                                      {"V_count", ZEPSandbox::AttributeKind::Integer, false},
                                      {"V_mass", ZEPSandbox::AttributeKind::Real, false},
                                      {"V_name", ZEPSandbox::AttributeKind::String, false},
                                      {"V_created", ZEPSandbox::AttributeKind::Date, false},
                                      {"V_counts", ZEPSandbox::AttributeKind::Integer, true},
                                      {"V_names", ZEPSandbox::AttributeKind::String, true},
                                      {"V_dates", ZEPSandbox::AttributeKind::Date, true},
                                      {"V_discipline", ZEPSandbox::AttributeKind::String, false}});
  part = ZEPSandbox::CreateComponent(
      "Part",
      {ZEPSandbox::ExtensionSpec{
           "instanceAdapter", [] { return static_cast<ZEPBaseUnknown*>(new InstanceAdapter); }, {}},
       ZEPSandbox::ExtensionSpec{"actionAdaptor", [] { return static_cast<ZEPBaseUnknown*>(new ActionAdaptor); }, {}}});
  adapter = ZEPSandbox::FindExtensionAs<ZEPKweInstanceExtensionAdapter>(part, "instanceAdapter");
  action = ZEPSandbox::FindExtensionAs<ZEPPLMClientCoreInformSEOnActionAdaptor>(part, "actionAdaptor");
  // The query hands over a counted reference, which `entity` keeps as a raw pointer until the
  // destructor releases it.
  void* face = nullptr;
  part->QueryInterface(IID_ZEPIPLMClientCoreSpecializedEntity, &face);
  entity = static_cast<ZEPIPLMClientCoreSpecializedEntity*>(face);
  instance = ZEPIInstance_var(part.Get());
  // Eight values fill the collection's first room: the next append grows it.
  ZEPSandbox::WriteAttribute(part, "V_counts", {1, 2, 3, 4, 5, 6, 7, 8});
  ZEPSandbox::WriteAttribute(part, "V_names", {std::string("first of the names, longer than a short text")});
  ZEPSandbox::WriteAttribute(part, "V_dates", {ZEPSandbox::DateValue{0}, ZEPSandbox::DateValue{86400}});
  ZEPSandbox::WriteAttribute(part, "V_count", {7});
  ZEPSandbox::WriteAttribute(part, "V_name", {std::string("the part's name, longer than a short text")});
  ZEPSandbox::DefineDisciplineType("mechanical design", "MechanicalDiscipline");
  ZEPSandbox::DefineProductType("BracketProduct");
  // Has to come last: it drops the entries made by the set-up above, so the first snapshot does
  // not carry them.
  ZEPSandbox::ClearJournal();
}

// The body runs before the members are destroyed, so the entity's reference goes back while `part`
// still holds the object.
Fixture::~Fixture() {
  if (entity != nullptr) entity->Release();
  ZEPSandbox::SetTraceEcho(true);
}

std::vector<std::string> Fixture::Observe(EntryPoint const& row, Scratch& scratch) const {
  std::vector<std::string> seen;
  for (auto const& [name, values] : ZEPSandbox::ReadAttributes(part)) {
    std::string line = "attribute " + name + ":";
    for (ZEPSandbox::AttributeScalar const& value : values) line += " " + Text(value);
    seen.push_back(line);
  }
  seen.push_back("discipline " + ZEPSandbox::DisciplineOf(part));
  for (auto const& [name, value] : ZEPSandbox::InstanceValues(part)) seen.push_back("value " + name + " = " + value);
  for (ZEPSandbox::Event const& event : ZEPSandbox::Events()) {
    seen.push_back("event " + event.category + " " + event.objectType + " " + event.objectId + " " +
                   std::to_string(event.action));
  }
  for (ZEPSandbox::TraceLine const& line : ZEPSandbox::TraceLines())
    seen.push_back("trace " + line.heading + ": " + line.text);
  for (ZEPSandbox::TraceChannel const& channel : ZEPSandbox::TraceChannels()) seen.push_back("channel " + channel.name);
  for (ZEPSandbox::JournalEntry const& entry : ZEPSandbox::Journal())
    seen.push_back("journal " + ZEPJournal::Describe(entry));
  for (ZEPSandbox::HeldReference const& held : ZEPSandbox::LiveObjects()) {
    seen.push_back("live " + held.object + " " + std::to_string(held.references));
  }
  // The row's observer takes a non-const fixture, hence the cast. A row without an observer holds
  // an empty function, which tests false here.
  if (row.observe) seen.push_back(row.observe(const_cast<Fixture&>(*this), scratch));
  return seen;
}

// A call that makes three allocations takes four rounds: k = 1, 2 and 3 each make one fail, and k
// = 4 finds none left to fail, so that round checks plain success and ends the sweep.
void Fixture::Sweep(EntryPoint const& row) {
  for (long k = 1;; ++k) {
    ASSERT_LE(k, kMostAllocations) << row.name << " never completed without a failed allocation";
    SCOPED_TRACE(row.name + " with allocation " + std::to_string(k) + " failing");
    // Two marks are taken: `start` covers the whole round with its preparation and cleanup,
    // `prepared` only what the call itself took.
    ZEPSandbox::LedgerMark const start = ZEPSandbox::MarkLedger();
    auto scratch = std::make_unique<Scratch>();
    row.prepare(*this, *scratch);
    ZEPSandbox::LedgerMark const prepared = ZEPSandbox::MarkLedger();
    std::vector<std::string> const before = Observe(row, *scratch);
    Outcome outcome;
    {
      // Armed for the call alone, since the snapshots and assertions allocate too and would use up
      // the count. The scope closes before Fired is asked.
      ZEPAllocationFailure::Scope failing(k);
      outcome = RunCall(row, *this, *scratch);
    }
    bool const fired = ZEPAllocationFailure::Fired();
    ZEPSandbox::LostRecords const lost = ZEPSandbox::TakeLostRecords();
    // A Bookkeeping call does its work even when its journal entry is lost, so cleanup is told to
    // undo it in that case too.
    bool tookEffect = !fired || row.answer == Answer::Bookkeeping;
    if (!fired) {
      // The call repeated without a failure succeeds.
      EXPECT_FALSE(outcome.threw);
      EXPECT_HR(row.success, outcome.code);
      EXPECT_FALSE(lost.Any());
    } else if (row.answer == Answer::Bookkeeping) {
      EXPECT_FALSE(outcome.threw);
      EXPECT_HR(row.success, outcome.code);
      EXPECT_EQ(1, lost.journalEntries) << "the entry that could not be made is counted";
      EXPECT_EQ(JournalOf(before), JournalOf(Observe(row, *scratch))) << "the journal holds no part of the lost entry";
    } else {
      if (row.answer == Answer::Code) {
        EXPECT_FALSE(outcome.threw);
        EXPECT_HR(E_OUTOFMEMORY, outcome.code);
      } else {
        EXPECT_TRUE(outcome.threw);
      }
      EXPECT_FALSE(lost.Any());
      // The whole snapshot has to match, journal included: a call that failed leaves no entry of
      // its own.
      EXPECT_EQ(before, Observe(row, *scratch));
      EXPECT_TRUE(ZEPSandbox::UnbalancedSince(prepared).empty()) << "the failed call holds no reference";
    }
    row.cleanup(*this, *scratch, tookEffect);
    // Destroyed before the balance is checked, because handles still in the scratch would count as
    // references taken since `start`.
    scratch.reset();
    if (!row.keepsReference) ZEPExpectBalancedSince(start);
    if (!fired) return;
    // Stops at the first k that goes wrong, before later rounds run on a sandbox that may already
    // be changed.
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace AllocationSweep
