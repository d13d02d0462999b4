// The knowledge instance of a component: values recorded under names. The
// values live in InstanceData, which the component shares, so the base
// instance adapter and the control surface read them without calling the
// instance, and Reset clears them even on a detached component.

#include "ZEPSandboxKnowledge.h"
#include "ZEPSandboxObjects.h"

#include "ZEPIInstance.h"
#include "ZEPSandboxCall.h"
#include "ZEPSandboxKnowledgeInstance.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

namespace ZEPSandboxKnowledge {
namespace {

// Every instance data alive, for Reset, by its address and numbered in the
// order made; each takes itself out as it goes.
struct InstanceRegistry {
  // Guards both the map and the counter.
  std::mutex lock;
  // Weak pointers keep the registry from prolonging the life of any instance data.
  std::unordered_map<InstanceData const*, std::pair<unsigned long, std::weak_ptr<InstanceData>>> all;
  unsigned long made = 0;
};

InstanceRegistry& Registry() {
  // Allocated once and never deleted, so an InstanceData destroyed during process exit still finds
  // a live registry and lock.
  static InstanceRegistry* registry = new InstanceRegistry();
  return *registry;
}

void Register(std::shared_ptr<InstanceData> const& data) {
  InstanceRegistry& registry = Registry();
  std::lock_guard<std::mutex> guard(registry.lock);
  // The counter is raised before use: the first data gets 1, the next 2. ClearAllInstances sorts
  // by this number because the map has no useful order.
  registry.all.emplace(data.get(), std::make_pair(++registry.made, std::weak_ptr<InstanceData>(data)));
}

}  // namespace

// The entry is erased under the registry lock, and the values are dropped only after it is
// released, since a drop can destroy objects and run their destructors.
InstanceData::~InstanceData() {
  {
    InstanceRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    registry.all.erase(this);
  }
  for (auto const& entry : _values) ZEPSandboxKnowledge::Drop(entry.second);
}

// The value is held once its place is made: a Put out of memory holds and
// changes nothing.
void InstanceData::Put(std::string const& name, ZEPIValue* value) {
  ZEPIValue* replaced = nullptr;
  {
    std::lock_guard<std::mutex> guard(_lock);
    auto const [entry, added] = _values.try_emplace(name, value);
    ZEPSandboxKnowledge::Hold(value);
    if (!added) {
      replaced = entry->second;
      entry->second = value;
    }
  }
  if (replaced != nullptr) ZEPSandboxKnowledge::Drop(replaced);
}

ZEPIValue* InstanceData::Get(std::string const& name) const {
  std::lock_guard<std::mutex> guard(_lock);
  auto entry = _values.find(name);
  if (entry == _values.end()) return nullptr;
  // Counted while the lock is held; otherwise a concurrent Put or Clear could release the value
  // between finding it and taking the reference.
  ZEPSandboxKnowledge::Hold(entry->second);
  return entry->second;
}

// The lock is held while the texts are made, so no value can be replaced and released while it is
// being read.
std::map<std::string, std::string> InstanceData::Texts() const {
  std::lock_guard<std::mutex> guard(_lock);
  std::map<std::string, std::string> texts;
  for (auto const& entry : _values) texts.emplace(entry.first, TextOf(entry.second));
  return texts;
}

void InstanceData::Clear() {
  std::map<std::string, ZEPIValue*> values;
  {
    std::lock_guard<std::mutex> guard(_lock);
    // The swap empties the map at once, so other threads see no values while the old ones are
    // dropped outside the lock.
    values.swap(_values);
  }
  for (auto const& entry : values) ZEPSandboxKnowledge::Drop(entry.second);
}

std::shared_ptr<InstanceData> InstanceDataOf(ZEPBaseUnknown const* anyMember) {
  ZEPSandboxComponent* component = ZEPSandboxObjects::ComponentOf(anyMember);
  if (component == nullptr) return nullptr;
  // The cast relies on knowledgeData holding nothing but InstanceData, as
  // ZEPSandboxCreateKnowledgeInstance sets it. A component without such data yields null.
  return std::static_pointer_cast<InstanceData>(component->knowledgeData);
}

void ClearAllInstances() {
  // Declared outside the locked block on purpose. These pointers may become the last owners, and
  // ~InstanceData takes the registry lock itself, so they must not be released while it is held
  // here.
  std::vector<std::pair<unsigned long, std::shared_ptr<InstanceData>>> alive;
  {
    InstanceRegistry& registry = Registry();
    std::lock_guard<std::mutex> guard(registry.lock);
    for (auto const& [address, entry] : registry.all) {
      std::shared_ptr<InstanceData> data = entry.second.lock();
      // Data whose last owner is already gone fails to lock and is skipped; its destructor drops
      // the values.
      if (data != nullptr) alive.emplace_back(entry.first, std::move(data));
    }
  }
  // In the order made, as the values' releases then come.
  std::sort(alive.begin(), alive.end(), [](auto const& left, auto const& right) { return left.first < right.first; });
  for (auto const& [made, data] : alive) data->Clear();
}

}  // namespace ZEPSandboxKnowledge

