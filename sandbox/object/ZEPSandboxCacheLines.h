#ifndef ZEPSandboxCacheLines_h
#define ZEPSandboxCacheLines_h

// Memory on cache lines of its own, for what a host call writes every time
// it runs: an object's count, an entity's lock and values, a thread's event
// log. Each block starts on a line and ends on one, so that no other block
// shares a line with it: two threads working on objects of their own never
// write the same line, however the heap laid the objects out, and nothing a
// thread writes sits on a line that every thread reads (a key's record, a
// late type). Private to the sandbox.

#include <cstddef>
#include <new>

// The line of the machines the sandbox runs on.
constexpr std::size_t kZEPSandboxCacheLine = 64;

// Whole lines for `bytes`; throws std::bad_alloc. Freed by
// ZEPSandboxFreeLines only.
inline void* ZEPSandboxAllocateLines(std::size_t bytes) {
  std::size_t const lines = bytes == 0 ? 1 : (bytes + kZEPSandboxCacheLine - 1) / kZEPSandboxCacheLine;
  return ::operator new (lines* kZEPSandboxCacheLine, std::align_val_t{kZEPSandboxCacheLine});
}

inline void ZEPSandboxFreeLines(void* memory) noexcept {
  ::operator delete (memory, std::align_val_t{kZEPSandboxCacheLine});
}

// The same for a container's storage.
template <class T>
struct ZEPSandboxCacheLineAllocator {
  using value_type = T;

  ZEPSandboxCacheLineAllocator() = default;
  template <class U>
  ZEPSandboxCacheLineAllocator(ZEPSandboxCacheLineAllocator<U> const&) noexcept {}

  T* allocate(std::size_t count) { return static_cast<T*>(ZEPSandboxAllocateLines(count * sizeof(T))); }
  void deallocate(T* memory, std::size_t) noexcept { ZEPSandboxFreeLines(memory); }

  template <class U>
  bool operator==(ZEPSandboxCacheLineAllocator<U> const&) const noexcept {
    return true;
  }
  template <class U>
  bool operator!=(ZEPSandboxCacheLineAllocator<U> const&) const noexcept {
    return false;
  }
};

#endif
