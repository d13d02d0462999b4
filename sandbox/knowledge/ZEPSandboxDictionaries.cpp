// The knowledge layer's static services: the parameter dictionary, the type
// dictionary and the discipline-type retrieval.

#include "ZEPSandboxKnowledge.h"
#include "ZEPSandboxObjects.h"

#include "ZEPCkeGlobalFunctions.h"
#include "ZEPCkeTypeProtectedServices.h"
#include "ZEPGlobalFunctions.h"
#include "ZEPSandboxCall.h"

#include <atomic>

namespace {

// These switches gate only the two global getters. Handles given out earlier keep working after a
// switch goes off, since the dictionaries' own methods never read it.
std::atomic<bool> parmDictionaryAvailable{true};
std::atomic<bool> typeDictionaryAvailable{true};

// Null gives an empty label, so callers can pass a lookup result without testing it first.
std::string JournalLabel(ZEPBaseUnknown const* object) {
  return object != nullptr && ZEPSandboxJournalOn() ? ZEPSandboxObjects::LabelOf(object) : std::string();
}

class ZEPSandboxParmDictionary final : public ZEPIParmDictionary {
 public:
  ZEPICkeType_var GetRealType() const override { return Answer("ZEPIParmDictionary::GetRealType", Basic::Real); }
  ZEPICkeType_var GetIntegerType() const override {
    return Answer("ZEPIParmDictionary::GetIntegerType", Basic::Integer);
  }
  ZEPICkeType_var GetStringType() const override { return Answer("ZEPIParmDictionary::GetStringType", Basic::String); }
  ZEPICkeType_var GetBooleanType() const override {
    return Answer("ZEPIParmDictionary::GetBooleanType", Basic::Boolean);
  }
  ZEPICkeType_var GetStringFamilyType() const override {
    return Answer("ZEPIParmDictionary::GetStringFamilyType", Basic::StringFamily);
  }
  ZEPICkeType_var GetRealFamilyType() const override {
    return Answer("ZEPIParmDictionary::GetRealFamilyType", Basic::RealFamily);
  }
  ZEPICkeType_var GetDateType() const override { return Answer("ZEPIParmDictionary::GetDateType", Basic::Date); }

 private:
  using Basic = ZEPSandboxKnowledge::Basic;

  ~ZEPSandboxParmDictionary() override = default;

  // Every getter of this class ends here. BasicType returns a permanent object without counting
  // it, so Hold adds the one reference that the returned handle adopts. Without that step, each
  // handle's release would take away a reference nobody had added.
  ZEPICkeType_var Answer(char const* operation, Basic basic) const {
    ZEPSandboxType* type = ZEPSandboxKnowledge::BasicType(basic);
    ZEPSandboxCall call(operation, JournalLabel(this), std::string(), JournalLabel(type));
    ZEPSandboxKnowledge::Hold(type);
    return ZEPICkeType_var(type, ZEPAdoptReference());
  }
};

class ZEPSandboxTypeDictionary final : public ZEPITypeDictionary {
 public:
  HRESULT FindTypeByName(ZEPUnicodeString const& name, ZEPIType_var& oType) const override {
    std::string const key = name.ConvertToChar();
    ZEPSandboxCall call("ZEPITypeDictionary::FindTypeByName", JournalLabel(this), key);
    if (call.Refused()) return call.Result();
    // The out handle must arrive empty. Testing this before the lookup matters: FindType returns a
    // counted type, and leaving after it without adopting would lose that reference.
    if (key.empty() || oType.Get() != nullptr) return call.Finish(E_INVALIDARG);
    ZEPSandboxType* type = ZEPSandboxKnowledge::FindType(key);
    // An unknown name is not an error: S_FALSE counts as success under the usual HRESULT test, so
    // a caller must compare with S_OK or check the handle, which stays empty.
    if (type == nullptr) return call.Finish(S_FALSE);
    if (ZEPSandboxJournalOn()) call.SetDetail(JournalLabel(type));
    // FindType has already counted the type, so the handle adopts it with no Hold, unlike the
    // basic types in Answer.
    oType = ZEPIType_var(type, ZEPAdoptReference());
    return call.Finish(S_OK);
  }

