// Access keys: issued by ZEPPLMClientCoreKeyCreation, bound to a modeler by
// a ZEPPLMClientCoreKeyRegistration. A modeler has at most one live binding:
// a registration for a modeler bound already binds nothing and its key is
// dead for good, so destroying it leaves the first binding alone. A key is
// registered at most once: once its registration is destroyed it stays
// revoked, so a key that leaked from an unloaded module never opens anything
// again. Only the control surface's explicit take-over binds a bound modeler:
// the binding it takes is suspended (its key opens nothing) until the
// take-over ends. Keys and registrations are process-wide and survive
// ZEPSandbox::Reset, as a loaded module keeps them.
//
// The key's text is a secret: every text the sandbox records or shows goes
// through ZEPSandboxHideKeys, which puts the label ("key#2") in its place.

#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPPLMClientCoreKeyRegistration.h"
#include "ZEPSandboxCall.h"
#include "ZEPSandboxClientCore.h"
#include "ZEPSandboxKeyLabels.h"
#include "ZEPSandboxTraces.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>
#include <new>
#include <random>
#include <utility>

namespace {

constexpr std::size_t kKeyLength = 32;  // 128 bits in lower-case hex
constexpr int kDrawsPerKey = 8;         // a source that repeats itself this often is broken
char const kUnknownKey[] = "unknown key";
char const kCreation[] = "ZEPPLMClientCoreKeyCreation";

enum KeyState : int { kIssued, kRegistered, kSuspended, kRevoked };

}  // namespace

// One issued key. `modeler` is written once, under gMutex, before `state`
// first becomes kRegistered with release order; a reader that sees
// kRegistered (acquire) may read it without the lock. Records are never
// freed, so managers and collections keep a pointer to theirs.
struct ZEPPLMClientCoreKeyData {
  std::string text;
  std::string label;
  std::atomic<int> state{kIssued};
  std::string modeler;
};

namespace {

using KeyRecord = ZEPPLMClientCoreKeyData;

// One registration object's record: the key it named (null for one never
// issued), the modeler it named, and whether it is (or was, while a take-over
// suspends it) the modeler's binding.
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

// Per modeler, its bindings: the last one is live, the ones before it are
// suspended by the take-overs after them.
std::unordered_map<std::string, std::vector<KeyRecord*>>& Bindings() {
  static auto* bindings = new std::unordered_map<std::string, std::vector<KeyRecord*>>;
  return *bindings;
}

long long gLastRegistration = 0;
std::atomic<int> gIssuedCount{0};

bool DeviceWords(std::uint32_t* words, std::size_t count, std::string& oWhy) {
  try {
    std::random_device device;
    for (std::size_t i = 0; i < count; ++i) words[i] = device();
  } catch (std::exception const& failure) {
    oWhy = failure.what();
    return false;
  }
  return true;
}

ZEPSandbox::RandomSource& Source() {
  static auto* source = new ZEPSandbox::RandomSource;
  return *source;
}

// Under gMutex. A text no issued key has, or false with why there is none.
bool NewKeyText(std::string& oText, std::string& oWhy) {
  static char const digits[] = "0123456789abcdef";
  for (int draw = 0; draw < kDrawsPerKey; ++draw) {
    std::uint32_t words[kKeyLength / 8] = {};
    std::string why;
    bool drawn = Source() ? Source()(words, std::size(words), why) : DeviceWords(words, std::size(words), why);
    if (!drawn) {
      oWhy = "the random source failed: " + (why.empty() ? std::string("no reason given") : why);
      return false;
    }
    std::string text;
    text.reserve(kKeyLength);
    for (std::uint32_t word : words) {
      for (int shift = 28; shift >= 0; shift -= 4) text.push_back(digits[(word >> shift) & 0xFu]);
    }
    if (Keys().count(text) == 0) {
      oText = std::move(text);
      return true;
    }
  }
  oWhy = "the random source repeats itself: " + std::to_string(kDrawsPerKey) + " draws gave keys issued already";
  return false;
}

KeyRecord* FindLocked(std::string_view text) {
  if (text.size() != kKeyLength) return nullptr;
  auto found = Keys().find(std::string(text));
  return found == Keys().end() ? nullptr : found->second.get();
}

// Keys this thread has met, so that building an attribute manager takes no
// shared lock once a thread has seen its key.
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

// Under gMutex: records the registration and binds the key when it may.
// Everything that allocates comes before the key's state changes, so that a
// registration out of memory registers and binds nothing.
long long RegisterLocked(std::string const& modeler, KeyRecord* record, bool takeOver) {
  long long const registration = gLastRegistration + 1;
  auto const made = Registrations().emplace(registration, Registration{record, modeler, false}).first;
  gLastRegistration = registration;
  if (record != nullptr && !modeler.empty() && record->state.load(std::memory_order_relaxed) == kIssued) {
    std::vector<KeyRecord*>* bindings = nullptr;
    std::string name;
    try {
      bindings = &Bindings()[modeler];
      if (bindings->empty() || takeOver) {
        bindings->reserve(bindings->size() + 1);
        name = modeler;
      }
    } catch (std::bad_alloc const&) {
      Registrations().erase(made);
      throw;
    }
    if (bindings->empty() || takeOver) {
      if (!bindings->empty()) bindings->back()->state.store(kSuspended, std::memory_order_release);
      record->modeler = std::move(name);
      record->state.store(kRegistered, std::memory_order_release);
      bindings->push_back(record);
      made->second.binding = true;
    } else {
      record->state.store(kRevoked, std::memory_order_release);
    }
  }
  return registration;
}

// Under gMutex: ends the registration; a binding's key is revoked, and the
// modeler's last binding left, if any, is live: the one it suspended when it
// was live, already live otherwise.
void EndLocked(long long id, std::string& oModeler, std::string& oLabel) {
  auto found = Registrations().find(id);
  if (found == Registrations().end()) return;
  Registration const& registration = found->second;
  oModeler = registration.modeler;
  if (registration.key != nullptr) oLabel = registration.key->label;
  if (registration.binding) {
    registration.key->state.store(kRevoked, std::memory_order_release);
    std::vector<KeyRecord*>& bindings = Bindings()[registration.modeler];
    bindings.erase(std::remove(bindings.begin(), bindings.end(), registration.key), bindings.end());
    if (!bindings.empty()) bindings.back()->state.store(kRegistered, std::memory_order_release);
  }
  Registrations().erase(found);
}

bool IsKeyDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

}  // namespace

