// The PLM event log. Each recording thread keeps its own list, so that
// writers on separate threads share no lock and write no shared memory, and
// stamps each event with the steady clock; reading merges the lists by stamp.
//
// Order: a thread's events come back in the order it logged them. Events of
// different threads come back in the order of their stamps, so those of
// threads that ran one after the other (the second started after the first
// was joined, or took a lock the first let go) keep the order they were
// logged in: a hand-over between threads takes far longer than the clock's
// tick. Events of threads that ran at once interleave as their stamps fall,
// equal stamps in the order the threads first logged an event.

#include "ZEPSandboxCacheLines.h"
#include "ZEPSandboxClientCore.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

struct StampedEvent {
  Clock::time_point time;
  ZEPSandbox::Event event;
};

// A thread's events, kept small: the texts an event names (its category, the
// object's late type and identity) are stored once per thread and referred to
// by number, and the events sit in chunks that double in capacity and never
// move. Every growth of the process's memory locks the memory map that all
// threads share, so recording grows it by a few bytes an event, in a number of
// steps that grows with the logarithm of the events kept. An event whose texts
// the thread has met already allocates nothing, and what every event writes
// (the lock, the chunks and their list) sits on cache lines of its own
// (ZEPSandboxCacheLines.h): no other thread writes or reads those lines.
class ThreadLog {
 public:
  // Out of memory, the events logged stay as they were: the room and the
  // texts are taken before the event goes in, and a text interned for an
  // event that never went in is never shown.
  void Append(Clock::time_point time, std::string_view category, std::string_view objectType, std::string_view objectId,
              int action) {
    if (_chunks.empty() || _chunks.back().size() == _chunks.back().capacity()) {
      std::size_t const capacity = _chunks.empty() ? kFirstChunkEntries : 2 * _chunks.back().capacity();
      Chunk chunk;
      chunk.reserve(capacity);
      _chunks.push_back(std::move(chunk));
    }
    Entry const entry{time, Intern(category, _lastCategory), Intern(objectType, _lastObjectType),
                      Intern(objectId, _lastObjectId), action};
    _chunks.back().push_back(entry);
  }

  // Appends this thread's events to `all` in the order they were logged.
  void CopyTo(std::vector<StampedEvent>& all) const {
    for (Chunk const& chunk : _chunks) {
      for (Entry const& entry : chunk) {
        all.push_back(StampedEvent{
            entry.time, {_texts[entry.category], _texts[entry.objectType], _texts[entry.objectId], entry.action}});
      }
    }
  }

  std::size_t Size() const {
    std::size_t size = 0;
    for (Chunk const& chunk : _chunks) size += chunk.size();
    return size;
  }

  void Clear() {
    Chunks().swap(_chunks);
    Numbers().swap(_numberOf);
    Texts().swap(_texts);
    _lastCategory = _lastObjectType = _lastObjectId = 0;
  }

 private:
  static constexpr std::size_t kFirstChunkEntries = 256;

  struct Entry {
    Clock::time_point time;
    std::uint32_t category;  // numbers of texts
    std::uint32_t objectType;
    std::uint32_t objectId;
    int action;
  };

  // Written on every event: on lines of their own.
  using Chunk = std::vector<Entry, ZEPSandboxCacheLineAllocator<Entry>>;
  using Chunks = std::vector<Chunk, ZEPSandboxCacheLineAllocator<Chunk>>;
  // A deque's elements never move, so the views that key _numberOf stay
  // valid while it grows.
  using Texts = std::deque<std::string>;
  using Numbers = std::unordered_map<std::string_view, std::uint32_t>;

  // The number of `text`, given it when new. Consecutive events mostly name
  // the same texts, so the last number of the field is tried first.
  std::uint32_t Intern(std::string_view text, std::uint32_t& last) {
    if (last < _texts.size() && _texts[last] == text) return last;
    auto found = _numberOf.find(text);
    if (found == _numberOf.end()) {
      auto const number = static_cast<std::uint32_t>(_texts.size());
      _texts.emplace_back(text.data(), text.size());
      try {
        found = _numberOf.emplace(std::string_view(_texts.back()), number).first;
      } catch (...) {
        _texts.pop_back();
        throw;
      }
    }
    last = found->second;
    return last;
  }

  Chunks _chunks;
  Texts _texts;       // by number
  Numbers _numberOf;  // views into _texts
  std::uint32_t _lastCategory = 0;
  std::uint32_t _lastObjectType = 0;
  std::uint32_t _lastObjectId = 0;
};

// Its own lines: the lock and the log's state are written on every event.
struct alignas(kZEPSandboxCacheLine) ThreadEvents {
  std::mutex mutex;  // taken by its thread and by readers, never by other writers
  ThreadLog events;
};

std::mutex gThreadsMutex;
// In the order the threads first logged an event; also those of threads
// that have ended.
std::vector<std::shared_ptr<ThreadEvents>> gThreads;

ThreadEvents& ThisThreadEvents() {
  thread_local std::shared_ptr<ThreadEvents> mine = [] {
    std::lock_guard<std::mutex> lock(gThreadsMutex);
    gThreads.push_back(std::allocate_shared<ThreadEvents>(ZEPSandboxCacheLineAllocator<ThreadEvents>()));
    return gThreads.back();
  }();
  return *mine;
}

}  // namespace

void ZEPSandboxRecordEvent(std::string_view category, std::string_view objectType, std::string_view objectId,
                           int action) {
  ThreadEvents& mine = ThisThreadEvents();
  std::lock_guard<std::mutex> lock(mine.mutex);
  mine.events.Append(Clock::now(), category, objectType, objectId, action);
}

std::vector<ZEPSandbox::Event> ZEPSandboxRecordedEvents() {
  std::vector<StampedEvent> all;
  {
    std::lock_guard<std::mutex> lock(gThreadsMutex);
    for (std::shared_ptr<ThreadEvents> const& thread : gThreads) {
      std::lock_guard<std::mutex> threadLock(thread->mutex);
      thread->events.CopyTo(all);
    }
  }
  // Stable: equal stamps keep the threads' order and each thread's own.
  std::stable_sort(all.begin(), all.end(),
                   [](StampedEvent const& left, StampedEvent const& right) { return left.time < right.time; });
  std::vector<ZEPSandbox::Event> events;
  events.reserve(all.size());
  for (StampedEvent& stamped : all) events.push_back(std::move(stamped.event));
  return events;
}

std::size_t ZEPSandboxRecordedEventCount() {
  std::size_t count = 0;
  std::lock_guard<std::mutex> lock(gThreadsMutex);
  for (std::shared_ptr<ThreadEvents> const& thread : gThreads) {
    std::lock_guard<std::mutex> threadLock(thread->mutex);
    count += thread->events.Size();
  }
  return count;
}

void ZEPSandboxClearEvents() {
  std::lock_guard<std::mutex> lock(gThreadsMutex);
  for (std::shared_ptr<ThreadEvents> const& thread : gThreads) {
    std::lock_guard<std::mutex> threadLock(thread->mutex);
    thread->events.Clear();
  }
  // The lists of threads that have ended are no one's any more.
  gThreads.erase(std::remove_if(gThreads.begin(), gThreads.end(),
                                [](std::shared_ptr<ThreadEvents> const& thread) { return thread.use_count() == 1; }),
                 gThreads.end());
}