 private:
  ~ZEPSandboxTypeDictionary() override = default;
};

// Permanent, like the basic types: a loaded module keeps a dictionary handle
// in a static until it is unloaded, and the ledger leaves them out.
ZEPIParmDictionary* ParmDictionary() {
  // The initializer runs once, on the first call, and other threads arriving meanwhile wait for
  // it. Since Describe runs inside it, no caller can get a dictionary that has not been described
  // yet.
  static ZEPIParmDictionary* dictionary = [] {
    ZEPSandboxParmDictionary* made = new ZEPSandboxParmDictionary();
    ZEPSandboxObjects::Describe(*made, "ParmDictionary", "ParmDictionary",
                                {ZEPSandboxFace{IID_ZEPIParmDictionary, made, static_cast<ZEPIParmDictionary*>(made)}},
                                false, true);
    return made;
  }();
  return dictionary;
}

// Made on first use in the same way as the parameter dictionary, so repeated calls give the same
// object.
ZEPITypeDictionary* TypeDictionary() {
  static ZEPITypeDictionary* dictionary = [] {
    ZEPSandboxTypeDictionary* made = new ZEPSandboxTypeDictionary();
    ZEPSandboxObjects::Describe(*made, "TypeDictionary", "TypeDictionary",
                                {ZEPSandboxFace{IID_ZEPITypeDictionary, made, static_cast<ZEPITypeDictionary*>(made)}},
                                false, true);
    return made;
  }();
  return dictionary;
}

}  // namespace

ZEPIParmDictionary_var ZEPCkeGlobalFunctions::GetParmDictionary() {
  ZEPSandboxCall call("ZEPCkeGlobalFunctions::GetParmDictionary", std::string());
  // Tested before the dictionary is fetched, so a switched-off service answers an empty handle and
  // does not create the object. The call entry is made either way.
  if (!parmDictionaryAvailable.load(std::memory_order_acquire)) return ZEPIParmDictionary_var();
  ZEPIParmDictionary* dictionary = ParmDictionary();
  if (ZEPSandboxJournalOn()) call.SetDetail(JournalLabel(dictionary));
  // The returned handle adopts this reference, so releasing the handle brings the count back to
  // where it was and the shared dictionary stays alive.
  ZEPSandboxKnowledge::Hold(dictionary);
  return ZEPIParmDictionary_var(dictionary, ZEPAdoptReference());
}

ZEPITypeDictionary_var ZEPGlobalFunctions::GetTypeDictionary() {
  ZEPSandboxCall call("ZEPGlobalFunctions::GetTypeDictionary", std::string());
  if (!typeDictionaryAvailable.load(std::memory_order_acquire)) return ZEPITypeDictionary_var();
  ZEPITypeDictionary* dictionary = TypeDictionary();
  if (ZEPSandboxJournalOn()) call.SetDetail(JournalLabel(dictionary));
  ZEPSandboxKnowledge::Hold(dictionary);
  return ZEPITypeDictionary_var(dictionary, ZEPAdoptReference());
}

// Follows the same steps as FindTypeByName, but searches the discipline table by attribute text
// and answers through the call's long-valued results. Empty text or a filled handle gives
// E_INVALIDARG, unrecorded text gives S_FALSE, and a match gives S_OK.
long ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue(ZEPUnicodeString const& text,
                                                                           ZEPIType_var& oType) {
  std::string const key = text.ConvertToChar();
  ZEPSandboxCall call("ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue", std::string(), key);
  if (call.Refused()) return call.WideResult();
  if (key.empty() || oType.Get() != nullptr) return call.FinishWide(E_INVALIDARG);
  ZEPSandboxType* type = ZEPSandboxKnowledge::FindDisciplineType(key);
  if (type == nullptr) return call.FinishWide(S_FALSE);
  if (ZEPSandboxJournalOn()) call.SetDetail(JournalLabel(type));
  // The type arrives counted from FindDisciplineType, so adopting it completes the transfer to the
  // caller.
  oType = ZEPIType_var(type, ZEPAdoptReference());
  return call.FinishWide(S_OK);
}

namespace ZEPSandboxKnowledge {

// The release store pairs with the acquire load in GetParmDictionary, so a thread that sees the
// new setting also sees what was written before it.
void SetParmDictionaryAvailable(bool available) {
  parmDictionaryAvailable.store(available, std::memory_order_release);
}

void SetTypeDictionaryAvailable(bool available) {
  typeDictionaryAvailable.store(available, std::memory_order_release);
}

}  // namespace ZEPSandboxKnowledge
