// The control surface's journal and faults.

#include "ZEPSandbox.h"

#include "ZEPSandboxRecording.h"

#include <cstdint>

namespace ZEPSandbox {

// An operation that answers a wide code passes with any long, so the range test decides only for
// the others, both ends included. For those, 0x80070057 written as a positive long is 2147942487,
// above INT32_MAX (2147483647), and is refused; E_INVALIDARG, the same 32 bits read as a negative
// number, passes.
bool AcceptsFaultCode(std::string const& operation, long code) {
  return ZEPSandboxRecording::AnswersWideCode(operation.c_str()) || (code >= INT32_MIN && code <= INT32_MAX);
}

bool CanFault(std::string const& operation) {
  return ZEPSandboxRecording::AnswersCode(operation.c_str());
}

std::vector<std::string> FaultableOperations() {
  std::vector<std::string> names;
  for (char const* name : ZEPSandboxRecording::CodeAnsweringOperations()) names.emplace_back(name);
  return names;
}

std::vector<bool> TakeFaultsFired() {
  return ZEPSandboxRecording::TakeFaultsFired();
}

HRESULT InjectFault(Fault const& fault) {
  if (!AcceptsFaultCode(fault.operation, fault.code)) return E_INVALIDARG;
  ZEPSandboxRecording::AddFault(fault);
  return S_OK;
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
  ZEPSandboxRecording::ledgerOn.store(enabled, std::memory_order_relaxed);
}

// Leaves ledgerOn as it was: passing true after SetJournalEnabled(false) brings back journal
// entries but not the ledger, for which SetJournalEnabled(true) is needed.
void SetCallsJournaled(bool journaled) {
  ZEPSandboxRecording::journalOn.store(journaled, std::memory_order_relaxed);
}

void JournalStringLifetimes(bool enabled) {
  ZEPSandboxRecording::stringLifetimesOn.store(enabled, std::memory_order_relaxed);
}

}  // namespace ZEPSandbox
