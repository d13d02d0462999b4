/*
 * Issues keys and binds them to modelers. A key is created with random text, bound to one modeler
 * by a registration object, and dead once that object is destroyed. The attribute classes look a
 * key up by its text and ask KeyOpens on every operation, so the end of a registration takes
 * effect at once for managers that already exist. All of this state sits in one table under the
 * host lock.
 */
#include "ZEPPLMClientCoreKeyCreation.h"

#include "../object/ZEPAltComponent.h"
#include "../object/ZEPAltObject.h"
#include "ZEPAltClientCore.h"
#include "ZEPPLMClientCoreKeyRegistration.h"

#include <cstdio>
#include <map>

namespace ZEPAlternateHostInternal {

namespace {

// Issued keys stay in the first map for good. The other two hold just the bound keys, by
// registration number and by modeler, and must be changed together.
struct KeyTable {
  std::map<std::string, ZEPPLMClientCoreKeyData*> issued;
  std::map<long long, ZEPPLMClientCoreKeyData*> registrations;
  std::map<std::string, ZEPPLMClientCoreKeyData*> boundModelers;
  long long lastRegistration = 0;
};

// Under the host lock; never destroyed, like the keys.
KeyTable& Keys() {
  static auto* table = new KeyTable();
  return *table;
}

// 128 bits from the system's random source as hex; empty without one.
std::string RandomText() {
  unsigned char bytes[16];
  std::FILE* source = std::fopen("/dev/urandom", "rb");
  if (source == nullptr) return std::string();
  std::size_t const read = std::fread(bytes, 1, sizeof bytes, source);
  std::fclose(source);
  // A short read counts as failure, since the rest of the buffer would be uninitialised.
  if (read != sizeof bytes) return std::string();
  static char const digits[] = "0123456789abcdef";
  std::string text;
  for (unsigned char const byte : bytes) {
    // High half first: the byte 175 gives digits 10 and 15, so "af". Sixteen bytes make 32
    // characters.
    text += digits[byte >> 4];
    text += digits[byte & 15];
  }
  return text;
}

}  // namespace

ZEPPLMClientCoreKeyData const* FindKey(std::string const& text) {
  auto const found = Keys().issued.find(text);
  return found == Keys().issued.end() ? nullptr : found->second;
}

// The answer holds only while the caller keeps the host lock, as a registration may end right
// after. A null key or entity opens nothing.
bool KeyOpens(ZEPPLMClientCoreKeyData const* key, ZEPPLMClientCoreEntityData const* entity) {
  return key != nullptr && entity != nullptr && key->state == ZEPPLMClientCoreKeyData::State::Bound &&
         key->modeler == entity->lateType->modeler;
}

}  // namespace ZEPAlternateHostInternal

using ZEPAlternateHostInternal::HostLock;
using ZEPAlternateHostInternal::Keys;
using State = ZEPPLMClientCoreKeyData::State;

ZEPUnicodeString ZEPPLMClientCoreKeyCreation() {
  // The random source is read before the lock is taken, so file access does not hold up the host.
  // If the text was already issued, the loop gives up the lock and draws again; without a random
  // source the caller gets an empty text.
  for (;;) {
    std::string text = ZEPAlternateHostInternal::RandomText();
    if (text.empty()) return ZEPUnicodeString();
    std::lock_guard<std::mutex> guard(HostLock());
    if (Keys().issued.count(text) != 0) continue;
    auto* key = new ZEPPLMClientCoreKeyData();
    key->text = text;
    Keys().issued[text] = key;
    return ZEPUnicodeString(text.c_str());
  }
}

// Each key binds once: a key already registered, even revoked since, gains
// nothing, and a key refused for a bound modeler is dead for good.
ZEPPLMClientCoreKeyRegistration::ZEPPLMClientCoreKeyRegistration(ZEPUnicodeString const& modelerName,
                                                                 ZEPUnicodeString const& key)
    : _registration(0) {
  std::lock_guard<std::mutex> guard(HostLock());
  auto const found = Keys().issued.find(key.ConvertToChar());
  // Returning here leaves _registration at 0, which marks an object that bound nothing and has
  // nothing to undo.
  if (found == Keys().issued.end() || found->second->state != State::Issued) return;
  ZEPPLMClientCoreKeyData* data = found->second;
  std::string const modeler = modelerName.ConvertToChar();
  // The modeler's present binding is untouched; only the newcomer's key is spent.
  if (Keys().boundModelers.count(modeler) != 0) {
    data->state = State::Dead;
    return;
  }
  data->state = State::Bound;
  data->modeler = modeler;
  // Incremented before use, so numbers start at 1 and 0 stays free to mean no registration.
  data->registration = ++Keys().lastRegistration;
  Keys().boundModelers[modeler] = data;
  Keys().registrations[data->registration] = data;
  _registration = data->registration;
}

ZEPPLMClientCoreKeyRegistration::~ZEPPLMClientCoreKeyRegistration() {
  if (_registration == 0) return;
  std::lock_guard<std::mutex> guard(HostLock());
  auto const found = Keys().registrations.find(_registration);
  if (found == Keys().registrations.end()) return;
  ZEPPLMClientCoreKeyData* data = found->second;
  // Both entries go, so the modeler can be bound again with a fresh key. The record itself stays,
  // because managers may still point to it and must find it dead.
  Keys().registrations.erase(found);
  Keys().boundModelers.erase(data->modeler);
  data->state = State::Dead;
}
