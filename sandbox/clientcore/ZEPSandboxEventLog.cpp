// The PLM event log. Events are kept per recording thread, each stamped from
// one global sequence, so that writers on separate threads share no lock;
// reading merges them back into the order they were recorded in.

#include "ZEPSandboxClientCore.h"

#include <algorithm>
#include <utility>

namespace {

struct StampedEvent {
  unsigned long long sequence;
  ZEPSandbox::Event event;
};

struct ThreadEvents {
  std::mutex mutex;  // taken by its thread and by readers, never by other writers
  std::vector<StampedEvent> events;
};

std::atomic<unsigned long long> gSequence{0};
std::mutex gThreadsMutex;
std::vector<std::shared_ptr<ThreadEvents>> gThreads;  // also those of threads that have ended

ThreadEvents& ThisThreadEvents() {
  thread_local std::shared_ptr<ThreadEvents> mine = [] {
    auto events = std::make_shared<ThreadEvents>();
    std::lock_guard<std::mutex> lock(gThreadsMutex);
    gThreads.push_back(events);
    return events;
  }();
  return *mine;
}

}  // namespace

void ZEPSandboxRecordEvent(ZEPSandbox::Event event) {
  ThreadEvents& mine = ThisThreadEvents();
  std::lock_guard<std::mutex> lock(mine.mutex);
  // Stamped under the thread's lock, so a reader never sees a later stamp of
  // this thread without the earlier ones.
  mine.events.push_back(StampedEvent{gSequence.fetch_add(1, std::memory_order_relaxed), std::move(event)});
}

std::vector<ZEPSandbox::Event> ZEPSandboxRecordedEvents() {
  std::vector<StampedEvent> all;
  {
    std::lock_guard<std::mutex> lock(gThreadsMutex);
    for (std::shared_ptr<ThreadEvents> const& thread : gThreads) {
      std::lock_guard<std::mutex> threadLock(thread->mutex);
      all.insert(all.end(), thread->events.begin(), thread->events.end());
    }
  }
  std::sort(all.begin(), all.end(),
            [](StampedEvent const& left, StampedEvent const& right) { return left.sequence < right.sequence; });
  std::vector<ZEPSandbox::Event> events;
  events.reserve(all.size());
  for (StampedEvent& stamped : all) events.push_back(std::move(stamped.event));
  return events;
}

void ZEPSandboxClearEvents() {
  std::lock_guard<std::mutex> lock(gThreadsMutex);
  for (std::shared_ptr<ThreadEvents> const& thread : gThreads) {
    std::lock_guard<std::mutex> threadLock(thread->mutex);
    std::vector<StampedEvent>().swap(thread->events);
  }
  // The buffers of threads that have ended are no one's any more.
  gThreads.erase(std::remove_if(gThreads.begin(), gThreads.end(),
                                [](std::shared_ptr<ThreadEvents> const& thread) { return thread.use_count() == 1; }),
                 gThreads.end());
}