// Answers no code: out of memory after the key was issued, the key is taken
// back with the journal entry, and std::bad_alloc passes on.
ZEPUnicodeString ZEPPLMClientCoreKeyCreation() {
  std::string text;
  std::string detail;
  bool issued = ZEPSandboxIssueKey(text, detail);
  try {
    return ZEPSandboxAtomically([&] {
      ZEPSandboxCall call(kCreation, std::string(), std::string(), detail);
      // Loud: a module that got no key must not pass for one that did.
      if (!issued) ZEPSandboxRecordTraceLine(kCreation, detail);
      // Made in the caller's place (a prvalue): the string lifetimes journal
      // shows one construction, labelled as the key, and no copy.
      return ZEPUnicodeString(text.c_str());
    });
  } catch (std::bad_alloc const&) {
    if (issued) ZEPSandboxForgetKey(text);
    throw;
  }
}

ZEPPLMClientCoreKeyRegistration::ZEPPLMClientCoreKeyRegistration(ZEPUnicodeString const& modelerName,
                                                                 ZEPUnicodeString const& key)
    : _registration(0) {
  // The entry first, with the label the registration will find, and taken
  // back when the registration runs out of memory: then nothing is bound.
  ZEPSandboxAtomically([&] {
    std::string const modeler = modelerName.ConvertToChar();
    std::string const keyText = key.ConvertToChar();
    ZEPSandboxCall call("ZEPPLMClientCoreKeyRegistration::ZEPPLMClientCoreKeyRegistration", std::string(), modeler,
                        ZEPSandboxKeyLabel(keyText));
    std::string label;
    _registration = ZEPSandboxRegisterKey(modeler, keyText, false, label);
  });
}

ZEPPLMClientCoreKeyRegistration::~ZEPPLMClientCoreKeyRegistration() {
  std::string modeler;
  std::string label;
  ZEPSandboxEndRegistration(_registration, modeler, label);
  ZEPSandboxJournalOrCount([&] {
    ZEPSandboxCall call("ZEPPLMClientCoreKeyRegistration::~ZEPPLMClientCoreKeyRegistration", std::string(), modeler,
                        label);
  });
}

