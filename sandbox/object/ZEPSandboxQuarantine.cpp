#include "ZEPSandboxQuarantine.h"

#include "ZEPBaseUnknown.h"
#include "ZEPSandboxCacheLines.h"
#include "ZEPSandboxMallocAllocator.h"
#include "ZEPSandboxObjects.h"
#include "ZEPSandboxRecording.h"

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <deque>
#include <iterator>
#include <map>
#include <memory>
#include <mutex>
#include <new>
#include <utility>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZEP_QUARANTINE_POISONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEP_QUARANTINE_POISONS 1
#endif
#endif
#ifdef ZEP_QUARANTINE_POISONS
#include <sanitizer/asan_interface.h>
#endif

namespace {

constexpr std::size_t kMostBytes = std::size_t{64} << 20;
#ifndef ZEP_QUARANTINE_POISONS
// What a kept block holds outside its buried objects when no address
// sanitizer poisons it: a pattern no live object has.
constexpr unsigned char kFill = 0xDD;
#endif

// A buried object's state, and the virtual table pointer to put back in
// it (null: as the destructors left it).
struct Remains {
  std::unique_ptr<ZEPBaseUnknownState> state;
  void* table = nullptr;
};

using Tomb = std::pair<ZEPBaseUnknown const*, Remains>;

// The quarantine's stores change inside destructors and operator delete,
// where nothing may throw: they take their memory from malloc, never from
// operator new.
template <class T>
using Kept = ZEPSandboxMallocAllocator<T>;

struct Block {
  void* memory;
  std::size_t size;
  std::vector<Tomb, Kept<Tomb>> tombs;  // of the objects in the block, by address
  std::size_t kept = 0;                 // what the block and its tombs hold, as the limit counts it
};

std::size_t KeptBy(Remains const& remains) {
  ZEPBaseUnknownState const* state = remains.state.get();
  return state == nullptr ? 0 : sizeof *state + state->label.capacity() + state->isA.capacity();
}

using Loose = std::map<ZEPBaseUnknown const*, Remains, std::less<ZEPBaseUnknown const*>,
                       Kept<std::pair<ZEPBaseUnknown const* const, Remains>>>;

// Built on first use and never destroyed: objects are destroyed during the
// process's exit too.
struct Quarantine {
  std::mutex mutex;
  std::deque<Block, Kept<Block>> blocks;  // oldest first
  std::size_t bytes = 0;
  // Tombs whose memory is not kept: objects just destroyed, before their
  // operator delete, and objects that were never on the heap.
  Loose loose;
};

// The tables noted by Destroying on this thread for the objects being
// destroyed, innermost last: a destructor may destroy others. Trivially
// destructible, so that threads ending during the process's exit need
// nothing of it.
struct PendingTable {
  ZEPBaseUnknown const* object;
  void* table;
};
constexpr int kMostPending = 32;
thread_local PendingTable pendingTables[kMostPending];
thread_local int pendingCount = 0;

void* TakePendingTable(ZEPBaseUnknown const* object) {
  for (int at = pendingCount - 1; at >= 0; --at) {
    if (pendingTables[at].object != object) continue;
    void* table = pendingTables[at].table;
    for (int next = at + 1; next < pendingCount; ++next) pendingTables[next - 1] = pendingTables[next];
    --pendingCount;
    return table;
  }
  return nullptr;
}

Quarantine& TheQuarantine() {
  static Quarantine* quarantine = new Quarantine;
  return *quarantine;
}

std::atomic<bool> closed{false};

// Calls `each(start, length)` for every stretch of the block outside the
// ZEPBaseUnknown part of its buried objects, which a Release on them reads.
template <class Each>
void ForEachStretch(Block const& block, Each each) {
  char* at = static_cast<char*>(block.memory);
  char* const end = at + block.size;
  for (Tomb const& tomb : block.tombs) {
    char* const start = reinterpret_cast<char*>(const_cast<ZEPBaseUnknown*>(tomb.first));
    if (start > at) each(at, static_cast<std::size_t>(start - at));
    at = std::max(at, start + sizeof(ZEPBaseUnknown));
  }
  if (end > at) each(at, static_cast<std::size_t>(end - at));
}

void Poison(Block const& block) {
#ifdef ZEP_QUARANTINE_POISONS
  ForEachStretch(block, [](char* start, std::size_t length) { ASAN_POISON_MEMORY_REGION(start, length); });
#else
  ForEachStretch(block, [](char* start, std::size_t length) { std::memset(start, kFill, length); });
#endif
}

void Free(Block& block) {
#ifdef ZEP_QUARANTINE_POISONS
  ASAN_UNPOISON_MEMORY_REGION(block.memory, block.size);
#endif
  ZEPSandboxFreeLines(block.memory);
}

// The process's end drains the quarantine; objects destroyed after it are
// freed at once.
struct DrainedAtExit {
  ~DrainedAtExit() {
    closed.store(true, std::memory_order_relaxed);
    ZEPSandboxQuarantine::Drain();
  }
} const drainedAtExit;

}  // namespace