namespace {

class ZEPSandboxInstance final : public ZEPIInstance {
 public:
  explicit ZEPSandboxInstance(std::shared_ptr<ZEPSandboxKnowledge::InstanceData> data) : _data(std::move(data)) {}

  HRESULT SetNamedValue(ZEPUnicodeString const& name, ZEPIValue_var const& value) override {
    return Record("ZEPIInstance::SetNamedValue", name, value, false);
  }

  HRESULT SetNamedListValue(ZEPUnicodeString const& name, ZEPIValue_var const& value) override {
    return Record("ZEPIInstance::SetNamedListValue", name, value, true);
  }

  // Answers no code: out of memory, std::bad_alloc passes on with the
  // reference it would have handed out given back.
  ZEPIValue* GetNamedValue(ZEPUnicodeString const& name) const override {
    return ZEPSandboxAtomically([&]() -> ZEPIValue* {
      std::string const key = name.ConvertToChar();
      ZEPSandboxCall call("ZEPIInstance::GetNamedValue", Label(), key);
      if (Detached()) return nullptr;
      ZEPSandboxKnowledge::Taken<ZEPIValue> value(_data->Get(key));
      if (value.Get() != nullptr && ZEPSandboxJournalOn()) call.SetDetail(ZEPSandboxKnowledge::TextOf(value.Get()));
      return value.HandOut();
    });
  }

 private:
  ~ZEPSandboxInstance() override = default;

  HRESULT Record(char const* operation, ZEPUnicodeString const& name, ZEPIValue_var const& value, bool listOnly) {
    return ZEPSandboxAnswer([&] { return Put(operation, name, value, listOnly); });
  }

  HRESULT Put(char const* operation, ZEPUnicodeString const& name, ZEPIValue_var const& value, bool listOnly) {
    std::string const key = name.ConvertToChar();
    ZEPSandboxCall call(operation, Label(), key,
                        ZEPSandboxJournalOn() ? ZEPSandboxKnowledge::TextOf(value.Get()) : std::string());
    if (call.Refused()) return call.Result();
    if (key.empty() || value.Get() == nullptr) return call.Finish(E_INVALIDARG);
    if (listOnly && dynamic_cast<ZEPIList const*>(value.Get()) == nullptr) return call.Finish(E_INVALIDARG);
    if (Detached()) return call.Finish(E_FAIL);
    _data->Put(key, value.Get());
    return call.Finish(S_OK);
  }

  std::string Label() const { return ZEPSandboxJournalOn() ? ZEPSandboxObjects::LabelOf(this) : std::string(); }

  // A destroyed component's faces refuse work.
  bool Detached() const {
    ZEPSandboxComponent const* component = ZEPSandboxObjects::ComponentOf(this);
    return component == nullptr || component->detached;
  }

  // Owned jointly with the component, so the values remain readable whichever of the two goes
  // first.
  std::shared_ptr<ZEPSandboxKnowledge::InstanceData> _data;
};

}  // namespace

ZEPBaseUnknown* ZEPSandboxCreateKnowledgeInstance(ZEPSandboxComponent& component) {
  auto data = std::make_shared<ZEPSandboxKnowledge::InstanceData>();
  ZEPSandboxKnowledge::Register(data);
  component.knowledgeData = data;
  // The component's copy must be taken before this move, which leaves the local pointer empty.
  return new ZEPSandboxInstance(std::move(data));
}
