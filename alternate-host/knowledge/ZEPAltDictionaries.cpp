// The parameter dictionary, the type dictionary and the discipline-type
// retrieval: the knowledge layer's entries for modules.

#include "../object/ZEPAltObject.h"
#include "ZEPAltKnowledge.h"
#include "ZEPCkeGlobalFunctions.h"
#include "ZEPCkeTypeProtectedServices.h"
#include "ZEPGlobalFunctions.h"
#include "ZEPIParmDictionary.h"
#include "ZEPITypeDictionary.h"

namespace ZEPAlternateHostInternal {

namespace {

ZEPICkeType_var BasicHandle(char const* name) {
  TypeObject* type = BasicType(name);
  type->AddRef();
  return ZEPICkeType_var(type, ZEPAdoptReference());
}

// A counted handle on a type found under the lock.
ZEPIType_var Adopted(TypeObject* type) {
  return ZEPIType_var(static_cast<ZEPIType*>(type), ZEPAdoptReference());
}

class ParmDictionary : public ZEPIParmDictionary {
 public:
  ZEPICkeType_var GetRealType() const override { return BasicHandle("Real"); }
  ZEPICkeType_var GetIntegerType() const override { return BasicHandle("Integer"); }
  ZEPICkeType_var GetStringType() const override { return BasicHandle("String"); }
  ZEPICkeType_var GetBooleanType() const override { return BasicHandle("Boolean"); }
  ZEPICkeType_var GetStringFamilyType() const override { return BasicHandle("StringFamily"); }
  ZEPICkeType_var GetRealFamilyType() const override { return BasicHandle("RealFamily"); }
  ZEPICkeType_var GetDateType() const override { return BasicHandle("Date"); }
};

class TypeDictionary : public ZEPITypeDictionary {
 public:
  HRESULT FindTypeByName(ZEPUnicodeString const& name, ZEPIType_var& oType) const override {
    if (name.GetLengthInChar() == 0 || !!oType) return E_INVALIDARG;
    TypeObject* type = nullptr;
    {
      std::lock_guard<std::mutex> guard(HostLock());
      type = FindProductOrBasicType(name.ConvertToChar());
      if (type != nullptr) type->AddRef();
    }
    if (type == nullptr) return S_FALSE;
    oType = Adopted(type);
    return S_OK;
  }
};

template <class Interface>
void* DictionaryFaces(ZEPBaseUnknown* self, IID const& iid) {
  if (iid == ZEPInterfaceTraits<Interface>::Id()) return static_cast<Interface*>(self);
  if (iid == IID_ZEPBaseUnknown) return self;
  return nullptr;
}

// Made on first use and kept for good, on the host's own reference; left out
// of HeldReferences, since a module may hold them until it is unloaded.
template <class Made, class Interface>
ZEPVar<Interface> Dictionary(char const* isA) {
  static Made* const dictionary = [isA] {
    auto* made = new Made();
    ZEPBaseUnknownState state;
    state.faces = &DictionaryFaces<Interface>;
    state.isA = isA;
    state.counted = false;
    Adopt(made, std::move(state));
    return made;
  }();
  dictionary->AddRef();
  return ZEPVar<Interface>(static_cast<Interface*>(dictionary), ZEPAdoptReference());
}

}  // namespace

}  // namespace ZEPAlternateHostInternal

using namespace ZEPAlternateHostInternal;

ZEPIParmDictionary_var ZEPCkeGlobalFunctions::GetParmDictionary() {
  return Dictionary<ParmDictionary, ZEPIParmDictionary>("ZEPAltParmDictionary");
}

ZEPITypeDictionary_var ZEPGlobalFunctions::GetTypeDictionary() {
  return Dictionary<TypeDictionary, ZEPITypeDictionary>("ZEPAltTypeDictionary");
}

long ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue(ZEPUnicodeString const& text,
                                                                           ZEPIType_var& oType) {
  if (text.GetLengthInChar() == 0 || !!oType) return E_INVALIDARG;
  TypeObject* type = nullptr;
  {
    std::lock_guard<std::mutex> guard(HostLock());
    type = FindDisciplineTypeForText(text.ConvertToChar());
    if (type != nullptr) type->AddRef();
  }
  if (type == nullptr) return S_FALSE;
  oType = Adopted(type);
  return S_OK;
}