namespace ZEPSandboxQuarantine {

bool On() {
  return !closed.load(std::memory_order_relaxed) && ZEPSandboxRecording::ledgerOn.load(std::memory_order_relaxed);
}

void Destroying(ZEPBaseUnknown const* object) {
  if (pendingCount == kMostPending || !On()) return;
  void* table = nullptr;
  std::memcpy(&table, static_cast<void const*>(object), sizeof table);
  pendingTables[pendingCount++] = PendingTable{object, table};
}

void Bury(ZEPBaseUnknown const* object, ZEPBaseUnknownState* tomb) {
  Remains remains{std::unique_ptr<ZEPBaseUnknownState>(tomb), TakePendingTable(object)};
  Quarantine& quarantine = TheQuarantine();
  std::lock_guard<std::mutex> lock(quarantine.mutex);
  // A tomb already there is an earlier object's at the same address, whose
  // memory was freed or was never the heap's: nothing refers to it now.
  try {
    std::swap(quarantine.loose[object], remains);
  } catch (std::bad_alloc const&) {
    ZEPSandboxRecording::CountLost(ZEPSandboxRecording::Lost::Tomb);
  }
}

bool Keep(void* memory) {
  if (memory == nullptr || !On()) return false;
  Block block{memory, malloc_usable_size(memory), {}};
  std::vector<Block, Kept<Block>> freed;
  {
    Quarantine& quarantine = TheQuarantine();
    std::lock_guard<std::mutex> lock(quarantine.mutex);
    char* const start = static_cast<char*>(memory);
    auto first = quarantine.loose.lower_bound(reinterpret_cast<ZEPBaseUnknown const*>(start));
    auto last = quarantine.loose.lower_bound(reinterpret_cast<ZEPBaseUnknown const*>(start + block.size));
    // A block without a tomb (its object had no memory for one, or its
    // constructor failed before the object was whole) is freed at once: a
    // late Release on it could not be told from a live object's.
    if (first == last) return false;
    try {
      block.tombs.reserve(static_cast<std::size_t>(std::distance(first, last)));
      quarantine.blocks.emplace_back();
    } catch (std::bad_alloc const&) {
      ZEPSandboxRecording::CountLost(ZEPSandboxRecording::Lost::Tomb);
      return false;
    }
    for (auto at = first; at != last; ++at) block.tombs.emplace_back(at->first, std::move(at->second));
    quarantine.loose.erase(first, last);
    for (Tomb const& tomb : block.tombs) {
      void* const place = const_cast<ZEPBaseUnknown*>(tomb.first);
      if (tomb.second.table != nullptr) std::memcpy(place, &tomb.second.table, sizeof(void*));
    }
    Poison(block);
    block.kept = block.size;
    for (Tomb const& tomb : block.tombs) block.kept += KeptBy(tomb.second);
    quarantine.bytes += block.kept;
    quarantine.blocks.back() = std::move(block);
    while (quarantine.bytes > kMostBytes && quarantine.blocks.size() > 1) {
      quarantine.bytes -= quarantine.blocks.front().kept;
      Block& oldest = quarantine.blocks.front();
      Free(oldest);
      quarantine.blocks.pop_front();
    }
  }
  return true;
}

void Drain() {
  std::deque<Block, Kept<Block>> blocks;
  Loose loose;
  {
    Quarantine& quarantine = TheQuarantine();
    std::lock_guard<std::mutex> lock(quarantine.mutex);
    blocks.swap(quarantine.blocks);
    loose.swap(quarantine.loose);
    quarantine.bytes = 0;
  }
  for (Block& block : blocks) Free(block);
}

}  // namespace ZEPSandboxQuarantine
