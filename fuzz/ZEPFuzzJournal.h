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

// Checks every entity scope of the journal and that no client-core work or
// event stands outside one. Answers how many events the journal logged.
int CheckWrites(Journal const& journal);

// Whether the journal holds a call of `operation`.
bool Calls(Journal const& journal, char const* operation);

}  // namespace ZEPFuzz

#endif
