#ifndef ZEPValueType_internal_h
#define ZEPValueType_internal_h

// The knowledge-type tests that the model-attributes dispatch shares between
// single values and lists. Private to the library: inline, in their own
// namespace, and hidden like every symbol the library does not export.

#include "ZEPICkeParm.h"
#include "ZEPICkeType.h"
#include "ZEPIParmDictionary.h"
#include "ZEPIType.h"
#include "ZEPResult.h"
#include "ZEPVar.h"

namespace ZEPKnowledgeDispatch {

// The kinds of value the dispatch handles. Their order here is the order in
// which their tests are made: the first kind whose test holds decides.
enum class ZEPValueKind { Integer, Real, String, Boolean, Date, StringFamily, None };

// Asks `object` for its Interface face into `oFace`, empty on entry, and
// answers the query's code: unlike a handle built from the object, it tells
// a query that ran out of memory from a face that is not there. What a
// failed query handed out anyway is given back.
template <class Interface>
[[gnu::always_inline]] inline HRESULT QueryFace(ZEPBaseUnknown* object, ZEPVar<Interface>& oFace) {
  void* face = nullptr;
  HRESULT const hr = object->QueryInterface(ZEPInterfaceTraits<Interface>::Id(), &face);
  oFace = ZEPVar<Interface>(static_cast<Interface*>(face), ZEPAdoptReference());
  if (FAILED(hr)) oFace.Reset();
  return hr;
}

// The knowledge type of a value, through its knowledge-parameter face.
// E_INVALIDARG for an empty value, a type handle that is not empty on entry
// (left as it was), a value without the face or a parameter without a type;
// E_FAIL when the parameter's type has no ZEPIType face; E_OUTOFMEMORY when
// either face's query answers so (the face may be there).
[[gnu::always_inline]] inline HRESULT GetValueType(ZEPBaseUnknown_var const& value, ZEPIType_var& oType) {
  if (!value) return E_INVALIDARG;
  if (!!oType) return E_INVALIDARG;
  ZEPICkeParm_var parm;
  HRESULT hr = QueryFace(value.Get(), parm);
  if (hr == E_OUTOFMEMORY) return hr;
  if (!parm) return E_INVALIDARG;
  ZEPICkeType_var parmType = parm->GetParmType();
  if (!parmType) return E_INVALIDARG;
  hr = QueryFace(parmType.Get(), oType);
  if (hr == E_OUTOFMEMORY) return hr;
  if (!oType) return E_FAIL;
  return S_OK;
}

// `type` descends from the dictionary's `family`; the value's type is the one
// asked.
[[gnu::always_inline]] inline bool IsKindOf(ZEPIType_var const& type, ZEPICkeType_var const& family) {
  ZEPIType_var familyType(family);
  return type->IsKindOfType(familyType) != 0;
}

// The test of one kind alone, as a list's later items must pass it. Each
// dictionary type is released as soon as its test is over. `type` must not be
// empty.
[[gnu::always_inline]] inline bool HoldsKind(ZEPIParmDictionary const& dictionary, ZEPIType_var const& type,
                                             ZEPValueKind kind) {
  switch (kind) {
    case ZEPValueKind::Integer:
      return type == dictionary.GetIntegerType();
    case ZEPValueKind::Real:
      if (type == dictionary.GetRealType()) return true;
      return IsKindOf(type, dictionary.GetRealFamilyType());
    case ZEPValueKind::String:
      return type == dictionary.GetStringType();
    case ZEPValueKind::Boolean:
      return type == dictionary.GetBooleanType();
    case ZEPValueKind::Date:
      return type == dictionary.GetDateType();
    case ZEPValueKind::StringFamily:
      return IsKindOf(type, dictionary.GetStringFamilyType());
    case ZEPValueKind::None:
      break;
  }
  return false;
}

// The first kind whose test holds, testing no further; None when no test
// holds. `type` must not be empty. Each test is made with its kind known, so
// that it compiles to the test alone.
[[gnu::always_inline]] inline ZEPValueKind FindValueKind(ZEPIParmDictionary const& dictionary,
                                                         ZEPIType_var const& type) {
  using Kind = ZEPValueKind;
  if (HoldsKind(dictionary, type, Kind::Integer)) return Kind::Integer;
  if (HoldsKind(dictionary, type, Kind::Real)) return Kind::Real;
  if (HoldsKind(dictionary, type, Kind::String)) return Kind::String;
  if (HoldsKind(dictionary, type, Kind::Boolean)) return Kind::Boolean;
  if (HoldsKind(dictionary, type, Kind::Date)) return Kind::Date;
  if (HoldsKind(dictionary, type, Kind::StringFamily)) return Kind::StringFamily;
  return ZEPValueKind::None;
}

}  // namespace ZEPKnowledgeDispatch

#endif
