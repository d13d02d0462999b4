// The knowledge layer's static services: the parameter dictionary, the type
// dictionary and the discipline-type retrieval.

#include "ZEPSandboxKnowledge.h"
#include "ZEPSandboxObjects.h"

#include "ZEPBaseUnknownAccess.h"
#include "ZEPCkeGlobalFunctions.h"
#include "ZEPCkeTypeProtectedServices.h"
#include "ZEPGlobalFunctions.h"
#include "ZEPSandboxCall.h"

#include <atomic>
#include <new>

namespace {

// While false, GetParmDictionary answers an empty handle. The dictionary object itself is not
// touched, so handles handed out before the switch keep working, and ZEPSandboxResetKnowledge sets
// both flags back to true.
std::atomic<bool> parmDictionaryAvailable{true};
std::atomic<bool> typeDictionaryAvailable{true};

// Empty for a null object or with the journal off, so the label is looked up only when it will be
// written down.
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

  // The basic type is permanent and comes back uncounted, so Hold adds the one reference that the
  // returned handle adopts and later releases. Without it, each released handle would eat into the
  // reference the type table lives on. Hold comes after the labels are built, so running out of
  // memory there leaves no extra reference behind.
  ZEPICkeType_var Answer(char const* operation, Basic basic) const {
    return ZEPSandboxAtomically([&] {
      ZEPSandboxType* type = ZEPSandboxKnowledge::BasicType(basic);
      ZEPSandboxCall call(operation, JournalLabel(this), std::string(), JournalLabel(type));
      ZEPSandboxKnowledge::Hold(type);
      return ZEPICkeType_var(type, ZEPAdoptReference());
    });
  }
};

class ZEPSandboxTypeDictionary final : public ZEPITypeDictionary {
 public:
  // An unknown name is no failure: it answers S_FALSE and leaves oType empty, so a caller that
  // tests only for failure codes must still look at the handle. "Length" answers S_OK with the
  // predefined type.
  HRESULT FindTypeByName(ZEPUnicodeString const& name, ZEPIType_var& oType) const override {
    return ZEPSandboxAnswer([&] {
      std::string const key = name.ConvertToChar();
      ZEPSandboxCall call("ZEPITypeDictionary::FindTypeByName", JournalLabel(this), key);
      if (call.Refused()) return call.Result();
      // A handle that already holds a type is refused, not overwritten, so callers must pass an
      // empty one.
      if (key.empty() || oType.Get() != nullptr) return call.Finish(E_INVALIDARG);
      // FindType answers a counted type. Taken gives that reference back if building the journal
      // detail below throws.
      ZEPSandboxKnowledge::Taken<ZEPSandboxType> type(ZEPSandboxKnowledge::FindType(key));
      if (type.Get() == nullptr) return call.Finish(S_FALSE);
      if (ZEPSandboxJournalOn()) call.SetDetail(JournalLabel(type.Get()));
      // HandOut empties the guard, so the single reference moves into oType and is neither dropped
      // nor counted twice.
      oType = ZEPIType_var(type.HandOut(), ZEPAdoptReference());
      return call.Finish(S_OK);
    });
  }

 private:
  ~ZEPSandboxTypeDictionary() override = default;
};

// Permanent, like the basic types: a loaded module keeps a dictionary handle
// in a static until it is unloaded, and the ledger leaves them out.
// A first making out of memory destroys what it made, and the next call
// makes the dictionary again.
template <class Interface, class Dictionary>
Interface* MakeDictionary(char const* name, IID const& iid) {
  Dictionary* made = new Dictionary();
  try {
    ZEPSandboxObjects::Describe(*made, name, name, {ZEPSandboxFace{iid, made, static_cast<Interface*>(made)}}, false,
                                true);
  } catch (std::bad_alloc const&) {
    // The destructor is private, so the object goes away by releasing the reference it was made
    // with, not by delete.
    ZEPBaseUnknownAccess::ReleaseReference(made);
    throw;
  }
  return made;
}

