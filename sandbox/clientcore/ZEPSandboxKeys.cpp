// Access keys: issued by ZEPPLMClientCoreKeyCreation, bound to a modeler by
// a ZEPPLMClientCoreKeyRegistration. A key is registered at most once: once
// its registration is destroyed it stays revoked, so a key that leaked from
// an unloaded module never opens anything again. Keys and registrations are
// process-wide and survive ZEPSandbox::Reset, as a loaded module keeps them.
//
// The key's text is a secret: it is never journaled, printed or returned by
// the control surface; its label ("key#2") stands for it.

#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPPLMClientCoreKeyRegistration.h"
#include "ZEPSandboxClientCore.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <random>

namespace {

constexpr std::size_t kKeyLength = 32;  // 128 bits in hex
char const kUnknownKey[] = "unknown key";

enum KeyState : int { kIssued, kRegistered, kRevoked };

struct KeyRecord {
  std::string text;
  std::string label;
  // `modeler` is written once, under gMutex, before `state` becomes
  // kRegistered with release order; a reader that sees kRegistered (acquire)
  // may read it without the lock. It is never written again.
  std::atomic<int> state{kIssued};
  std::string modeler;
};

// One registration object's record: the key it named (null for one never
// issued), the modeler it named, and whether it is the key's binding.
struct Registration {
  KeyRecord* key;
  std::string modeler;
  bool binding;
};

std::mutex gMutex;
// Built on first use and never destroyed, like the sandbox's other stores: a
// module asks for its key while its own load-time objects are made, which may
// come before this file's statics are initialised.
std::unordered_map<std::string, std::unique_ptr<KeyRecord>>& Keys() {  // never shrinks: records are never freed
  static auto* keys = new std::unordered_map<std::string, std::unique_ptr<KeyRecord>>;
  return *keys;
}

std::map<long long, Registration>& Registrations() {
  static auto* registrations = new std::map<long long, Registration>;
  return *registrations;
}

long long gLastRegistration = 0;
int gIssuedCount = 0;

std::string RandomKeyText() {
  std::uint32_t words[4];
  try {
    std::random_device device;
    for (std::uint32_t& word : words) word = device();
  } catch (...) {
    // No entropy source: still different per call, though no longer secret.
    static std::mt19937_64 fallback(
        static_cast<std::uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    for (std::uint32_t& word : words) word = static_cast<std::uint32_t>(fallback());
  }
  static char const digits[] = "0123456789abcdef";
  std::string text;
  text.reserve(kKeyLength);
  for (std::uint32_t word : words) {
    for (int shift = 28; shift >= 0; shift -= 4) text.push_back(digits[(word >> shift) & 0xFu]);
  }
  return text;
}

KeyRecord* FindLocked(std::string_view text) {
  if (text.size() != kKeyLength) return nullptr;
  auto found = Keys().find(std::string(text));
  return found == Keys().end() ? nullptr : found->second.get();
}

// Keys this thread has met, so that the key check on every attribute manager
// takes no shared lock once a thread has seen its key.
KeyRecord const* Find(std::string_view text) {
  if (text.size() != kKeyLength) return nullptr;
  thread_local std::vector<KeyRecord const*> seen;
  for (KeyRecord const* record : seen) {
    if (record->text == text) return record;
  }
  KeyRecord const* record;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    record = FindLocked(text);
  }
  if (record != nullptr) {
    if (seen.size() == 16) seen.erase(seen.begin());
    seen.push_back(record);
  }
  return record;
}

char const* ModelerIfRegistered(KeyRecord const* record) {
  if (record == nullptr || record->state.load(std::memory_order_acquire) != kRegistered) return nullptr;
  return record->modeler.c_str();
}

}  // namespace

ZEPUnicodeString ZEPPLMClientCoreKeyCreation() {
  std::string text;
  std::string label;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    do {
      text = RandomKeyText();
    } while (Keys().count(text) != 0);
    label = "key#" + std::to_string(++gIssuedCount);
    auto record = std::make_unique<KeyRecord>();
    record->text = text;
    record->label = label;
    Keys().emplace(text, std::move(record));
  }
  ZEPSandboxCall call("ZEPPLMClientCoreKeyCreation", std::string(), std::string(), label);
  // Made in the caller's place (a prvalue): the string lifetimes journal shows
  // one construction, labelled as the key, and no copy.
  return ZEPUnicodeString(text.c_str());
}

ZEPPLMClientCoreKeyRegistration::ZEPPLMClientCoreKeyRegistration(ZEPUnicodeString const& modelerName,
                                                                 ZEPUnicodeString const& key)
    : _registration(0) {
  std::string modeler = modelerName.ConvertToChar();
  std::string label;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    KeyRecord* record = FindLocked(key.ConvertToChar());
    label = record == nullptr ? kUnknownKey : record->label;
    bool binding = record != nullptr && !modeler.empty() && record->state.load(std::memory_order_relaxed) == kIssued;
    if (binding) {
      record->modeler = modeler;
      record->state.store(kRegistered, std::memory_order_release);
    }
    _registration = ++gLastRegistration;
    Registrations().emplace(_registration, Registration{record, modeler, binding});
  }
  ZEPSandboxCall call("ZEPPLMClientCoreKeyRegistration::ZEPPLMClientCoreKeyRegistration", std::string(), modeler,
                      label);
}

ZEPPLMClientCoreKeyRegistration::~ZEPPLMClientCoreKeyRegistration() {
  std::string modeler;
  std::string label = kUnknownKey;
  {
    std::lock_guard<std::mutex> lock(gMutex);
    auto found = Registrations().find(_registration);
    if (found != Registrations().end()) {
      Registration const& registration = found->second;
      modeler = registration.modeler;
      if (registration.key != nullptr) label = registration.key->label;
      if (registration.binding) registration.key->state.store(kRevoked, std::memory_order_release);
      Registrations().erase(found);
    }
  }
  ZEPSandboxCall call("ZEPPLMClientCoreKeyRegistration::~ZEPPLMClientCoreKeyRegistration", std::string(), modeler,
                      label);
}

std::string ZEPSandboxKeyLabel(std::string const& keyText) {
  KeyRecord const* record = Find(keyText);
  return record == nullptr ? kUnknownKey : record->label;
}

std::string ZEPSandboxKeyModeler(std::string const& keyText) {
  char const* modeler = ModelerIfRegistered(Find(keyText));
  return modeler == nullptr ? std::string() : std::string(modeler);
}

HRESULT ZEPSandboxCheckKey(ZEPUnicodeString const& key, std::string const& modeler) {
  char const* registered = ModelerIfRegistered(Find(key.ConvertToChar()));
  return registered != nullptr && modeler == registered ? S_OK : E_ACCESSDENIED;
}
