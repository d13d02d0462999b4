#ifndef ZEPSandboxCall_h
#define ZEPSandboxCall_h

// How a host operation is journaled and faulted, for every part of the
// sandbox host. Private to the sandbox.

#include "ZEPResult.h"

#include <new>
#include <string>

// Journals one host operation and applies any injected fault to it:
//
//   ZEPSandboxCall call("ZEPPLMClientCoreAttrMgr::SetString", entityLabel, name, valueText);
//   if (call.Refused()) return call.Result();  // a fault without effect
//   HRESULT hr = ...the operation's work...;
//   return call.Finish(hr);                     // a fault with effect replaces hr
//
// For an operation without a result code, construct it and let it go (the
// entry is recorded at construction). Costs two relaxed loads when the journal
// is off and no fault is injected.
class ZEPSandboxCall {
 public:
  ZEPSandboxCall(char const* operation, std::string const& object, std::string const& argument = std::string(),
                 std::string const& detail = std::string());
  ~ZEPSandboxCall();

  ZEPSandboxCall(ZEPSandboxCall const&) = delete;
  ZEPSandboxCall& operator=(ZEPSandboxCall const&) = delete;

  bool Refused() const;
  HRESULT Result() const;
  HRESULT Finish(HRESULT result);
  // The same for an operation that answers a long.
  long WideResult() const;
  long FinishWide(long result);
  // Replaces the detail recorded (for a read: the value read).
  void SetDetail(std::string const& detail);

 private:
  long _entry;
  bool _faulted;
  bool _takesEffect;
  long _code;
};

// Under allocation failure. An operation's own allocations (its journal
// entry, its texts, what it stores) may fail with std::bad_alloc. Each host
// operation runs its work through one of the helpers below, which catch it
// at the operation's edge only: the work allocates before it changes what
// the sandbox keeps, so that a failure leaves that as it was, and the
// helper takes back the journal entries the work made (its own and those of
// the calls it made meanwhile). Entries that other threads made during a
// failed call go with them. A fault injected on the call counts it even so.

// The journal's length when made; Undo cuts the journal back to it.
class ZEPSandboxJournalMark {
 public:
  ZEPSandboxJournalMark();
  void Undo() const noexcept;

 private:
  long _next;
};

// An operation that answers a code of type Code: E_OUTOFMEMORY when its work
// ran out of memory, with nothing changed.
template <class Code, class Work>
Code ZEPSandboxAnswerAs(Work&& work) noexcept {
  ZEPSandboxJournalMark const mark;
  try {
    return work();
  } catch (std::bad_alloc const&) {
    mark.Undo();
    return E_OUTOFMEMORY;
  }
}

template <class Work>
HRESULT ZEPSandboxAnswer(Work&& work) noexcept {
  return ZEPSandboxAnswerAs<HRESULT>(static_cast<Work&&>(work));
}

// The same for the operation that answers a long.
template <class Work>
long ZEPSandboxAnswerWide(Work&& work) noexcept {
  return ZEPSandboxAnswerAs<long>(static_cast<Work&&>(work));
}

// An operation that has no code to answer (a constructor, a value returned,
// a void one): std::bad_alloc passes on, with nothing changed.
template <class Work>
decltype(auto) ZEPSandboxAtomically(Work&& work) {
  ZEPSandboxJournalMark const mark;
  try {
    return work();
  } catch (std::bad_alloc const&) {
    mark.Undo();
    throw;
  }
}

// Counts a journal entry lost for want of memory.
void ZEPSandboxCountLostJournalEntry() noexcept;

// A journal entry that must not throw (a destructor's, a Release's): when
// `record` runs out of memory, the entry is lost and counted as lost
// (ZEPSandbox::TakeLostRecords), so that no check takes the journal for
// whole.
template <class Record>
void ZEPSandboxJournalOrCount(Record&& record) noexcept {
  ZEPSandboxJournalMark const mark;
  try {
    record();
  } catch (std::bad_alloc const&) {
    mark.Undo();
    ZEPSandboxCountLostJournalEntry();
  }
}

// Whether the journal is recording, for callers that would build costly
// argument texts.
bool ZEPSandboxJournalOn();
// Whether a call is journaled or matched against faults at all: when not, a
// call's argument is never looked at.
bool ZEPSandboxCallsObserved();

#endif
