// The control surface's journal and faults.

#include "ZEPSandbox.h"

#include "ZEPSandboxRecording.h"

#include <cstdint>

namespace ZEPSandbox {

bool AcceptsFaultCode(std::string const& operation, long code) {
  return ZEPSandboxRecording::AnswersWideCode(operation.c_str()) || (code >= INT32_MIN && code <= INT32_MAX);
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
}

void JournalStringLifetimes(bool enabled) {
  ZEPSandboxRecording::stringLifetimesOn.store(enabled, std::memory_order_relaxed);
}

}  // namespace ZEPSandbox
