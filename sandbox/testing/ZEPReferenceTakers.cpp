#include "ZEPReferenceTakers.h"

#include "ZEPSandboxMatchers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <iterator>
#include <sstream>

namespace ZEPSandboxTesting {
namespace internal {

namespace {

using Journal = std::vector<ZEPSandbox::JournalEntry>;

// The members of a component that the host makes, each labelled after the
// interface it answers for; every other member is an extension.
char const* const kHostFaces[] = {"ZEPIPLMClientCoreSpecializedEntity", "ZEPIPLMClientCoreEntity", "ZEPIInstance"};

bool IsHostFace(std::string const& name) {
  return std::find(std::begin(kHostFaces), std::end(kHostFaces), name) != std::end(kHostFaces);
}

std::string ComponentOf(std::string const& label) {
  return label.substr(0, label.find('/'));
}

std::string MemberOf(std::string const& label) {
  std::size_t const slash = label.find('/');
  return slash == std::string::npos ? std::string() : label.substr(slash + 1);
}

bool HasMembers(std::string const& label, std::vector<std::string> const& labels) {
  std::string const prefix = label + "/";
  return std::any_of(labels.begin(), labels.end(),
                     [&](std::string const& known) { return known.compare(0, prefix.size(), prefix) == 0; });
}

bool IsCounted(ZEPSandbox::JournalEntry const& entry) {
  return entry.operation == "ZEPBaseUnknown::AddRef" || entry.operation == "ZEPBaseUnknown::Release";
}

// Whether the entry handed `object` a reference: an AddRef on it, a query
// that it answered, the base entity handed out, or a call that names it as
// the object it handed out (a list item, a dictionary, a type).
bool Takes(ZEPSandbox::JournalEntry const& entry, std::string const& object, bool objectIsComponent) {
  if (entry.operation == "ZEPBaseUnknown::AddRef") return entry.object == object;
  if (entry.operation == "ZEPBaseUnknown::Release") return false;
  if (entry.result && *entry.result < 0) return false;
  if (entry.operation == "ZEPBaseUnknown::QueryInterface") {
    if (ComponentOf(entry.object) != ComponentOf(object)) return false;
    std::string const member = MemberOf(object);
    // A component's own label is its implementation's, which answers for
    // ZEPBaseUnknown alone; any other object answers for all its faces.
    if (member.empty()) return !objectIsComponent || entry.argument == "ZEPBaseUnknown";
    if (IsHostFace(member)) return entry.argument == member;
    return !IsHostFace(entry.argument) && entry.argument != "ZEPBaseUnknown";
  }
  if (entry.operation == "ZEPIPLMClientCoreSpecializedEntity::GetBaseEntity") {
    return object == ComponentOf(entry.object) + "/ZEPIPLMClientCoreEntity";
  }
  return !entry.detail.empty() && entry.detail == object;
}

// The callers' references on the object; what the loaded library keeps
// until unload is an entry of its own, and no caller's.
long CountOf(std::vector<ZEPSandbox::HeldReference> const& objects, std::string const& label) {
  for (ZEPSandbox::HeldReference const& object : objects) {
    if (object.object == label && object.holder == ZEPSandbox::HeldReference::Holder::Callers) {
      return object.references;
    }
  }
  return 0;
}

// What the journal shows of one object's references.
struct ObjectHistory {
  std::vector<std::size_t> takes;
  std::vector<std::size_t> releases;
  // The count after each AddRef and Release on it, by position, then the
  // count when the journal was read.
  std::vector<std::pair<std::size_t, long>> counts;
  // References held from before the journal (its making, a handle of the
  // test's set-up) that a Release may give back.
  long earlier = 0;
  // References the sandbox keeps on a component's members from their
  // making, which its reset gives back outside the journal.
  long kept = 0;
};

ObjectHistory Follow(ReferenceHistory const& history, std::string const& object) {
  Journal const& journal = history.journal;
  bool const isComponent = HasMembers(object, history.labels);
  ObjectHistory followed;
  for (std::size_t i = 0; i < journal.size(); ++i) {
    ZEPSandbox::JournalEntry const& entry = journal[i];
    if (Takes(entry, object, isComponent)) followed.takes.push_back(i);
    if (entry.operation == "ZEPBaseUnknown::Release" && entry.object == object) followed.releases.push_back(i);
    if (IsCounted(entry) && entry.object == object) {
      long const after = std::strtol(entry.detail.c_str(), nullptr, 10);
      if (followed.counts.empty()) {
        long const before = entry.operation == "ZEPBaseUnknown::AddRef" ? after - 1 : after + 1;
        long const takenBefore =
            std::count_if(followed.takes.begin(), followed.takes.end(), [i](std::size_t take) { return take < i; });
        followed.earlier = std::max(0L, before - takenBefore);
      }
      followed.counts.emplace_back(i, after);
    }
  }
  followed.counts.emplace_back(journal.size(), CountOf(history.live, object));
  // The other objects the host keeps (a value in an instance) may have been
  // taken at any time, so only a component's are known to be held
  // throughout.
  if (history.liveAfterReset && (isComponent || !MemberOf(object).empty())) {
    followed.kept = std::max(0L, CountOf(history.live, object) - CountOf(*history.liveAfterReset, object));
  }
  followed.earlier = std::max(0L, followed.earlier - followed.kept);
  return followed;
}

// Whether the reference that entry `take` took may be one still held: the
// count never fell below it after, less what the sandbox keeps. References
// are alike, so every such entry may be the one.
bool MayStillHold(ObjectHistory const& followed, std::size_t take) {
  for (auto const& [position, count] : followed.counts) {
    if (position > take && count - followed.kept < 1) return false;
  }
  return true;
}

bool IsTeardown(ZEPSandbox::JournalEntry const& entry) {
  return entry.operation == "ZEPBaseUnknown::Release" || entry.operation.find("::~") != std::string::npos;
}

// The takes whose references no Release gave back, and the Releases that
// found none to give back, as one reading pairs them: in the body of a test
// and the calls it makes a Release gives back the latest reference taken,
// as scoped handles do; in the releases that end a test (its handles and
// members going), with `earlierFirst`, the references held from before the
// journal go first.
struct Pairing {
  std::vector<std::size_t> open;
  std::vector<std::size_t> extraReleases;
  // The takes given back before the releases that end the test, sorted.
  std::vector<std::size_t> givenBackInTheBody;
};

Pairing Pair(Journal const& journal, ObjectHistory const& followed, bool earlierFirst) {
  std::size_t end = journal.size();
  while (end > 0 && IsTeardown(journal[end - 1])) --end;
  long earlier = earlierFirst ? followed.earlier : 0;
  Pairing pairing;
  std::size_t nextTake = 0;
  for (std::size_t release : followed.releases) {
    while (nextTake < followed.takes.size() && followed.takes[nextTake] < release) {
      pairing.open.push_back(followed.takes[nextTake++]);
    }
    if (release >= end && earlier > 0) {
      --earlier;
    } else if (!pairing.open.empty()) {
      if (release < end) pairing.givenBackInTheBody.push_back(pairing.open.back());
      pairing.open.pop_back();
    } else {
      pairing.extraReleases.push_back(release);
    }
  }
  pairing.open.insert(pairing.open.end(), followed.takes.begin() + static_cast<std::ptrdiff_t>(nextTake),
                      followed.takes.end());
  std::sort(pairing.open.begin(), pairing.open.end());
  std::sort(pairing.givenBackInTheBody.begin(), pairing.givenBackInTheBody.end());
  return pairing;
}

void ListEntries(std::ostringstream& text, Journal const& journal, std::vector<std::size_t> const& positions) {
  constexpr std::size_t kShown = 10;
  for (std::size_t i = 0; i < positions.size() && i < kShown; ++i) {
    text << "\n    " << positions[i] + 1 << ": " << ::testing::PrintToString(journal[positions[i]]);
  }
  if (positions.size() > kShown) text << "\n    and " << positions.size() - kShown << " more";
}

// The lines for `count` references that the entries at `named` each did
// what `verb` says to, and that the entries at `others` may have instead.
void DescribeEntries(std::ostringstream& text, Journal const& journal, std::vector<std::size_t> const& named,
                     std::vector<std::size_t> const& others, long count, char const* verb) {
  if (named.empty() && others.empty()) {
    text << "\n  no journal entry shows " << (count == 1 ? "it " : "them ") << verb
         << " (made with its object, or before the journal was last cleared or while it was off)";
    return;
  }
  if (named.empty()) {
    text << "\n  " << verb << " by one of these journal entries:";
    ListEntries(text, journal, others);
    return;
  }
  for (std::size_t position : named) {
    text << "\n  " << verb << " by journal entry " << position + 1 << ": "
         << ::testing::PrintToString(journal[position]);
  }
  if (!others.empty()) {
    text << "\n  or, as references are alike, by one of these journal entries:";
    ListEntries(text, journal, others);
  } else if (named.size() < static_cast<std::size_t>(count)) {
    text << "\n  and " << static_cast<std::size_t>(count) - named.size() << " more that no journal entry shows "
         << verb;
  }
}

bool Holds(std::vector<std::size_t> const& sorted, std::size_t position) {
  return std::binary_search(sorted.begin(), sorted.end(), position);
}

void DescribeTakers(std::ostringstream& text, Journal const& journal, ObjectHistory const& followed, long count) {
  Pairing const latestFirst = Pair(journal, followed, false);
  Pairing const earlierFirst = Pair(journal, followed, true);
  // A take whose reference a Release in the test's body gave back at once,
  // as a scoped handle does, is not one kept.
  std::vector<std::size_t> possible;
  for (std::size_t take : followed.takes) {
    if (MayStillHold(followed, take) && !Holds(latestFirst.givenBackInTheBody, take)) possible.push_back(take);
  }
  if (possible.size() <= static_cast<std::size_t>(count)) {
    DescribeEntries(text, journal, possible, {}, count, "taken");
    return;
  }
  // More entries than references may hold them: named are those that both
  // readings of the releases that end the test leave open.
  std::vector<std::size_t> named;
  std::vector<std::size_t> others;
  for (std::size_t take : possible) {
    bool const open = Holds(latestFirst.open, take) && Holds(earlierFirst.open, take);
    (open ? named : others).push_back(take);
  }
  if (named.size() > static_cast<std::size_t>(count)) {
    others.insert(others.end(), named.begin(), named.end());
    std::sort(others.begin(), others.end());
    named.clear();
  }
  DescribeEntries(text, journal, named, others, count, "taken");
}

}  // namespace

ReferenceHistory ReadReferenceHistory() {
  ReferenceHistory history{ZEPSandbox::Journal(), ZEPSandbox::LiveObjects(), std::nullopt, {}};
  for (ZEPSandbox::HeldReference const& live : history.live) history.labels.push_back(live.object);
  for (ZEPSandbox::JournalEntry const& entry : history.journal) history.labels.push_back(entry.object);
  return history;
}

void NoteReset(ReferenceHistory& history) {
  history.liveAfterReset = ZEPSandbox::LiveObjects();
}

std::string DescribeUnbalanced(ZEPSandbox::HeldReference const& held, ReferenceHistory const& history) {
  std::ostringstream text;
  text << "references not given back: " << held.object << " " << held.references;
  ObjectHistory const followed = Follow(history, held.object);
  if (held.references > 0) {
    DescribeTakers(text, history.journal, followed, held.references);
  } else if (held.references < 0) {
    std::vector<std::size_t> const extra = Pair(history.journal, followed, false).extraReleases;
    bool const named = extra.size() <= static_cast<std::size_t>(-held.references);
    DescribeEntries(text, history.journal, named ? extra : std::vector<std::size_t>(),
                    named ? std::vector<std::size_t>() : extra, -held.references, "given back");
  }
  return text.str();
}

}  // namespace internal
}  // namespace ZEPSandboxTesting