ZEPIParmDictionary* ParmDictionary() {
  // Initialisation of a function static lets one thread make the dictionary while others wait. If
  // it throws, the static stays unmade, which is what allows the next call to try again.
  static ZEPIParmDictionary* dictionary =
      MakeDictionary<ZEPIParmDictionary, ZEPSandboxParmDictionary>("ParmDictionary", IID_ZEPIParmDictionary);
  return dictionary;
}

ZEPITypeDictionary* TypeDictionary() {
  static ZEPITypeDictionary* dictionary =
      MakeDictionary<ZEPITypeDictionary, ZEPSandboxTypeDictionary>("TypeDictionary", IID_ZEPITypeDictionary);
  return dictionary;
}

}  // namespace

ZEPIParmDictionary_var ZEPCkeGlobalFunctions::GetParmDictionary() {
  return ZEPSandboxAtomically([&] {
    ZEPSandboxCall call("ZEPCkeGlobalFunctions::GetParmDictionary", std::string());
    // Tested before ParmDictionary(), so an unavailable dictionary is not made just by asking for
    // it.
    if (!parmDictionaryAvailable.load(std::memory_order_acquire)) return ZEPIParmDictionary_var();
    ZEPIParmDictionary* dictionary = ParmDictionary();
    if (ZEPSandboxJournalOn()) call.SetDetail(JournalLabel(dictionary));
    // The static keeps its own reference for good; this one belongs to the handle.
    ZEPSandboxKnowledge::Hold(dictionary);
    return ZEPIParmDictionary_var(dictionary, ZEPAdoptReference());
  });
}

ZEPITypeDictionary_var ZEPGlobalFunctions::GetTypeDictionary() {
  return ZEPSandboxAtomically([&] {
    ZEPSandboxCall call("ZEPGlobalFunctions::GetTypeDictionary", std::string());
    if (!typeDictionaryAvailable.load(std::memory_order_acquire)) return ZEPITypeDictionary_var();
    ZEPITypeDictionary* dictionary = TypeDictionary();
    if (ZEPSandboxJournalOn()) call.SetDetail(JournalLabel(dictionary));
    ZEPSandboxKnowledge::Hold(dictionary);
    return ZEPITypeDictionary_var(dictionary, ZEPAdoptReference());
  });
}

// Follows FindTypeByName, but looks the text up in the discipline table and answers through the
// wide result forms. After DefineDisciplineType("M", "Feature"), the text "M" answers S_OK with
// the type Feature, while "Feature" answers S_FALSE unless it was recorded as a text too.
long ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue(ZEPUnicodeString const& text,
                                                                           ZEPIType_var& oType) {
  return ZEPSandboxAnswerWide([&] {
    std::string const key = text.ConvertToChar();
    ZEPSandboxCall call("ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue", std::string(), key);
    if (call.Refused()) return call.WideResult();
    if (key.empty() || oType.Get() != nullptr) return call.FinishWide(E_INVALIDARG);
    ZEPSandboxKnowledge::Taken<ZEPSandboxType> type(ZEPSandboxKnowledge::FindDisciplineType(key));
    if (type.Get() == nullptr) return call.FinishWide(S_FALSE);
    if (ZEPSandboxJournalOn()) call.SetDetail(JournalLabel(type.Get()));
    oType = ZEPIType_var(type.HandOut(), ZEPAdoptReference());
    return call.FinishWide(S_OK);
  });
}

namespace ZEPSandboxKnowledge {

// The release store pairs with the acquire load in GetParmDictionary, so a thread that sees the
// new flag also sees what was written before it.
void SetParmDictionaryAvailable(bool available) {
  parmDictionaryAvailable.store(available, std::memory_order_release);
}

void SetTypeDictionaryAvailable(bool available) {
  typeDictionaryAvailable.store(available, std::memory_order_release);
}

}  // namespace ZEPSandboxKnowledge
