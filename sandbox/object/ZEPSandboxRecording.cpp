#include "ZEPSandboxRecording.h"

#include "ZEPBaseUnknownAccess.h"
#include "ZEPSandboxCall.h"
#include "ZEPSandboxKeyLabels.h"
#include "ZEPSandboxMallocAllocator.h"
#include "ZEPSandboxObjects.h"
#include "ZEPSandboxServices.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <iterator>
#include <mutex>
#include <unordered_set>
#include <utility>

// Every store here is built on first use and never destroyed: objects may go
// away during the process's exit, after the statics of this file would.

namespace ZEPSandboxRecording {

std::atomic<bool> journalOn{true};
std::atomic<bool> ledgerOn{true};
std::atomic<bool> stringLifetimesOn{false};
// Mirrors the size of Faults::injected and is written here under that store's mutex, so that a
// call can skip matching without taking the lock.
std::atomic<int> injectedFaults{0};

namespace {

// How many settled entries are held before they are handed to a sink.
std::size_t const kHandedBatch = 4096;

struct Journal {
  std::mutex mutex;
  std::vector<ZEPSandbox::JournalEntry> entries;
  long dropped = 0;  // entries cleared or handed over before the first one held
  // dropped + entries.size(), written under the mutex, read without it by
  // the marks of the calls.
  std::atomic<long> next{0};
  // The journaled calls not ended yet, on every thread: while any is, the
  // entries held may still change.
  long open = 0;
  // Taken before `mutex` and held while the sink runs, so that batches
  // reach it in the order they left the journal.
  std::mutex sinkMutex;
  JournalSink sink;
  bool sinkSet = false;  // under `mutex`
};

Journal& TheJournal() {
  static Journal* journal = new Journal;
  return *journal;
}

// The caller must hold the journal's mutex for as long as it uses the pointer, since an append or
// a clear can invalidate it. With 5 dropped, entry 7 is at index 2 and entry 4 answers null.
ZEPSandbox::JournalEntry* Held(Journal& journal, long entry) {
  if (entry < journal.dropped) return nullptr;
  std::size_t index = static_cast<std::size_t>(entry - journal.dropped);
  return index < journal.entries.size() ? &journal.entries[index] : nullptr;
}

struct InjectedFault {
  ZEPSandbox::Fault fault;
  // Counts matching calls whether or not this fault fired on them; MatchFault compares it with the
  // fault's nth.
  int matched = 0;
  std::size_t record = 0;  // its place in Faults::fired
};

// The host operations that answer a result code the sandbox can replace:
// every one that asks its call whether it was refused. Kept in step with the
// operations; a name missing here makes its faults refused, never silent.
char const* const kAnsweringCode[] = {
    "ZEPBaseUnknown::QueryInterface",
    "ZEPCkePLMCoreServices::AddDisciplineOntoObject",
    "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue",
    "ZEPIInstance::SetNamedListValue",
    "ZEPIInstance::SetNamedValue",
    "ZEPIList::GetItem",
    "ZEPIPLMClientCoreEntity::GetIdentifier",
    "ZEPIPLMClientCoreSpecializedEntity::GetBaseEntity",
    "ZEPIPLMClientCoreSpecializedEntity::GetModelerName",
    "ZEPITypeDictionary::FindTypeByName",
    "ZEPKweInstanceExtensionAdapter::ListSupportedTypes",
    "ZEPKweInstanceExtensionAdapter::SetValue",
    "ZEPPLMClientCoreAttrCollection::AppendBoolean",
    "ZEPPLMClientCoreAttrCollection::AppendDouble",
    "ZEPPLMClientCoreAttrCollection::AppendInteger",
    "ZEPPLMClientCoreAttrCollection::AppendString",
    "ZEPPLMClientCoreAttrCollection::GetSize",
    "ZEPPLMClientCoreAttrCollection::InsertDate",
    "ZEPPLMClientCoreAttrCollection::Remove",
    "ZEPPLMClientCoreAttrMgr::GetBoolean",
    "ZEPPLMClientCoreAttrMgr::GetDouble",
    "ZEPPLMClientCoreAttrMgr::GetInteger",
    "ZEPPLMClientCoreAttrMgr::GetString",
    "ZEPPLMClientCoreAttrMgr::SetBoolean",
    "ZEPPLMClientCoreAttrMgr::SetDate",
    "ZEPPLMClientCoreAttrMgr::SetDouble",
    "ZEPPLMClientCoreAttrMgr::SetInteger",
    "ZEPPLMClientCoreAttrMgr::SetString",
    "ZEPPLMClientCoreInformSEOnActionAdaptor::AfterAttributeModification",
    "ZEPPLMClientCoreInformSEOnActionAdaptor::AfterDuplicate",
    "ZEPPLMClientCoreInformSEOnActionAdaptor::AfterReplace",
    "ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeBreak",
    "ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeDelete",
    "ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeDeleteInContext",
    "ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeReplace",
    "ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeSynchronize",
    "ZEPPLMClientCoreInformSEOnActionAdaptor::CheckBeforeDeleteInContext",
    "ZEPPLMCommonPrivateEventServices::LogPLMEvent",
};

// The two lists have different lifetimes, so a fault finds its flag by its record and not by its
// own position in `injected`.
struct Faults {
  std::mutex mutex;
  std::vector<InjectedFault> injected;
  // One place per fault added since the last taking; a ClearFaults keeps it.
  std::vector<bool> fired;
};

Faults& TheFaults() {
  static Faults* faults = new Faults;
  return *faults;
}

// The objects' set never reaches operator new, so that making an object
// fails only where its own memory does.
struct Ledger {
  std::mutex mutex;
  std::unordered_set<ZEPBaseUnknown const*, std::hash<ZEPBaseUnknown const*>, std::equal_to<ZEPBaseUnknown const*>,
                     ZEPSandboxMallocAllocator<ZEPBaseUnknown const*>>
      objects;
  std::vector<std::string> releaseFaults;
  std::vector<std::string> outOfRangeReads;
};

Ledger& TheLedger() {
  static Ledger* ledger = new Ledger;
  return *ledger;
}

std::atomic<long> lost[5];

}  // namespace

void CountLost(Lost what) noexcept {
  lost[static_cast<int>(what)].fetch_add(1, std::memory_order_relaxed);
}

ZEPSandbox::LostRecords TakeLost() noexcept {
  auto take = [](Lost what) { return lost[static_cast<int>(what)].exchange(0, std::memory_order_relaxed); };
  ZEPSandbox::LostRecords taken;
  taken.journalEntries = take(Lost::JournalEntry);
  taken.releaseFaults = take(Lost::ReleaseFault);
  taken.outOfRangeReads = take(Lost::OutOfRangeRead);
  taken.tombs = take(Lost::Tomb);
  taken.notifications = take(Lost::Notification);
  return taken;
}

namespace {

// Keys are hidden before the journal's lock is taken: the client core takes
// its own. `opens`: the entry is a call's, open until CloseCall.
long AppendEntry(ZEPSandbox::JournalEntry entry, bool opens) {
  for (std::string* text : {&entry.object, &entry.argument, &entry.detail}) ZEPSandboxHideKeysIn(*text);
  Journal& journal = TheJournal();
  std::lock_guard<std::mutex> lock(journal.mutex);
  journal.entries.push_back(std::move(entry));
  if (opens) ++journal.open;
  long const next = journal.dropped + static_cast<long>(journal.entries.size());
  journal.next.store(next, std::memory_order_relaxed);
  return next - 1;
}

// Moves the entries held to the sink: all of them, or, unless `all`, only
// once no call is open and a batch is held.
void Hand(bool all) noexcept {
  Journal& journal = TheJournal();
  std::lock_guard<std::mutex> order(journal.sinkMutex);
  std::vector<ZEPSandbox::JournalEntry> batch;
  {
    std::lock_guard<std::mutex> lock(journal.mutex);
    if (!journal.sinkSet || journal.entries.empty()) return;
    if (!all && (journal.open != 0 || journal.entries.size() < kHandedBatch)) return;
    batch.swap(journal.entries);
    journal.dropped += static_cast<long>(batch.size());
  }
  try {
    journal.sink(batch);
  } catch (...) {
    for (std::size_t i = 0; i < batch.size(); ++i) CountLost(Lost::JournalEntry);
  }
}

void CloseCall() noexcept {
  Journal& journal = TheJournal();
  bool settled = false;
  {
    std::lock_guard<std::mutex> lock(journal.mutex);
    settled = --journal.open == 0 && journal.sinkSet && journal.entries.size() >= kHandedBatch;
  }
  if (settled && std::uncaught_exceptions() == 0) Hand(false);
}

}  // namespace

long Append(ZEPSandbox::JournalEntry entry) {
  return AppendEntry(std::move(entry), false);
}

void SetJournalSink(JournalSink sink) {
  Journal& journal = TheJournal();
  std::lock_guard<std::mutex> order(journal.sinkMutex);
  bool const set = static_cast<bool>(sink);
  journal.sink = std::move(sink);
  std::lock_guard<std::mutex> lock(journal.mutex);
  journal.sinkSet = set;
}

void FlushJournal() {
  Hand(true);
}

long NextEntry() noexcept {
  if (!journalOn.load(std::memory_order_relaxed)) return -1;
  return TheJournal().next.load(std::memory_order_relaxed);
}

void CutEntries(long from) noexcept {
  Journal& journal = TheJournal();
  std::lock_guard<std::mutex> lock(journal.mutex);
  // Entries cleared or handed over are gone already; those held from
  // `from` on go.
  if (from < journal.dropped) from = journal.dropped;
  std::size_t const kept = static_cast<std::size_t>(from - journal.dropped);
  if (kept >= journal.entries.size()) return;
  journal.entries.erase(journal.entries.begin() + static_cast<std::ptrdiff_t>(kept), journal.entries.end());
  journal.next.store(journal.dropped + static_cast<long>(journal.entries.size()), std::memory_order_relaxed);
}

void SetResult(long entry, long result) {
  Journal& journal = TheJournal();
  std::lock_guard<std::mutex> lock(journal.mutex);
  if (ZEPSandbox::JournalEntry* held = Held(journal, entry)) held->result = result;
}

void SetDetail(long entry, std::string const& detail) {
  // Hidden in a copy and before the lock, for the same reason as in Append.
  std::string hidden = detail;
  ZEPSandboxHideKeysIn(hidden);
  Journal& journal = TheJournal();
  std::lock_guard<std::mutex> lock(journal.mutex);
  if (ZEPSandbox::JournalEntry* held = Held(journal, entry)) held->detail = std::move(hidden);
}

std::vector<ZEPSandbox::JournalEntry> Entries() {
  Journal& journal = TheJournal();
  std::lock_guard<std::mutex> lock(journal.mutex);
  // A copy, so the caller can walk it while other calls go on being journaled.
  return journal.entries;
}

void ClearEntries() {
  Journal& journal = TheJournal();
  std::lock_guard<std::mutex> lock(journal.mutex);
  journal.dropped += static_cast<long>(journal.entries.size());
  journal.entries.clear();
  journal.next.store(journal.dropped, std::memory_order_relaxed);
}

bool AnswersWideCode(char const* operation) {
  return std::strcmp(operation, "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue") == 0;
}

bool AnswersCode(char const* operation) {
  for (char const* known : kAnsweringCode) {
    // Compares the text, since equal names may lie at different addresses.
    if (std::strcmp(operation, known) == 0) return true;
  }
  return false;
}

std::vector<char const*> CodeAnsweringOperations() {
  return std::vector<char const*>(std::begin(kAnsweringCode), std::end(kAnsweringCode));
}

std::vector<bool> TakeFaultsFired() {
  Faults& faults = TheFaults();
  std::lock_guard<std::mutex> lock(faults.mutex);
  faults.injected.clear();
  injectedFaults.store(0, std::memory_order_relaxed);
  std::vector<bool> taken;
  // Emptied under the same lock as `injected`: a fault left behind would index a flag that is
  // gone. The next fault added starts again at record 0.
  taken.swap(faults.fired);
  return taken;
}

// Walks all the faults even after one has fired, so that each count stays true to the calls made.
// With faults of nth 1 and nth 2 on one operation, the first call fires the first fault and counts
// 1 on the second, and the next call fires the second. If none fires, the outputs are left as they
// were.
bool MatchFault(char const* operation, std::string const& argument, long& oCode, bool& oTakesEffect) {
  Faults& faults = TheFaults();
  std::lock_guard<std::mutex> lock(faults.mutex);
  bool fired = false;
  for (InjectedFault& injected : faults.injected) {
    ZEPSandbox::Fault const& fault = injected.fault;
    if (fault.operation != operation) continue;
    // A fault with an empty argument matches the operation whatever its argument.
    if (!fault.argument.empty() && fault.argument != argument) continue;
    ++injected.matched;
    // The earliest fault added wins; a later one has counted this call but does not fire on it.
    if (fired) continue;
    // An nth of 0 fires on every match, any other value on that one match.
    if (fault.nth == 0 || injected.matched == fault.nth) {
      fired = true;
      faults.fired[injected.record] = true;
      oCode = fault.code;
      oTakesEffect = fault.takesEffect;
    }
  }
  return fired;
}

void AddFault(ZEPSandbox::Fault const& fault) {
  Faults& faults = TheFaults();
  std::lock_guard<std::mutex> lock(faults.mutex);
  // The record is the size of `fired` before the push: after two faults and a ClearFaults, the
  // next one still gets record 2.
  faults.injected.push_back(InjectedFault{fault, 0, faults.fired.size()});
  faults.fired.push_back(false);
  // Relaxed is enough, since MatchFault takes the mutex before it reads the faults themselves.
  injectedFaults.store(static_cast<int>(faults.injected.size()), std::memory_order_relaxed);
}

void ClearFaults() {
  Faults& faults = TheFaults();
  std::lock_guard<std::mutex> lock(faults.mutex);
  faults.injected.clear();
  injectedFaults.store(0, std::memory_order_relaxed);
}

void Enter(ZEPBaseUnknown const* object) {
  Ledger& ledger = TheLedger();
  std::lock_guard<std::mutex> lock(ledger.mutex);
  // Does not look at ledgerOn; that check is left to the caller.
  ledger.objects.insert(object);
}

void Leave(ZEPBaseUnknown const* object) {
  Ledger& ledger = TheLedger();
  std::lock_guard<std::mutex> lock(ledger.mutex);
  // Erasing an object that was never entered does nothing, which covers those made while the
  // ledger was off.
  ledger.objects.erase(object);
}

std::vector<ZEPSandbox::HeldReference> Live() {
  using Holder = ZEPSandbox::HeldReference::Holder;
  std::vector<ZEPSandbox::HeldReference> live;
  {
    Ledger& ledger = TheLedger();
    std::lock_guard<std::mutex> lock(ledger.mutex);
    live.reserve(ledger.objects.size());
    for (ZEPBaseUnknown const* object : ledger.objects) {
      ZEPBaseUnknownState const* state = ZEPBaseUnknownAccess::State(object);
      std::string label = ZEPBaseUnknownAccess::Label(object);
      if (state == nullptr || !state->service) {
        live.push_back(ZEPSandbox::HeldReference{std::move(label), ZEPBaseUnknownAccess::References(object)});
        continue;
      }
      ZEPSandboxServices::Counts const counts = ZEPSandboxServices::CountsOf(object);
      if (counts.library != 0) live.push_back(ZEPSandbox::HeldReference{label, counts.library, Holder::LoadedLibrary});
      live.push_back(ZEPSandbox::HeldReference{std::move(label), counts.callers});
    }
  }
  // The callers' entry of a label first, the library's after it.
  std::sort(live.begin(), live.end(), [](auto const& left, auto const& right) {
    return left.object != right.object ? left.object < right.object : left.holder < right.holder;
  });
  return live;
}

void RecordReleaseFault(ZEPBaseUnknown const* object, char const* why) noexcept {
  try {
    std::string const label = ZEPBaseUnknownAccess::Label(object);
    std::string fault = *why == '\0' ? label : label + " (" + why + ")";
    Ledger& ledger = TheLedger();
    std::lock_guard<std::mutex> lock(ledger.mutex);
    ledger.releaseFaults.push_back(std::move(fault));
  } catch (std::bad_alloc const&) {
    CountLost(Lost::ReleaseFault);
  }
}

std::vector<std::string> TakeReleaseFaults() {
  Ledger& ledger = TheLedger();
  std::lock_guard<std::mutex> lock(ledger.mutex);
  std::vector<std::string> taken;
  // The swap reads and empties the list in one locked step, so each fault is handed out once.
  taken.swap(ledger.releaseFaults);
  return taken;
}

void RecordOutOfRangeRead(std::string const& read) noexcept {
  try {
    Ledger& ledger = TheLedger();
    std::lock_guard<std::mutex> lock(ledger.mutex);
    ledger.outOfRangeReads.push_back(read);
  } catch (std::bad_alloc const&) {
    CountLost(Lost::OutOfRangeRead);
  }
}

std::vector<std::string> TakeOutOfRangeReads() {
  Ledger& ledger = TheLedger();
  std::lock_guard<std::mutex> lock(ledger.mutex);
  std::vector<std::string> taken;
  taken.swap(ledger.outOfRangeReads);
  return taken;
}

}  // namespace ZEPSandboxRecording

