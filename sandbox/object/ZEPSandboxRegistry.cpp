#include "ZEPSandboxRegistry.h"

#include "ZEPBaseUnknownAccess.h"
#include "ZEPSandboxObjects.h"

#include <algorithm>
#include <atomic>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace {

// A component's implementation: all it answers comes from its state.
class ZEPSandboxImplementation final : public ZEPBaseUnknown {};

// Components in use, and detached ones that wait for their last member to go.
// The registry outlives every object (it is never destroyed), since objects
// may still go away during the process's exit.
struct Registry {
  std::mutex mutex;
  std::vector<std::unique_ptr<ZEPSandboxComponent>> live;
  std::vector<std::unique_ptr<ZEPSandboxComponent>> detached;
};

Registry& TheRegistry() {
  static Registry* registry = new Registry;
  return *registry;
}

std::atomic<long> labelNumbers{0};

std::string NumberedLabel(std::string const& stem) {
  return stem + "#" + std::to_string(labelNumbers.fetch_add(1, std::memory_order_relaxed) + 1);
}

using Components = std::vector<std::unique_ptr<ZEPSandboxComponent>>;

// Sought from the end: a component's members go soon after it is detached,
// so the one detached last is the likeliest. `leaveEmpty`: the place stays,
// empty, since DestroyAllComponents walks the live ones by place.
std::unique_ptr<ZEPSandboxComponent> TakeOut(Components& from, ZEPSandboxComponent const* component, bool leaveEmpty) {
  auto found =
      std::find_if(from.rbegin(), from.rend(), [component](auto const& held) { return held.get() == component; });
  if (found == from.rend()) return nullptr;
  std::unique_ptr<ZEPSandboxComponent> taken = std::move(*found);
  if (!leaveEmpty) from.erase(std::next(found).base());
  return taken;
}

// Under the registry's lock: the component goes to the detached ones, and
// its members are answered for their release.
std::vector<ZEPBaseUnknown*> Detach(Registry& registry, std::unique_ptr<ZEPSandboxComponent> held) {
  held->detached = true;
  std::vector<ZEPBaseUnknown*> members = held->members;
  registry.detached.push_back(std::move(held));
  return members;
}

// The last of these releases may free the component itself: it is not
// touched after. No member can go before its turn, since each still holds
// the registry's reference until then.
void ReleaseMembers(std::vector<ZEPBaseUnknown*> const& members) {
  for (ZEPBaseUnknown* member : members) {
    ZEPBaseUnknownAccess::ClearFlag(member, ZEPReferenceWord::kHeldByComponent);
    ZEPBaseUnknownAccess::ReleaseReference(member);
  }
}

}  // namespace

