#include "ZEPSandboxServices.h"

#include "ZEPSandboxCallers.h"
#include "ZEPSandboxObjects.h"

#include <mutex>

using namespace ZEPReferenceWord;

namespace {

// Keeps a service's count and its library references in step. Built on
// first use and never destroyed: the library gives its references back from
// its exit list.
std::mutex& ServicesMutex() {
  static std::mutex* mutex = new std::mutex;
  return *mutex;
}

// The sandbox's own first reference.
constexpr long kSandboxReferences = 1;

}  // namespace

namespace ZEPSandboxServices {

unsigned long AddReference(ZEPBaseUnknown* object) {
  bool const library = ZEPSandboxCalledFromAdaptorLibrary();
  std::lock_guard<std::mutex> lock(ServicesMutex());
  long const old = ZEPBaseUnknownAccess::Word(object).fetch_add(1, std::memory_order_relaxed);
  if (library) ++ZEPBaseUnknownAccess::State(object)->libraryReferences;
  return static_cast<unsigned long>((old + 1) & kCountMask);
}

ZEPReferenceDrop DropReference(ZEPBaseUnknown* object) {
  bool const fromLibrary = ZEPSandboxCalledFromAdaptorLibrary();
  std::lock_guard<std::mutex> lock(ServicesMutex());
  int& library = ZEPBaseUnknownAccess::State(object)->libraryReferences;
  // The library gives back one of its own: the others stay kept.
  bool const libraryGives = fromLibrary && library > 0;
  long const kept = kSandboxReferences + library - (libraryGives ? 1 : 0);
  ZEPReferenceDrop drop = ZEPBaseUnknownAccess::DropReference(object, kept);
  if (drop.refused == ZEPReleaseRefusal::None && libraryGives) --library;
  return drop;
}

Counts CountsOf(ZEPBaseUnknown const* object) {
  std::lock_guard<std::mutex> lock(ServicesMutex());
  Counts counts;
  counts.library = ZEPBaseUnknownAccess::State(object)->libraryReferences;
  counts.callers = ZEPBaseUnknownAccess::References(object) - kSandboxReferences - counts.library;
  return counts;
}

}  // namespace ZEPSandboxServices
