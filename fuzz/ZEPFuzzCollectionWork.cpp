#include "ZEPFuzzCheck.h"
#include "ZEPFuzzJournal.h"

#include <cstdlib>

// The collection work of the multi-valued setters, step by step from the
// client core's answers: which call follows each answer and what the setter
// answers in the end.
//
// A replacement reads the old size, appends while the appends are taken and,
// once all are, removes the old positions from the highest down. After a
// refused append it only takes out what stands above the old size, the top
// first, reading the size after each removal, and stops at the old size, at
// as many removals as it made appends (one fewer when the old size read gave
// no size), at a refused size read or at a removal that took nothing out; it
// answers the append's code. Otherwise it answers the first refused
// removal's code, or the last append's (the size read's for an empty list).
//
// A date is inserted, the size read and, when the size passes the position,
// the date pushed on removed. A refused size read takes the inserted date out
// of its position. When the removal is refused, the size is read again:
// unchanged, the inserted date is taken out; dropped by one, the new date
// already stands in place of the old and is left; a refused read leaves the
// attribute as the host left it. The answer is the last code of insertion,
// size read and removal that the setter acted on.

namespace ZEPFuzz {
namespace {

using Entry = ZEPSandbox::JournalEntry;

char const kGetSize[] = "ZEPPLMClientCoreAttrCollection::GetSize";
char const kRemove[] = "ZEPPLMClientCoreAttrCollection::Remove";
char const kInsertDate[] = "ZEPPLMClientCoreAttrCollection::InsertDate";
char const kAppend[] = "ZEPPLMClientCoreAttrCollection::Append";

bool Took(Entry const& entry) {
  return entry.result && *entry.result >= 0;
}

HRESULT Answer(Entry const& entry) {
  return entry.result ? static_cast<HRESULT>(*entry.result) : S_OK;
}

std::string Shown(Entry const* entry) {
  if (entry == nullptr) return "nothing more";
  std::string text = entry->operation + " " + entry->argument + "=" + entry->detail;
  if (entry->result) text += " -> " + ZEPSandbox::DescribeResult(*entry->result);
  return text;
}

struct Work {
  std::vector<Entry const*> const& steps;
  std::size_t at = 0;

  Entry const* Peek() const { return at < steps.size() ? steps[at] : nullptr; }
  Entry const& Take(char const* operation, char const* rule) {
    Require(Peek() != nullptr && Peek()->operation == operation, rule, Shown(Peek()));
    return *steps[at++];
  }
  void End(char const* rule) const { Require(Peek() == nullptr, rule, Shown(Peek())); }
};

// The size a taken read gave; false when it gave none (a read answered
// success without doing it), which the setter cannot tell from a size.
bool SizeOf(Entry const& read, long& oSize) {
  if (read.detail.empty()) return false;
  oSize = std::strtol(read.detail.c_str(), nullptr, 10);
  return true;
}

// The first size read of a setter starts from 0, so a read that gave none
// reads as 0.
long FirstSizeOf(Entry const& read) {
  long size = 0;
  return SizeOf(read, size) ? size : 0;
}

// Whether a replacement's opening read counted the old values: it gave a
// size, and not a negative one.
bool CountedOldValues(Entry const& read) {
  long size = 0;
  return SizeOf(read, size) && size >= 0;
}

bool IsPosition(Entry const& removal, long position) {
  return removal.detail == std::to_string(position);
}

ScopeResult Replacement(Work& work) {
  ScopeResult scope;
  Entry const& first = work.Take(kGetSize, "a replacement reads the old size first");
  scope.result = Answer(first);
  if (!Took(first)) {
    work.End("a refused size read ends the replacement: nothing appended, nothing removed");
    return scope;
  }
  bool const counted = CountedOldValues(first);
  long const old = counted ? FirstSizeOf(first) : 0;
  while (work.Peek() != nullptr && work.Peek()->operation.rfind(kAppend, 0) == 0) {
    Entry const& append = *work.steps[work.at++];
    ++scope.appends;
    scope.result = Answer(append);
    if (!Took(append)) break;
  }
  if (FAILED(scope.result)) {
    int const most = counted ? scope.appends : scope.appends - 1;
    Entry const* read = &work.Take(kGetSize, "after a refused append the size is read");
    for (int removed = 0;; ++removed) {
      long size = 0;
      if (!Took(*read)) break;
      if (!SizeOf(*read, size)) {
        scope.known = false;
        return scope;
      }
      if (size <= old || removed >= most) break;
      Require(IsPosition(work.Take(kRemove, "what stands above the old size is taken out"), size),
              "the rollback takes out the top value first", Shown(work.steps[work.at - 1]));
      Entry const& again = work.Take(kGetSize, "the size is read after each removal");
      long now = 0;
      if (Took(again) && SizeOf(again, now) && now >= size) break;
      read = &again;
    }
    work.End("the rollback takes out nothing but what this call appended above the old size");
    return scope;
  }
  scope.allAppended = true;
  HRESULT firstRefused = S_OK;
  for (long position = old; position >= 1; --position) {
    Entry const& removal = work.Take(kRemove, "every old value is removed once the new ones are in");
    Require(IsPosition(removal, position), "the old values are removed from the highest position down",
            Shown(&removal));
    if (!Took(removal) && SUCCEEDED(firstRefused)) firstRefused = Answer(removal);
  }
  work.End("a replacement removes only the old values");
  if (FAILED(firstRefused)) scope.result = firstRefused;
  return scope;
}

ScopeResult Date(Work& work) {
  ScopeResult scope;
  Entry const& insert = work.Take(kInsertDate, "a date is inserted first");
  long const position = std::strtol(insert.detail.c_str(), nullptr, 10);
  scope.result = Answer(insert);
  if (!Took(insert)) {
    work.End("a refused insertion ends the date's replacement");
    return scope;
  }
  Entry const& read = work.Take(kGetSize, "the size is read after the insertion");
  scope.result = Answer(read);
  if (!Took(read)) {
    Require(IsPosition(work.Take(kRemove, "a refused size read takes the inserted date out"), position),
            "the inserted date is taken out at its own position", Shown(work.steps[work.at - 1]));
    work.End("a rollback takes out nothing the setter did not add");
    return scope;
  }
  long const size = FirstSizeOf(read);
  if (size <= position) {
    work.End("a date at the end pushes nothing on");
    return scope;
  }
  Entry const& removal = work.Take(kRemove, "the date pushed on is removed");
  Require(IsPosition(removal, position + 1), "the removal is of the position behind the new date", Shown(&removal));
  scope.result = Answer(removal);
  if (Took(removal)) {
    work.End("a date replaced asks nothing more");
    return scope;
  }
  Entry const& again = work.Take(kGetSize, "after a refused removal the size is read");
  long now = 0;
  if (!Took(again)) {
    work.End("a refused size read leaves the attribute as the host left it");
    return scope;
  }
  if (!SizeOf(again, now)) {
    scope.known = false;
    return scope;
  }
  if (now == size) {
    Require(IsPosition(work.Take(kRemove, "a removal that took nothing out takes the inserted date out"), position),
            "the inserted date is taken out at its own position", Shown(work.steps[work.at - 1]));
  }
  work.End("a rollback takes out nothing the setter did not add");
  return scope;
}

}  // namespace

ScopeResult CheckCollectionWork(std::vector<ZEPSandbox::JournalEntry const*> const& steps) {
  Work work{steps};
  Require(!steps.empty(), "a collection is built for its work");
  return steps.front()->operation == kInsertDate ? Date(work) : Replacement(work);
}

}  // namespace ZEPFuzz