// ---------------------------------------------------------------- ZEPSandboxCall

ZEPSandboxCall::ZEPSandboxCall(char const* operation, std::string const& object, std::string const& argument,
                               std::string const& detail)
    : _entry(-1), _faulted(false), _takesEffect(false), _code(S_OK) {
  using namespace ZEPSandboxRecording;
  if (!CallsObserved()) return;
  // The entry, which may run out of memory, before the faults are counted,
  // which cannot.
  if (journalOn.load(std::memory_order_relaxed)) {
    _entry = AppendEntry(ZEPSandbox::JournalEntry{operation, object, argument, detail, {}}, true);
  }
  if (injectedFaults.load(std::memory_order_relaxed) != 0) {
    _faulted = MatchFault(operation, argument, _code, _takesEffect);
  }
}

ZEPSandboxCall::~ZEPSandboxCall() {
  if (_entry >= 0) ZEPSandboxRecording::CloseCall();
}

// True only for a fault without effect, whose code is journaled here already. A fault with effect
// answers false, so that the work runs and Finish then replaces its result.
bool ZEPSandboxCall::Refused() const {
  if (!_faulted || _takesEffect) return false;
  if (_entry >= 0) ZEPSandboxRecording::SetResult(_entry, _code);
  return true;
}

// A fault on an operation answering a 32-bit code holds one (InjectFault
// refuses any other), so the narrowing keeps its value.
HRESULT ZEPSandboxCall::Result() const {
  return static_cast<HRESULT>(WideResult());
}

