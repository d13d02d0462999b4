// The control surface's journal and faults.

#include "ZEPSandbox.h"

#include "ControlGuard.h"

#include "ZEPSandboxRecording.h"

#include <cstdint>

namespace ZEPSandbox {

// An operation that answers a long takes any code; for the others the code must fit 32 bits.
// E_INVALIDARG as a long is -2147024809 and passes, while the same bits written as the positive
// 0x80070057 are 2147942487, above INT32_MAX, and are turned down.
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
  // The return address has to be taken here, in the called function itself: taken in a shared
  // helper it would point into the sandbox, and the guard would let every caller pass.
  if (ZEPSandboxControl::Refused("ZEPSandbox::TakeFaultsFired()", __builtin_return_address(0))) return {};
  return ZEPSandboxRecording::TakeFaultsFired();
}

HRESULT InjectFault(Fault const& fault) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::InjectFault()", __builtin_return_address(0))) return E_ACCESSDENIED;
  // Tested before AddFault, so a code out of range leaves the injected faults as they were.
  if (!AcceptsFaultCode(fault.operation, fault.code)) return E_INVALIDARG;
  ZEPSandboxRecording::AddFault(fault);
  return S_OK;
}

void ClearFaults() {
  if (ZEPSandboxControl::Refused("ZEPSandbox::ClearFaults()", __builtin_return_address(0))) return;
  ZEPSandboxRecording::ClearFaults();
}

std::vector<JournalEntry> Journal() {
  return ZEPSandboxRecording::Entries();
}

void ClearJournal() {
  if (ZEPSandboxControl::Refused("ZEPSandbox::ClearJournal()", __builtin_return_address(0))) return;
  ZEPSandboxRecording::ClearEntries();
}

void SetJournalEnabled(bool enabled) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::SetJournalEnabled()", __builtin_return_address(0))) return;
  ZEPSandboxRecording::journalOn.store(enabled, std::memory_order_relaxed);
  // The last call wins: SetCallsJournaled(true) after SetJournalEnabled(false) brings back the
  // calls but leaves the ledger off.
  ZEPSandboxRecording::ledgerOn.store(enabled, std::memory_order_relaxed);
}

void SetCallsJournaled(bool journaled) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::SetCallsJournaled()", __builtin_return_address(0))) return;
  ZEPSandboxRecording::journalOn.store(journaled, std::memory_order_relaxed);
}

void JournalStringLifetimes(bool enabled) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::JournalStringLifetimes()", __builtin_return_address(0))) return;
  ZEPSandboxRecording::stringLifetimesOn.store(enabled, std::memory_order_relaxed);
}

}  // namespace ZEPSandbox
