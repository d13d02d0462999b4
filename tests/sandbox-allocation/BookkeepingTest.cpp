// The reference bookkeeping under allocation failure: the counts, the
// ledger and the quarantine take no memory from operator new, so no failure
// there can leave them wrong.

#include "ZEPAllocationFailure.h"
#include "ZEPSandboxTest.h"

#include "ZEPIValue.h"

namespace {

using BookkeepingUnderFailure = ZEPSandboxTest;

// With calls unjournaled, taking and giving back references, a query and the
// destruction of an object into quarantine allocate nothing at all: not one
// allocation the injector could fail is reached.
TEST_F(BookkeepingUnderFailure, TakesNoMemoryWhileCallsAreUnjournaled) {
  if (!ZEPAllocationFailure::InEffect()) GTEST_SKIP() << ZEPAllocationFailure::kNotInEffect;
  ZEPBaseUnknown* value = ZEPSandbox::MakeInteger(5).Detach();
  ZEPSandbox::SetCallsJournaled(false);
  {
    ZEPAllocationFailure::Scope failing(1);
    value->AddRef();
    value->Release();
    void* face = nullptr;
    EXPECT_HR(S_OK, value->QueryInterface(IID_ZEPIValue, &face));
    static_cast<ZEPIValue*>(face)->Release();
    value->Release();
  }
  ZEPSandbox::SetCallsJournaled(true);
  EXPECT_FALSE(ZEPAllocationFailure::Fired());
  EXPECT_EQ(0, ZEPAllocationFailure::AllocationsSinceArmed());
}

// The last Release whose journal entry ran out of memory still destroys the
// object into its tomb: a Release that comes too late is recorded as misuse,
// and the lost entry is counted rather than the journal shown whole.
TEST_F(BookkeepingUnderFailure, ALastReleaseOutOfMemoryLeavesItsTomb) {
  if (!ZEPAllocationFailure::InEffect()) GTEST_SKIP() << ZEPAllocationFailure::kNotInEffect;
  ZEPBaseUnknown* value = ZEPSandbox::MakeInteger(6).Detach();
  std::string const label = ZEPSandbox::LabelOf(value);
  ZEPSandbox::ClearJournal();
  unsigned long after = 1;
  {
    ZEPAllocationFailure::Scope failing(1);
    after = value->Release();
  }
  EXPECT_TRUE(ZEPAllocationFailure::Fired());
  EXPECT_EQ(0u, after);
  EXPECT_EQ(1, ZEPSandbox::TakeLostRecords().journalEntries);
  EXPECT_TRUE(ZEPSandbox::Journal().empty());
  EXPECT_EQ(0u, value->Release());  // misuse on purpose: the object is gone
  EXPECT_EQ(std::vector<std::string>{label + " (released after it was destroyed)"}, ZEPSandbox::ReleaseFaults());
}

}  // namespace