namespace ZEPSandboxObjects {

void Describe(ZEPBaseUnknown& object, std::string isA, std::string const& labelStem, std::vector<ZEPSandboxFace> faces,
              bool numbered, bool service) {
  ZEPBaseUnknownState* state = new ZEPBaseUnknownState;
  state->isA = std::move(isA);
  state->label = numbered ? NumberedLabel(labelStem) : labelStem;
  state->faces = std::move(faces);
  state->service = service;
  ZEPBaseUnknownAccess::SetState(object, state);
  if (service) ZEPBaseUnknownAccess::SetFlag(&object, ZEPReferenceWord::kService);
}

ZEPSandboxComponent& CreateComponent(std::string const& lateType, std::string const& modeler) {
  std::unique_ptr<ZEPSandboxComponent> component(new ZEPSandboxComponent);
  component->label = NumberedLabel(lateType);
  component->lateType = lateType;
  component->modeler = modeler;
  // The implementation's first reference is the registry's.
  ZEPBaseUnknown* implementation = new ZEPSandboxImplementation;
  ZEPBaseUnknownState* state = new ZEPBaseUnknownState;
  state->isA = lateType;
  state->label = component->label;
  state->component = component.get();
  ZEPBaseUnknownAccess::SetState(*implementation, state);
  component->implementation = implementation;
  component->members.push_back(implementation);
  ZEPBaseUnknownAccess::SetFlag(implementation, ZEPReferenceWord::kHeldByComponent);

  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  registry.live.push_back(std::move(component));
  return *registry.live.back();
}

void Attach(ZEPSandboxComponent& component, ZEPBaseUnknown* member, std::string const& name,
            std::vector<ZEPSandboxFace> faces) {
  if (member == nullptr) return;
  ZEPBaseUnknownState* state = new ZEPBaseUnknownState;
  state->isA = name;
  state->label = component.label + "/" + name;
  state->component = &component;
  ZEPBaseUnknownAccess::SetState(*member, state);

  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  component.members.push_back(member);
  ZEPBaseUnknownAccess::SetFlag(member, ZEPReferenceWord::kHeldByComponent);
  for (ZEPSandboxFace& face : faces) component.faces.push_back(face);
}

ZEPBaseUnknown* TakeFace(ZEPSandboxComponent const& component, IID const& iid, void*& oFace) {
  oFace = nullptr;
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  // A component that is not detached holds the registry's reference on each
  // member, so the owner found cannot be on its way out.
  if (component.detached) return nullptr;
  for (ZEPSandboxFace const& candidate : component.faces) {
    if (candidate.iid != iid) continue;
    ZEPBaseUnknownAccess::AddReference(candidate.object);
    oFace = candidate.face;
    return candidate.object;
  }
  return nullptr;
}

ZEPSandboxComponent* ComponentOf(ZEPBaseUnknown const* anyMember) {
  ZEPBaseUnknownState const* state = StateOf(anyMember);
  return state != nullptr ? state->component : nullptr;
}

ZEPBaseUnknownState const* StateOf(ZEPBaseUnknown const* object) {
  return object != nullptr ? ZEPBaseUnknownAccess::State(object) : nullptr;
}

std::string LabelOf(ZEPBaseUnknown const* object) {
  return ZEPBaseUnknownAccess::Label(object);
}

void DestroyComponent(ZEPSandboxComponent& component) {
  std::vector<ZEPBaseUnknown*> members;
  {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    if (component.detached) return;
    std::unique_ptr<ZEPSandboxComponent> held = TakeOut(registry.live, &component, true);
    if (held == nullptr) return;
    members = Detach(registry, std::move(held));
  }
  ReleaseMembers(members);
}

void DestroyAllComponents() {
  // By place, in the order made, each taken out where it stands rather than
  // sought; those made meanwhile stay.
  Registry& registry = TheRegistry();
  std::size_t count = 0;
  {
    std::lock_guard<std::mutex> lock(registry.mutex);
    count = registry.live.size();
  }
  for (std::size_t place = 0; place < count; ++place) {
    std::vector<ZEPBaseUnknown*> members;
    {
      std::lock_guard<std::mutex> lock(registry.mutex);
      if (registry.live[place] == nullptr) continue;
      members = Detach(registry, std::move(registry.live[place]));
    }
    ReleaseMembers(members);
  }
  std::lock_guard<std::mutex> lock(registry.mutex);
  registry.live.erase(std::remove(registry.live.begin(), registry.live.end(), nullptr), registry.live.end());
}

namespace {
thread_local std::string const* extensionInTheMaking = nullptr;
}  // namespace

MakingExtension::MakingExtension(std::string label) : _label(std::move(label)), _outer(extensionInTheMaking) {
  extensionInTheMaking = &_label;
}

MakingExtension::~MakingExtension() {
  extensionInTheMaking = _outer;
}

std::string const* MakingExtension::Label() {
  return extensionInTheMaking;
}

ZEPBaseUnknown* FindMember(ZEPSandboxComponent const& component, std::string const& name) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.mutex);
  for (ZEPBaseUnknown* member : component.members) {
    if (member != component.implementation && name == ZEPBaseUnknownAccess::TypeName(member)) return member;
  }
  return nullptr;
}

void ForgetMember(ZEPSandboxComponent& component, ZEPBaseUnknown const* member) {
  std::unique_ptr<ZEPSandboxComponent> finished;
  {
    Registry& registry = TheRegistry();
    std::lock_guard<std::mutex> lock(registry.mutex);
    auto& members = component.members;
    members.erase(std::remove(members.begin(), members.end(), member), members.end());
    if (component.implementation == member) component.implementation = nullptr;
    auto& faces = component.faces;
    faces.erase(std::remove_if(faces.begin(), faces.end(),
                               [member](ZEPSandboxFace const& face) { return face.object == member; }),
                faces.end());
    if (component.detached && members.empty()) finished = TakeOut(registry.detached, &component, false);
  }
  // Freed outside the lock: the component's data may release objects of its
  // own as it goes.
}

}  // namespace ZEPSandboxObjects
