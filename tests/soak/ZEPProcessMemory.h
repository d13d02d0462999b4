#ifndef ZEPProcessMemory_h
#define ZEPProcessMemory_h

// The heap the process holds now, as its allocator counts it: the
// sanitizer's allocator under a sanitizer, glibc's otherwise.

#include <cstddef>

namespace ZEPProcessMemory {

// Bytes handed out by the allocator and not yet given back.
std::size_t AllocatedBytes();

// Whether what AllocatedBytes tells is the program's own. Not under
// valgrind, whose allocator glibc's counters do not see, nor under the
// address sanitizer, which adds an exit handler of its own to the process for
// each one that a library registers, and keeps it after the library is
// unloaded. Their leak checks cover those runs.
bool Measurable();

}  // namespace ZEPProcessMemory

#endif
