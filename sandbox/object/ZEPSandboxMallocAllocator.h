#ifndef ZEPSandboxMallocAllocator_h
#define ZEPSandboxMallocAllocator_h

// An allocator over std::malloc, for the stores that the sandbox changes
// where nothing may throw (the reference ledger, the quarantine): a
// process's operator new failing, a test's injected failure included,
// never reaches them. Only malloc itself running dry throws std::bad_alloc.
// Private to the sandbox.

#include <cstddef>
#include <cstdlib>
#include <new>

template <class T>
struct ZEPSandboxMallocAllocator {
  using value_type = T;

  ZEPSandboxMallocAllocator() = default;
  template <class U>
  ZEPSandboxMallocAllocator(ZEPSandboxMallocAllocator<U> const&) noexcept {}

  T* allocate(std::size_t count) {
    void* memory = std::malloc(count * sizeof(T));
    if (memory == nullptr) throw std::bad_alloc();
    return static_cast<T*>(memory);
  }
  void deallocate(T* memory, std::size_t) noexcept { std::free(memory); }

  template <class U>
  bool operator==(ZEPSandboxMallocAllocator<U> const&) const noexcept {
    return true;
  }
  template <class U>
  bool operator!=(ZEPSandboxMallocAllocator<U> const&) const noexcept {
    return false;
  }
};

#endif
