#include "ZEPAltObject.h"

#include "ZEPAltComponent.h"
#include "ZEPAltHostControl.h"

#include <cstdio>
#include <unordered_set>

namespace ZEPAlternateHostInternal {

namespace {

// Made once and never destroyed: modules release what they hold at their
// own unload, which may come after this library's statics are gone.
struct Registry {
  std::mutex mutex;
  std::unordered_set<ZEPBaseUnknown*> objects;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry();
  return *registry;
}

std::atomic<long> faultCount{0};

}  // namespace

std::mutex& HostLock() {
  static std::mutex* lock = new std::mutex();
  return *lock;
}

void RecordFault(char const* what) {
  ++faultCount;
  std::fprintf(stderr, "ZEPAlternateHost: misuse: %s\n", what);
}

long Faults() {
  return faultCount;
}

void Register(ZEPBaseUnknown* object) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.mutex);
  registry.objects.insert(object);
}

void Adopt(ZEPBaseUnknown* object, ZEPBaseUnknownState state) {
  if (!state.counted) Forget(object);
  ZEPBaseUnknownState*& slot = ZEPBaseUnknownAccess::State(*object);
  delete slot;
  slot = new ZEPBaseUnknownState(std::move(state));
}

void Forget(ZEPBaseUnknown* object) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.mutex);
  registry.objects.erase(object);
}

long HeldReferences() {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> guard(registry.mutex);
  long sum = 0;
  for (ZEPBaseUnknown* object : registry.objects) {
    ZEPBaseUnknownState const* state = ZEPBaseUnknownAccess::State(*object);
    long const count = ZEPBaseUnknownAccess::Count(*object) - (state != nullptr ? state->hostReferences : 0);
    if (count > 0) sum += count;
  }
  return sum;
}

ZEPPLMClientCoreEntityData* ComponentOf(ZEPBaseUnknown const* object) {
  ZEPBaseUnknownState const* state = ZEPBaseUnknownAccess::State(*object);
  return state == nullptr ? nullptr : state->component;
}

void* FindFace(ZEPBaseUnknown const* object, IID const& iid, ZEPBaseUnknown*& oHolder) {
  ZEPBaseUnknown* self = const_cast<ZEPBaseUnknown*>(object);
  ZEPBaseUnknownState const* state = ZEPBaseUnknownAccess::State(*object);
  oHolder = nullptr;
  if (state != nullptr && state->component != nullptr) return state->component->Find(iid, oHolder);
  void* face = nullptr;
  if (state != nullptr && state->faces != nullptr) {
    face = state->faces(self, iid);
  } else if (iid == IID_ZEPBaseUnknown) {
    face = self;
  }
  if (face != nullptr) oHolder = self;
  return face;
}

}  // namespace ZEPAlternateHostInternal