bool ZEPSandboxIssueKey(std::string& oText, std::string& oDetail) {
  std::lock_guard<std::mutex> lock(gMutex);
  std::string why;
  if (!NewKeyText(oText, why)) {
    oText.clear();
    oDetail = "no key issued: " + why;
    return false;
  }
  auto record = std::make_unique<KeyRecord>();
  record->text = oText;
  record->label = "key#" + std::to_string(gIssuedCount.load(std::memory_order_relaxed) + 1);
  oDetail = record->label;
  Keys().emplace(oText, std::move(record));
  gIssuedCount.fetch_add(1, std::memory_order_release);
  return true;
}

void ZEPSandboxForgetKey(std::string const& text) {
  std::lock_guard<std::mutex> lock(gMutex);
  auto found = Keys().find(text);
  if (found == Keys().end() || found->second->state.load(std::memory_order_relaxed) != kIssued) return;
  // The last one issued gives its number back; an earlier one leaves a gap,
  // so that no label is given twice.
  long const number = std::strtol(found->second->label.c_str() + std::strlen("key#"), nullptr, 10);
  Keys().erase(found);
  if (number == gIssuedCount.load(std::memory_order_relaxed)) gIssuedCount.fetch_sub(1, std::memory_order_release);
}

long long ZEPSandboxRegisterKey(std::string const& modeler, std::string const& keyText, bool takeOver,
                                std::string& oLabel) {
  std::lock_guard<std::mutex> lock(gMutex);
  KeyRecord* record = FindLocked(keyText);
  oLabel = record == nullptr ? kUnknownKey : record->label;
  return RegisterLocked(modeler, record, takeOver);
}

void ZEPSandboxEndRegistration(long long registration, std::string& oModeler, std::string& oLabel) {
  oLabel = kUnknownKey;
  std::lock_guard<std::mutex> lock(gMutex);
  EndLocked(registration, oModeler, oLabel);
}

void ZEPSandboxSetRandomSource(ZEPSandbox::RandomSource source) {
  std::lock_guard<std::mutex> lock(gMutex);
  Source() = std::move(source);
}

std::string ZEPSandboxKeyLabel(std::string const& keyText) {
  KeyRecord const* record = Find(keyText);
  return record == nullptr ? kUnknownKey : record->label;
}

std::string ZEPSandboxKeyModeler(std::string const& keyText) {
  char const* modeler = ModelerIfRegistered(Find(keyText));
  return modeler == nullptr ? std::string() : std::string(modeler);
}

ZEPPLMClientCoreKeyData const* ZEPSandboxFindKey(ZEPUnicodeString const& key) {
  return Find(key.ConvertToChar());
}

HRESULT ZEPSandboxCheckKey(ZEPPLMClientCoreKeyData const* key, std::string const& modeler) {
  char const* registered = ModelerIfRegistered(key);
  return registered != nullptr && modeler == registered ? S_OK : E_ACCESSDENIED;
}

HRESULT ZEPSandboxCheckKey(ZEPUnicodeString const& key, std::string const& modeler) {
  return ZEPSandboxCheckKey(ZEPSandboxFindKey(key), modeler);
}

// Keys are looked for only in runs of at least a key's length of key digits,
// so a text without one costs a scan, no lock and no allocation. A key inside
// a longer run ("ab" followed by a key) is found at any offset.
void ZEPSandboxHideKeysIn(std::string& text) {
  if (text.size() < kKeyLength || gIssuedCount.load(std::memory_order_acquire) == 0) return;
  std::string hidden;
  std::size_t copied = 0;
  std::unique_lock<std::mutex> lock(gMutex, std::defer_lock);
  std::size_t at = 0;
  while (at < text.size()) {
    if (!IsKeyDigit(text[at])) {
      ++at;
      continue;
    }
    std::size_t end = at;
    while (end < text.size() && IsKeyDigit(text[end])) ++end;
    if (end - at >= kKeyLength && !lock.owns_lock()) lock.lock();
    while (end - at >= kKeyLength) {
      KeyRecord const* record = FindLocked(std::string_view(text).substr(at, kKeyLength));
      if (record == nullptr) {
        ++at;
        continue;
      }
      hidden.append(text, copied, at - copied);
      hidden += record->label;
      at += kKeyLength;
      copied = at;
    }
    at = end;
  }
  if (copied == 0) return;
  hidden.append(text, copied, std::string::npos);
  text = std::move(hidden);
}

std::string ZEPSandboxHideKeys(std::string text) {
  ZEPSandboxHideKeysIn(text);
  return text;
}
