#include "ZEPSandboxCallers.h"

#include "ZEPSandboxMallocAllocator.h"

#include <dlfcn.h>
#include <unwind.h>

#include <cstdint>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

namespace {

char const kMarker[] = "TARVEK_MOZ2_INTERNAL_ZEPPrdPccAdaptors";

// Any address inside the sandbox host tells its load address.
char const anchor = 0;

void const* SandboxBase() {
  static void const* const base = [] {
    Dl_info info{};
    return dladdr(&anchor, &info) != 0 ? info.dli_fbase : nullptr;
  }();
  return base;
}

// What was found of each loaded object seen, by file: a file loaded again,
// wherever it lands, is the same library, so the list grows only with the
// files. Never destroyed: the library calls in from its exit list, which may
// run after this file's statics. The list is asked from inside AddRef and
// Release, where nothing may throw, so it takes its memory from malloc, and
// a file it has no room for is only not remembered.
using KeptText = std::basic_string<char, std::char_traits<char>, ZEPSandboxMallocAllocator<char>>;

struct Seen {
  KeptText file;
  bool adaptorLibrary;
};

struct SeenObjects {
  std::mutex mutex;
  std::vector<Seen, ZEPSandboxMallocAllocator<Seen>> objects;
};

SeenObjects& TheSeenObjects() {
  static SeenObjects* seen = new SeenObjects;
  return *seen;
}

// Whether the object loaded from `info`'s file defines the marker itself: a
// module that links the library finds the library's marker through its own
// dependencies, at an address outside itself. The probe gives its handle
// back at once.
bool DefinesMarker(Dl_info const& info) {
  if (info.dli_fname == nullptr || info.dli_fname[0] == '\0') return false;
  void* handle = dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return false;
  void* marker = dlsym(handle, kMarker);
  Dl_info at{};
  bool const defines = marker != nullptr && dladdr(marker, &at) != 0 && at.dli_fbase == info.dli_fbase;
  dlclose(handle);
  return defines;
}

bool IsAdaptorLibrary(void const* code) {
  Dl_info info{};
  if (dladdr(code, &info) == 0) return false;
  char const* const file = info.dli_fname != nullptr ? info.dli_fname : "";
  SeenObjects& seen = TheSeenObjects();
  {
    std::lock_guard<std::mutex> lock(seen.mutex);
    for (Seen const& object : seen.objects) {
      if (object.file == file) return object.adaptorLibrary;
    }
  }
  bool const library = DefinesMarker(info);
  try {
    Seen found{KeptText(file), library};
    std::lock_guard<std::mutex> lock(seen.mutex);
    seen.objects.push_back(std::move(found));
  } catch (std::bad_alloc const&) {
    // Found again next time.
  }
  return library;
}

// The C and C++ runtime's objects, and the sanitizers' (shared with g++,
// linked into the program with clang): code that calls on behalf of
// another, such as the exit list that runs a library's static destructors,
// whose last call the compiler may have made a jump, leaving no frame.
bool IsRuntime(Dl_info const& info) {
  static char const* const kRuntimeFiles[] = {"libc.so",    "libstdc++.so", "libgcc_s.so", "ld-linux",
                                              "libasan.so", "libtsan.so",   "libubsan.so", "liblsan.so"};
  static char const* const kRuntimeSymbols[] = {"__interceptor_", "__sanitizer", "__asan", "__tsan", "__ubsan"};
  if (info.dli_fname != nullptr) {
    char const* slash = std::strrchr(info.dli_fname, '/');
    char const* file = slash != nullptr ? slash + 1 : info.dli_fname;
    for (char const* runtime : kRuntimeFiles) {
      if (std::strncmp(file, runtime, std::strlen(runtime)) == 0) return true;
    }
  }
  if (info.dli_sname != nullptr) {
    for (char const* runtime : kRuntimeSymbols) {
      if (std::strncmp(info.dli_sname, runtime, std::strlen(runtime)) == 0) return true;
    }
  }
  return false;
}

// The frames before the first one of the sandbox host are the unwinder's
// own; after the sandbox host's, and the runtime's that called it, the
// first one is the caller.
struct Walk {
  void const* sandbox;
  bool inSandbox = false;
  void const* caller = nullptr;
};

_Unwind_Reason_Code Visit(_Unwind_Context* context, void* data) {
  Walk& walk = *static_cast<Walk*>(data);
  std::uintptr_t const ip = _Unwind_GetIP(context);
  if (ip == 0) return _URC_END_OF_STACK;
  // The return address may be the first byte of the next function.
  void const* code = reinterpret_cast<void const*>(ip - 1);
  Dl_info info{};
  if (dladdr(code, &info) == 0) return _URC_END_OF_STACK;
  bool const sandbox = info.dli_fbase == walk.sandbox;
  if (sandbox || !walk.inSandbox || IsRuntime(info)) {
    walk.inSandbox = walk.inSandbox || sandbox;
    return _URC_NO_REASON;
  }
  walk.caller = code;
  return _URC_END_OF_STACK;
}

}  // namespace

bool ZEPSandboxCalledFromAdaptorLibrary() {
  Walk walk{SandboxBase()};
  if (walk.sandbox == nullptr) return false;
  _Unwind_Backtrace(&Visit, &walk);
  return walk.caller != nullptr && IsAdaptorLibrary(walk.caller);
}
