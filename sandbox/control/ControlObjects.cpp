// The control surface's view of the object model: reset, components by
// label, the ledger and result names.

#include "ZEPSandbox.h"

#include "ZEPBaseUnknownAccess.h"
#include "ZEPSandboxClientCore.h"
#include "ZEPSandboxKnowledge.h"
#include "ZEPSandboxObjects.h"
#include "ZEPSandboxRecording.h"
#include "ZEPSandboxRegistry.h"
#include "ZEPSandboxTraces.h"

#include <cstdint>
#include <cstdio>
#include <map>

namespace ZEPSandbox {

void Reset() {
  // Components first: their members' destruction may still reach the client
  // core and the knowledge layer, which clear their own state after.
  ZEPSandboxObjects::DestroyAllComponents();
  ZEPSandboxResetClientCore();
  ZEPSandboxResetKnowledge();
  ZEPSandboxRecording::journalOn.store(true, std::memory_order_relaxed);
  ZEPSandboxRecording::stringLifetimesOn.store(false, std::memory_order_relaxed);
  ZEPSandboxRecording::TakeFaultsFired();
  ZEPSandboxRecording::ClearEntries();
  ZEPSandboxTraces::ClearLines();
  ClearExtensionCalls();
}

ZEPBaseUnknown* FindExtension(ZEPBaseUnknown const* anyMember, std::string const& name) {
  ZEPSandboxComponent* component = ZEPSandboxObjects::ComponentOf(anyMember);
  return component != nullptr ? ZEPSandboxObjects::FindMember(*component, name) : nullptr;
}

void DestroyComponent(ZEPBaseUnknown const* anyMember) {
  ZEPSandboxComponent* component = ZEPSandboxObjects::ComponentOf(anyMember);
  if (component != nullptr) ZEPSandboxObjects::DestroyComponent(*component);
}

std::string LabelOf(ZEPBaseUnknown const* object) {
  return ZEPSandboxObjects::LabelOf(object);
}

LedgerMark MarkLedger() {
  // The permanent knowledge types are made, if they are not yet, before the
  // count: a mark taken before the first Reset (which would make them) then
  // holds their counts as every later mark does, rather than seeing their
  // making as references taken.
  ZEPSandboxKnowledge::MakePermanentTypes();
  LedgerMark mark;
  for (HeldReference const& held : ZEPSandboxRecording::Live(false)) mark.counts[held.object] += held.references;
  return mark;
}

std::vector<HeldReference> UnbalancedSince(LedgerMark const& mark) {
  // A live object's count is the references taken on it and not given back;
  // a destroyed object gave back all it took, so it is balanced unless it
  // was alive at the mark.
  std::map<std::string, long> difference;
  for (auto const& [label, count] : MarkLedger().counts) difference[label] += count;
  for (auto const& [label, count] : mark.counts) difference[label] -= count;
  std::vector<HeldReference> unbalanced;
  for (auto const& [label, count] : difference) {
    if (count != 0) unbalanced.push_back(HeldReference{label, count});
  }
  return unbalanced;
}

std::vector<HeldReference> LiveObjects() {
  return ZEPSandboxRecording::Live(true);
}

std::vector<std::string> ReleaseFaults() {
  return ZEPSandboxRecording::TakeReleaseFaults();
}

std::vector<std::string> OutOfRangeReads() {
  return ZEPSandboxRecording::TakeOutOfRangeReads();
}

std::string DescribeResult(long code) {
  static std::map<HRESULT, char const*> const kNames = {
      {S_OK, "success"},
      {S_FALSE, "success (S_FALSE)"},
      {E_NOTIMPL, "not implemented"},
      {E_NOINTERFACE, "no such interface"},
      {E_FAIL, "general failure"},
      {E_UNEXPECTED, "unexpected"},
      {E_ACCESSDENIED, "access denied"},
      {E_INVALIDARG, "invalid argument"},
      {E_OUTOFMEMORY, "out of memory"},
  };
  char hex[24];
  if (code < INT32_MIN || code > INT32_MAX) {
    std::snprintf(hex, sizeof hex, "0x%016lX", static_cast<unsigned long>(code));
    return std::string(hex) + (code < 0 ? " failure" : " success") + " (wide code)";
  }
  HRESULT const narrow = static_cast<HRESULT>(code);
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned int>(narrow));
  auto known = kNames.find(narrow);
  char const* name = known != kNames.end() ? known->second : (FAILED(narrow) ? "failure" : "success");
  return std::string(hex) + " " + name;
}

}  // namespace ZEPSandbox