HRESULT ZEPSandboxCall::Finish(HRESULT result) {
  return static_cast<HRESULT>(FinishWide(result));
}

// Meant for after Refused has answered true: without a fault, _code is still S_OK, and that would
// be journaled and answered.
long ZEPSandboxCall::WideResult() const {
  if (_entry >= 0) ZEPSandboxRecording::SetResult(_entry, _code);
  return _code;
}

long ZEPSandboxCall::FinishWide(long result) {
  // Replaced before it is journaled, so the entry shows what the caller receives: if the work
  // gives S_OK and the fault holds E_FAIL, both get E_FAIL.
  if (_faulted) result = _code;
  if (_entry >= 0) ZEPSandboxRecording::SetResult(_entry, result);
  return result;
}

void ZEPSandboxCall::SetDetail(std::string const& detail) {
  if (_entry >= 0) ZEPSandboxRecording::SetDetail(_entry, detail);
}

ZEPSandboxJournalMark::ZEPSandboxJournalMark() : _next(ZEPSandboxRecording::NextEntry()) {}

void ZEPSandboxJournalMark::Undo() const noexcept {
  if (_next >= 0) ZEPSandboxRecording::CutEntries(_next);
}

void ZEPSandboxCountLostJournalEntry() noexcept {
  ZEPSandboxRecording::CountLost(ZEPSandboxRecording::Lost::JournalEntry);
}

bool ZEPSandboxJournalOn() {
  return ZEPSandboxRecording::journalOn.load(std::memory_order_relaxed);
}

bool ZEPSandboxCallsObserved() {
  return ZEPSandboxRecording::CallsObserved();
}
