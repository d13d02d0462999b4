// The control surface's journal and faults.

#include "ZEPSandbox.h"

#include "ZEPSandboxRecording.h"

namespace ZEPSandbox {

void InjectFault(Fault const& fault) {
  ZEPSandboxRecording::AddFault(fault);
}

void ClearFaults() {
  ZEPSandboxRecording::ClearFaults();
}

std::vector<JournalEntry> Journal() {
  return ZEPSandboxRecording::Entries();
}

void ClearJournal() {
  ZEPSandboxRecording::ClearEntries();
}

void SetJournalEnabled(bool enabled) {
  ZEPSandboxRecording::journalOn.store(enabled, std::memory_order_relaxed);
}

void JournalStringLifetimes(bool enabled) {
  ZEPSandboxRecording::stringLifetimesOn.store(enabled, std::memory_order_relaxed);
}

}  // namespace ZEPSandbox
