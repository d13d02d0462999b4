// The control surface's view of the object model: reset, components by
// label, the ledger and result names.

#include "ZEPSandbox.h"

#include "ControlGuard.h"

#include "ZEPBaseUnknownAccess.h"
#include "ZEPSandboxClientCore.h"
#include "ZEPSandboxKnowledge.h"
#include "ZEPSandboxObjects.h"
#include "ZEPSandboxQuarantine.h"
#include "ZEPSandboxRecording.h"
#include "ZEPSandboxRegistry.h"
#include "ZEPSandboxTraces.h"

#include <cstdint>
#include <cstdio>
#include <map>

namespace ZEPSandbox {

void Reset() {
  if (ZEPSandboxControl::Refused("ZEPSandbox::Reset()", __builtin_return_address(0))) return;
  // Components first: their members' destruction may still reach the client
  // core and the knowledge layer, which clear their own state after.
  ZEPSandboxObjects::DestroyAllComponents();
  ZEPSandboxResetClientCore();
  ZEPSandboxResetKnowledge();
  SetHostChoices(HostChoices());
  ZEPSandboxRecording::journalOn.store(true, std::memory_order_relaxed);
  ZEPSandboxRecording::ledgerOn.store(true, std::memory_order_relaxed);
  ZEPSandboxRecording::stringLifetimesOn.store(false, std::memory_order_relaxed);
  ZEPSandboxRecording::TakeFaultsFired();
  ZEPSandboxRecording::ClearEntries();
  ZEPSandboxTraces::ClearLines();
  ClearExtensionCalls();
  // Last: what the steps above destroyed is freed with the rest.
  ZEPSandboxQuarantine::Drain();
}

ZEPBaseUnknown* FindExtension(ZEPBaseUnknown const* anyMember, std::string const& name) {
  ZEPSandboxComponent* component = ZEPSandboxObjects::ComponentOf(anyMember);
  return component != nullptr ? ZEPSandboxObjects::FindMember(*component, name) : nullptr;
}

void DestroyComponent(ZEPBaseUnknown const* anyMember) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::DestroyComponent()", __builtin_return_address(0))) return;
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
  // Live answers in the order of labels; objects that share a label count
  // as one.
  std::vector<HeldReference> live = ZEPSandboxRecording::Live();
  mark.counts.reserve(live.size());
  for (HeldReference& held : live) {
    if (held.holder != HeldReference::Holder::Callers) continue;
    if (!mark.counts.empty() && mark.counts.back().object == held.object) {
      mark.counts.back().references += held.references;
    } else {
      mark.counts.push_back(std::move(held));
    }
  }
  return mark;
}

std::vector<HeldReference> UnbalancedSince(LedgerMark const& mark) {
  // A live object's count is the references taken on it and not given back;
  // a destroyed object gave back all it took, so it is balanced unless it
  // was alive at the mark. Both are in the order of labels: one walk
  // through the two.
  LedgerMark const now = MarkLedger();
  std::vector<HeldReference> unbalanced;
  auto then = mark.counts.begin();
  auto goneSince = [&unbalanced](HeldReference const& at) {
    if (at.references != 0) unbalanced.push_back(HeldReference{at.object, -at.references});
  };
  for (HeldReference const& live : now.counts) {
    for (; then != mark.counts.end() && then->object < live.object; ++then) goneSince(*then);
    long difference = live.references;
    if (then != mark.counts.end() && then->object == live.object) difference -= (then++)->references;
    if (difference != 0) unbalanced.push_back(HeldReference{live.object, difference});
  }
  for (; then != mark.counts.end(); ++then) goneSince(*then);
  return unbalanced;
}

std::vector<HeldReference> LiveObjects() {
  return ZEPSandboxRecording::Live();
}

namespace {

// The codes the host names, with their name and meaning.
struct NamedResult {
  HRESULT code;
  char const* name;
  char const* meaning;
};

NamedResult const kNamedResults[] = {
    {S_OK, "S_OK", "success"},
    {S_FALSE, "S_FALSE", "success (S_FALSE)"},
    {E_NOTIMPL, "E_NOTIMPL", "not implemented"},
    {E_NOINTERFACE, "E_NOINTERFACE", "no such interface"},
    {E_FAIL, "E_FAIL", "general failure"},
    {E_UNEXPECTED, "E_UNEXPECTED", "unexpected"},
    {E_ACCESSDENIED, "E_ACCESSDENIED", "access denied"},
    {E_INVALIDARG, "E_INVALIDARG", "invalid argument"},
    {E_OUTOFMEMORY, "E_OUTOFMEMORY", "out of memory"},
};

NamedResult const* FindNamedResult(long code) {
  for (NamedResult const& named : kNamedResults) {
    if (named.code == code) return &named;
  }
  return nullptr;
}

}  // namespace

std::string ResultName(long code) {
  NamedResult const* named = FindNamedResult(code);
  return named != nullptr ? named->name : "";
}

std::optional<long> ResultNamed(std::string const& name) {
  for (NamedResult const& named : kNamedResults) {
    if (name == named.name) return named.code;
  }
  return std::nullopt;
}

std::string DescribeResult(long code) {
  char hex[24];
  if (code < INT32_MIN || code > INT32_MAX) {
    std::snprintf(hex, sizeof hex, "0x%016lX", static_cast<unsigned long>(code));
    return std::string(hex) + (code < 0 ? " failure" : " success") + " (wide code)";
  }
  HRESULT const narrow = static_cast<HRESULT>(code);
  std::snprintf(hex, sizeof hex, "0x%08X", static_cast<unsigned int>(narrow));
  NamedResult const* known = FindNamedResult(narrow);
  char const* name = known != nullptr ? known->meaning : (FAILED(narrow) ? "failure" : "success");
  return std::string(hex) + " " + name;
}

}  // namespace ZEPSandbox
