#ifndef ZEPFuzzJournal_h
#define ZEPFuzzJournal_h

// Rules that a call's journal follows whatever the host answered, read from
// the host calls themselves: what the client core was asked, in which order,
// and which of its answers owe an event.
//
// Each request for the specialized entity opens a scope. A manager is built
// only on an entity the query delivered; a single write runs entity, manager,
// the write, the manager and the entity given up (the text write gives up
// the entity first), then the event; a collection runs entity, manager,
// collection, the entity given up, the work, the event, the collection and
// then the manager destroyed. An event follows each write that the client
// core took (a non-negative answer, whatever the value), names the adaptor
// that wrote, and is the only one: no event without a successful write.

#include "ZEPSandbox.h"

#include <string>
#include <vector>

namespace ZEPFuzz {

using Journal = std::vector<ZEPSandbox::JournalEntry>;

// The journal without AddRef and without the Releases of anything but the
// specialized entity: the steps the rules speak of.
std::vector<ZEPSandbox::JournalEntry const*> Steps(Journal const& journal);

// What one request for the entity led to: the code the setter answers, as
// far as the journal tells it.
struct ScopeResult {
  enum class Kind { NoEntity, Single, Collection, Discipline };
  Kind kind = Kind::Collection;
  HRESULT result = S_OK;
  bool known = true;         // false when a size read said success and gave none
  int appends = 0;           // a replacement's appends
  bool allAppended = false;  // a replacement whose appends were all taken
};

struct Writes {
  int events = 0;
  std::vector<ScopeResult> scopes;
};

// Checks every entity scope of the journal and that no client-core work or
// event stands outside one.
Writes CheckWrites(Journal const& journal);

// The collection work of one scope, the steps between the entity's release
// and the collection's end without the event (ZEPFuzzCollectionWork.cpp).
ScopeResult CheckCollectionWork(std::vector<ZEPSandbox::JournalEntry const*> const& steps);

// The object an event names is held across the event: a reference taken on
// it just before the event's service is made and given back just after the
// service is gone, none given back in between. Checks every event of the
// journal.
void CheckHeldAcrossEvents(Journal const& journal);

// Whether the journal holds a call of `operation`.
bool Calls(Journal const& journal, char const* operation);

// The injected faults and the journal, a line each, for a broken rule's
// report.
std::string DescribeFaultsAndJournal(std::vector<ZEPSandbox::Fault> const& faults, Journal const& journal);

}  // namespace ZEPFuzz

#endif
