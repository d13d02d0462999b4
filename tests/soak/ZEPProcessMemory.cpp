/*
 * Reads how many heap bytes are in use from whichever allocator the build has, and tells callers
 * whether growth in that figure can be judged.
 */
#include "ZEPProcessMemory.h"

#include <malloc.h>
#include <valgrind/valgrind.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ZEP_SANITIZER_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ZEP_SANITIZER_ALLOCATOR 1
#endif
#endif

#if defined(__SANITIZE_ADDRESS__)
#define ZEP_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEP_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef ZEP_SANITIZER_ALLOCATOR
// The sanitizers' allocator statistics; g++ ships no header that declares it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace ZEPProcessMemory {

std::size_t AllocatedBytes() {
#ifdef ZEP_SANITIZER_ALLOCATOR
  return __sanitizer_get_current_allocated_bytes();
#else
  // Sums the arenas' blocks in use; a block glibc maps on its own counts in hblkhd instead.
  return mallinfo2().uordblks;
#endif
}

// A thread sanitizer build still answers true: only the address sanitizer or a run under Valgrind,
// detected at run time, rules measuring out.
bool Measurable() {
#ifdef ZEP_ADDRESS_SANITIZER
  return false;
#else
  return RUNNING_ON_VALGRIND == 0;
#endif
}

}  // namespace ZEPProcessMemory
