/*
 * Checks the recorded journal of one call against the rules on entity scopes and events, stating
 * each rule through Require. CheckWrites filters the journal with Steps and walks the result with
 * a Cursor; at a query for the specialized entity it hands the cursor to CheckEntityScope, which
 * looks at the next step to choose the single, collection or discipline check. These share the one
 * cursor: each consumes exactly the steps of its scope, so whatever CheckWrites meets afterwards
 * stands outside it. CheckHeldAcrossEvents then reads the unfiltered journal, because Steps drops
 * the AddRef entries it needs. The steps are pointers into the journal, which must outlive them.
 */
#include "ZEPFuzzJournal.h"

#include "ZEPFuzzCheck.h"

#include <cstring>

namespace ZEPFuzz {
namespace {

using Entry = ZEPSandbox::JournalEntry;
using StepList = std::vector<Entry const*>;

char const kQuery[] = "ZEPBaseUnknown::QueryInterface";
char const kRelease[] = "ZEPBaseUnknown::Release";
char const kEntityFace[] = "ZEPIPLMClientCoreSpecializedEntity";
char const kEntitySuffix[] = "/ZEPIPLMClientCoreSpecializedEntity";
char const kManager[] = "ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr";
char const kManagerGone[] = "ZEPPLMClientCoreAttrMgr::~ZEPPLMClientCoreAttrMgr";
// As a prefix this also matches the manager's constructor and destructor entries, so code looking
// for a manager call has to rule those out itself.
char const kManagerPrefix[] = "ZEPPLMClientCoreAttrMgr::";
char const kCollection[] = "ZEPPLMClientCoreAttrCollection::ZEPPLMClientCoreAttrCollection";
char const kCollectionGone[] = "ZEPPLMClientCoreAttrCollection::~ZEPPLMClientCoreAttrCollection";
char const kCollectionPrefix[] = "ZEPPLMClientCoreAttrCollection::";
char const kEventService[] = "ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices";
char const kLog[] = "ZEPPLMCommonPrivateEventServices::LogPLMEvent";
char const kEventServiceGone[] = "ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices";
char const kAddDiscipline[] = "ZEPCkePLMCoreServices::AddDisciplineOntoObject";
char const kTypeName[] = "ZEPIType::GetTypeName";
char const kSetString[] = "ZEPPLMClientCoreAttrMgr::SetString";
char const kInsertDate[] = "ZEPPLMClientCoreAttrCollection::InsertDate";
char const kGetSize[] = "ZEPPLMClientCoreAttrCollection::GetSize";
char const kRemove[] = "ZEPPLMClientCoreAttrCollection::Remove";

// A text shorter than the prefix compares unequal, so no length check is needed here.
bool StartsWith(std::string const& text, char const* prefix) {
  return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool EndsWith(std::string const& text, char const* suffix) {
  std::size_t const length = std::strlen(suffix);
  // The size is tested first because the subtraction would wrap on a shorter text and give compare
  // a position past its end.
  return text.size() >= length && text.compare(text.size() - length, length, suffix) == 0;
}

// An entry that carries no result counts as not taken, and a positive answer such as 1 counts as
// taken just like 0.
bool Took(Entry const& entry) {
  return entry.result && *entry.result >= 0;
}

std::string Shown(Entry const* entry) {
  if (entry == nullptr) return "the end of the call";
  std::string text = entry->operation + " " + entry->object + " " + entry->argument + "=" + entry->detail;
  if (entry->result) text += " -> " + ZEPSandbox::DescribeResult(*entry->result);
  return text;
}

// A cursor over the steps of one call.
struct Cursor {
  // Held by reference, so the list must outlive the cursor; CheckWrites keeps both as locals, the
  // list declared first.
  StepList const& steps;
  std::size_t at = 0;

  Entry const* Peek() const { return at < steps.size() ? steps[at] : nullptr; }
  bool Next(char const* operation) const { return Peek() != nullptr && Peek()->operation == operation; }
  // Consumes one step, which must be the named operation. At the end of the list Next is false, so
  // the rule breaks there too, before the element is read. The returned reference points at the
  // journal entry and stays good while the cursor moves on.
  Entry const& Take(char const* operation, std::string const& rule) {
    Require(Next(operation), rule, "expected " + std::string(operation) + ", seen " + Shown(Peek()));
    return *steps[at++];
  }
};

// The event of an adaptor: service, log naming `adaptor`, service gone.
void TakeEvent(Cursor& cursor, std::string const& adaptor) {
  Entry const& service = cursor.Take(kEventService, "the event's service is made with the category");
  Require(service.argument == "Product", "the event's category is \"Product\"", Shown(&service));
  Entry const& log = cursor.Take(kLog, "the event is logged once its service exists");
  Require(log.object == adaptor && log.argument == "Product" && log.detail == "8",
          "the event names the adaptor that wrote, as an attribute modification", Shown(&log));
  cursor.Take(kEventServiceGone, "the event's service goes once the event is logged");
}

bool IsEntityRelease(Entry const& entry) {
  return entry.operation == kRelease && EndsWith(entry.object, kEntitySuffix);
}

// Whether the collection work owes an event: a date put in place (insertion,
// size and any removal taken), or a replacement whose size read and appends
// were all taken. What follows a refusal does not change that.
bool EventOwed(StepList const& work) {
  bool const date = !work.empty() && work.front()->operation == kInsertDate;
  if (date) {
    if (!Took(*work.front())) return false;
    if (work.size() < 2 || work[1]->operation != kGetSize || !Took(*work[1])) return false;
    // Only the third step can still cancel the event. Insertion 0, size 3, removal 0 owes one;
    // insertion 0, size 3, removal -1 does not; insertion and size alone do, as there was nothing
    // to remove.
    return work.size() < 3 || work[2]->operation != kRemove || Took(*work[2]);
  }
  if (work.empty() || work.front()->operation != kGetSize || !Took(*work.front())) return false;
  // Starts at 1 because the size read at 0 was checked above, and stops at the first removal: size
  // 2, two appends answering 0, then a refused removal still owes an event. A size read with
  // nothing after it owes one as well.
  for (std::size_t i = 1; i < work.size() && work[i]->operation != kRemove; ++i) {
    if (!Took(*work[i])) return false;
  }
  return true;
}

// Expects the manager's construction to be consumed already. The event is judged only after the
// loop, since whether one is owed depends on the whole of the work.
ScopeResult CheckCollectionScope(Cursor& cursor, std::string const& adaptor) {
  cursor.Take(kCollection, "the collection is built on the manager");
  Require(cursor.Peek() != nullptr && IsEntityRelease(*cursor.Peek()),
          "the entity is given up as soon as the collection exists", Shown(cursor.Peek()));
  ++cursor.at;
  StepList work;
  int events = 0;
  // Also stops at the end of the steps, so that a collection never destroyed is reported by the
  // Take below.
  while (cursor.Peek() != nullptr && !cursor.Next(kCollectionGone)) {
    if (cursor.Next(kEventService)) {
      TakeEvent(cursor, adaptor);
      ++events;
      continue;
    }
    Entry const& step = *cursor.steps[cursor.at++];
    Require(StartsWith(step.operation, kCollectionPrefix), "only the collection works while it lives", Shown(&step));
    // Once an event was seen any further collection step breaks the rule, which makes the event
    // the last thing before the destructor.
    Require(events == 0, "the event comes after the collection's work", Shown(&step));
    work.push_back(&step);
  }
  cursor.Take(kCollectionGone, "the collection is destroyed before the call returns");
  cursor.Take(kManagerGone, "the manager is destroyed right after its collection");
  bool const owed = EventOwed(work);
  // Events are counted rather than flagged, so a second event after a successful write fails as 2
  // against 1.
  Require(events == (owed ? 1 : 0),
          owed ? "an event follows each successful write" : "no event without a successful write",
          std::to_string(events) + " events");
  ScopeResult scope = CheckCollectionWork(work);
  scope.kind = ScopeResult::Kind::Collection;
  return scope;
}

ScopeResult CheckSingleScope(Cursor& cursor, Entry const& query) {
  ScopeResult scope;
  scope.kind = ScopeResult::Kind::Single;
  // Stays the scope's code when the manager was destroyed without a call or the call recorded no
  // result.
  scope.result = E_FAIL;
  Entry const* write = nullptr;
  // The destructor shares the manager's prefix; without the last test a manager that did nothing
  // would have its destructor taken for the write.
  if (cursor.Peek() != nullptr && StartsWith(cursor.Peek()->operation, kManagerPrefix) && !cursor.Next(kManagerGone)) {
    write = cursor.steps[cursor.at++];
    if (write->result) scope.result = static_cast<HRESULT>(*write->result);
  }
  // The text write gives the entity up while its manager still lives (also
  // when an empty name left nothing to write); the others after.
  bool const entityFirst = write == nullptr || write->operation == kSetString;
  if (!entityFirst) cursor.Take(kManagerGone, "the manager goes after its one call");
  Require(cursor.Peek() != nullptr && IsEntityRelease(*cursor.Peek()), "the entity is released once, after its use",
          Shown(cursor.Peek()));
  ++cursor.at;
  if (entityFirst) cursor.Take(kManagerGone, "the manager goes after the entity");
  // Any manager method is accepted as the one call, but just those whose name begins with Set can
  // owe an event. A Set answering 1 owes one, a Set answering a negative code does not.
  bool const owed = write != nullptr && StartsWith(write->operation, "ZEPPLMClientCoreAttrMgr::Set") && Took(*write);
  if (!owed) {
    // Looks at the next step alone; a stray event further on is caught by the main loop of
    // CheckWrites.
    Require(!cursor.Next(kEventService), "no event without a successful write", Shown(write));
    return scope;
  }
  Require(cursor.Next(kEventService), "an event follows each successful write", Shown(write));
  TakeEvent(cursor, query.object);
  return scope;
}

// The discipline added through the client core: the event between the
// addition and the entity's release, only when the addition was taken.
ScopeResult CheckDisciplineScope(Cursor& cursor, Entry const& query) {
  cursor.Take(kTypeName, "the type's name is read for the addition");
  Entry const& add = cursor.Take(kAddDiscipline, "the discipline is added onto the entity");
  if (Took(add)) {
    Require(cursor.Next(kEventService), "an event follows each successful write", Shown(&add));
    TakeEvent(cursor, query.object);
  }
  Require(cursor.Peek() != nullptr && IsEntityRelease(*cursor.Peek()),
          "the entity is released once the discipline is added", Shown(cursor.Peek()));
  ++cursor.at;
  ScopeResult scope;
  scope.kind = ScopeResult::Kind::Discipline;
  scope.result = static_cast<HRESULT>(*add.result);
  return scope;
}

// The cursor must stand on the entity query, which CheckWrites has tested; it is consumed here
// before the following step picks the path.
ScopeResult CheckEntityScope(Cursor& cursor) {
  Entry const& query = *cursor.steps[cursor.at++];
  bool const manager = cursor.Next(kManager);
  // The found type's name is read once the entity is there.
  bool const discipline = cursor.Next(kAddDiscipline) || cursor.Next(kTypeName);
  if (!manager && !discipline) {
    // No entity delivered, or one handed out with a failure: nothing is
    // built on it (its release is the ledger's to check).
    if (cursor.Peek() != nullptr && IsEntityRelease(*cursor.Peek())) {
      Require(!Took(query), "an entity the query delivered is used before it is released", Shown(&query));
      ++cursor.at;
    }
    ScopeResult scope;
    scope.kind = ScopeResult::Kind::NoEntity;
    scope.result = E_FAIL;
    return scope;
  }
  // Reached only when something was built after the query, so a negative or absent query result
  // breaks the rule.
  Require(Took(query), "nothing is built on an entity the query refused", Shown(&query));
  if (discipline) return CheckDisciplineScope(cursor, query);
  cursor.Take(kManager, "the manager is built on the entity");
  if (cursor.Next(kCollection)) return CheckCollectionScope(cursor, query.object);
  return CheckSingleScope(cursor, query);
}

}  // namespace

std::vector<Entry const*> Steps(Journal const& journal) {
  StepList steps;
  for (Entry const& entry : journal) {
    if (entry.operation == "ZEPBaseUnknown::AddRef") continue;
    // Other objects' references, such as those held around an event, may fall between any two
    // steps; leaving them out lets the cursor demand strict neighbours.
    if (entry.operation == kRelease && !EndsWith(entry.object, kEntitySuffix)) continue;
    steps.push_back(&entry);
  }
  return steps;
}

Writes CheckWrites(Journal const& journal) {
  StepList const steps = Steps(journal);
  Cursor cursor{steps};
  Writes writes;
  while (cursor.Peek() != nullptr) {
    Entry const& step = *cursor.Peek();
    if (step.operation == kQuery && step.argument == kEntityFace) {
      writes.scopes.push_back(CheckEntityScope(cursor));
      continue;
    }
    // Steps belonging to a scope were consumed by CheckEntityScope, so client-core work seen here
    // has no entity query of its own, for example a second write after the manager is gone.
    // Queries for other faces and other host calls pass and are skipped.
    Require(!StartsWith(step.operation, kManagerPrefix) && !StartsWith(step.operation, kCollectionPrefix) &&
                step.operation != kAddDiscipline && !IsEntityRelease(step),
            "the client core is used only on an entity the call asked for", Shown(&step));
    Require(step.operation != kEventService && step.operation != kLog, "no event without a successful write",
            Shown(&step));
    ++cursor.at;
  }
  // Each log entry counted here went through TakeEvent, since the loop above rejects one found
  // outside a scope.
  for (Entry const* step : steps) writes.events += step->operation == kLog ? 1 : 0;
  CheckHeldAcrossEvents(journal);
  return writes;
}

void CheckHeldAcrossEvents(Journal const& journal) {
  auto const references = [](Entry const& entry) {
    return entry.operation == "ZEPBaseUnknown::AddRef" || entry.operation == kRelease;
  };
  for (std::size_t service = 0; service < journal.size(); ++service) {
    if (journal[service].operation != kEventService) continue;
    // If no log follows, both scans end at the journal's size and the Require below fails before
    // the log entry is read.
    std::size_t log = service;
    while (log < journal.size() && journal[log].operation != kLog) ++log;
    std::size_t gone = log;
    while (gone < journal.size() && journal[gone].operation != kEventServiceGone) ++gone;
    Require(gone < journal.size(), "an event's service logs once and goes");
    std::string const& named = journal[log].object;
    bool taken = false;
    // Walks back over the unbroken run of AddRef and Release entries just before the service and
    // stops at any other operation. With AddRef of the named object at 4, Release of another at 5
    // and the service at 6, it passes 5 and finds 4. The test on i keeps i - 1 from wrapping at
    // the journal's start.
    for (std::size_t i = service; i > 0 && references(journal[i - 1]) && !taken; --i) {
      taken = journal[i - 1].operation == "ZEPBaseUnknown::AddRef" && journal[i - 1].object == named;
    }
    Require(taken, "the object an event names is held before its service is made", named);
    for (std::size_t i = service; i < gone; ++i) {
      Require(!(journal[i].operation == kRelease && journal[i].object == named),
              "the object an event names is held while the event is logged", named);
    }
    bool given = false;
    // The mirror of the walk back: the Release must lie in the unbroken run of reference entries
    // right after the service is gone, though others may come before it.
    for (std::size_t i = gone + 1; i < journal.size() && references(journal[i]) && !given; ++i) {
      given = journal[i].operation == kRelease && journal[i].object == named;
    }
    Require(given, "the object an event names is let go once the service is gone", named);
  }
}

// Compares the whole operation name, so a class prefix alone finds nothing.
bool Calls(Journal const& journal, char const* operation) {
  for (Entry const& entry : journal) {
    if (entry.operation == operation) return true;
  }
  return false;
}

std::string DescribeFaultsAndJournal(std::vector<ZEPSandbox::Fault> const& faults, Journal const& journal) {
  std::string text;
  for (ZEPSandbox::Fault const& fault : faults) {
    text += "  fault: " + fault.operation + "(" + fault.argument + ") #" + std::to_string(fault.nth) + " -> " +
            ZEPSandbox::DescribeResult(fault.code) + (fault.takesEffect ? " with effect" : "") + "\n";
  }
  text += "  journal:\n";
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    // Prints the unfiltered journal, so the references that Steps leaves out show up in the
    // report; an entry without a result gets no arrow.
    text += "    " + entry.operation + " " + entry.object + " " + entry.argument + "=" + entry.detail;
    if (entry.result) text += " -> " + ZEPSandbox::DescribeResult(*entry.result);
    text += "\n";
  }
  return text;
}

}  // namespace ZEPFuzz
