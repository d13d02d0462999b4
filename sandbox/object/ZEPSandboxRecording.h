#ifndef ZEPSandboxRecording_h
#define ZEPSandboxRecording_h

// What the sandbox records about the calls made to it: the journal, the
// injected faults, the reference ledger and the misuse (refused releases,
// out-of-range reads). Private to
// the sandbox; the control surface reads it.

#include "ZEPSandbox.h"

#include <atomic>
#include <functional>
#include <string>
#include <vector>

class ZEPBaseUnknown;

namespace ZEPSandboxRecording {

// The switches, read with relaxed loads on every host call. `journalOn`
// says whether calls are journaled, `ledgerOn` whether objects made enter the
// ledger.
extern std::atomic<bool> journalOn;
extern std::atomic<bool> ledgerOn;
extern std::atomic<bool> stringLifetimesOn;
extern std::atomic<int> injectedFaults;

// Whether a host call must be journaled or matched against faults at all:
// the two loads that are all a call costs when nothing is observed.
inline bool CallsObserved() {
  return journalOn.load(std::memory_order_relaxed) || injectedFaults.load(std::memory_order_relaxed) != 0;
}

// Appends an entry and answers its number (for SetResult and SetDetail).
// Throws std::bad_alloc with the journal unchanged.
long Append(ZEPSandbox::JournalEntry entry);
// The number the next entry will have; -1 while the journal is off.
long NextEntry() noexcept;
// Takes back every entry from number `from` on (ZEPSandboxJournalMark).
void CutEntries(long from) noexcept;
// No-ops for an entry that a ClearJournal has dropped.
void SetResult(long entry, long result);
void SetDetail(long entry, std::string const& detail);
std::vector<ZEPSandbox::JournalEntry> Entries();
void ClearEntries();

// For zep-sandbox, which writes a long journal out rather than hold it. While
// a sink is set, the entries that no host call can change any more are handed
// to it, in order, and leave the journal (Entries no longer answers them, and
// their numbers stay taken): whenever the last journaled call open on any
// thread ends, once a batch of them is held, and on FlushJournal. A call
// ending by an exception hands nothing, so that the entries a failed call
// takes back are still held. The sink runs under a lock of its own only; it
// must neither call the sandbox nor throw (a batch it throws out of is
// counted as lost). An empty sink ends the handing.
using JournalSink = std::function<void(std::vector<ZEPSandbox::JournalEntry>& entries)>;
ZEP_SANDBOX_API void SetJournalSink(JournalSink sink);
// Hands every entry held to the sink, those of calls still open included.
ZEP_SANDBOX_API void FlushJournal();

// Counts the call against every injected fault of that operation and
// argument; answers the first fault that fires, if any.
bool MatchFault(char const* operation, std::string const& argument, long& oCode, bool& oTakesEffect);
// The operations that answer a long rather than a 32-bit code.
bool AnswersWideCode(char const* operation);
// The operations whose result code a fault can replace; others are journaled
// but answer no code (a count, a text) and cannot be faulted.
bool AnswersCode(char const* operation);
std::vector<char const*> CodeAnsweringOperations();
// Ends every fault and answers whether each one added since the last taking
// fired, in the order added, including those a ClearFaults ended.
std::vector<bool> TakeFaultsFired();
void AddFault(ZEPSandbox::Fault const& fault);
void ClearFaults();

// What could not be recorded for want of memory (ZEPSandbox::LostRecords).
enum class Lost { JournalEntry, ReleaseFault, OutOfRangeRead, Tomb, Notification };
void CountLost(Lost what) noexcept;
ZEPSandbox::LostRecords TakeLost() noexcept;

// An object made while the ledger is off is not in it. `object` is known to the ledger between Enter and Leave.
void Enter(ZEPBaseUnknown const* object);
void Leave(ZEPBaseUnknown const* object);
// Every object in the ledger with its callers' references, in the order of
// labels; a service also with those the loaded library keeps, as an entry
// of its own right after (ZEPSandbox::HeldReference::Holder::LoadedLibrary)
// when there are any.
std::vector<ZEPSandbox::HeldReference> Live();

// A Release refused as its caller's misuse, recorded as the label alone
// (below zero) or as "label (why)"; drained by TakeReleaseFaults. Neither
// this nor RecordOutOfRangeRead throws: a record that cannot be made is
// counted as lost.
void RecordReleaseFault(ZEPBaseUnknown const* object, char const* why = "") noexcept;
std::vector<std::string> TakeReleaseFaults();
// A collection read outside its positions, described; drained by
// TakeOutOfRangeReads.
void RecordOutOfRangeRead(std::string const& read) noexcept;
std::vector<std::string> TakeOutOfRangeReads();

}  // namespace ZEPSandboxRecording

#endif
