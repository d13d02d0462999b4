#ifndef ZEPVar_h
#define ZEPVar_h

#include "ZEPBaseUnknown.h"

#include <cstddef>
#include <type_traits>

// The host's error for a dereferenced empty handle: it reports the fault
// and ends the process. Every handle must be tested before use.
[[noreturn]] ZEP_HOST_API void ZEPRaiseNullHandleError(char const* interfaceName);

// Non-zero when both pointers are null or both are faces of one object.
ZEP_HOST_API int ZEPDesignateSameObject(ZEPBaseUnknown const* left, ZEPBaseUnknown const* right);

// Marks a pointer whose reference the handle takes over instead of adding
// one of its own.
struct ZEPAdoptReference {};

// A counted handle on one interface of an object.
//
// Built from an object (a raw pointer or another handle) it asks the object
// for its Interface face with QueryInterface, and is empty when there is
// none (when the query fails, whatever it handed out is released); built
// from null it is empty. A copy of a handle of the same type adds
// one reference. It releases its reference when it goes.
template <class Interface>
class ZEPVar {
 public:
  ZEPVar() noexcept : _face(nullptr) {}
  ZEPVar(std::nullptr_t) noexcept : _face(nullptr) {}
  ZEPVar(ZEPBaseUnknown const* object) : _face(Acquire(object)) {}
  ZEPVar(Interface* counted, ZEPAdoptReference) noexcept : _face(counted) {}
  ZEPVar(ZEPVar const& other) : _face(other._face) {
    if (_face != nullptr) _face->AddRef();
  }
  ZEPVar(ZEPVar&& other) noexcept : _face(other._face) { other._face = nullptr; }
  template <class Other, class = std::enable_if_t<!std::is_same<Other, Interface>::value>>
  ZEPVar(ZEPVar<Other> const& other) : _face(Acquire(other.Get())) {}
  ~ZEPVar() { Reset(); }

  ZEPVar& operator=(ZEPVar const& other) {
    ZEPVar copy(other);
    Swap(copy);
    return *this;
  }
  ZEPVar& operator=(ZEPVar&& other) noexcept {
    ZEPVar moved(static_cast<ZEPVar&&>(other));
    Swap(moved);
    return *this;
  }
  ZEPVar& operator=(std::nullptr_t) {
    Reset();
    return *this;
  }

  Interface* operator->() const {
    if (_face == nullptr) ZEPRaiseNullHandleError(ZEPInterfaceTraits<Interface>::Name());
    return _face;
  }
  Interface& operator*() const { return *operator->(); }
  // Not counted.
  Interface* Get() const noexcept { return _face; }
  operator Interface*() const noexcept { return _face; }
  bool operator!() const noexcept { return _face == nullptr; }

  // Gives up the reference and leaves the handle empty.
  void Reset() {
    Interface* face = _face;
    _face = nullptr;
    if (face != nullptr) face->Release();
  }
  // Hands the reference over to the caller and leaves the handle empty.
  Interface* Detach() noexcept {
    Interface* face = _face;
    _face = nullptr;
    return face;
  }
  void Swap(ZEPVar& other) noexcept {
    Interface* face = _face;
    _face = other._face;
    other._face = face;
  }

 private:
  static Interface* Acquire(ZEPBaseUnknown const* object) {
    if (object == nullptr) return nullptr;
    ZEPBaseUnknown* mutableObject = const_cast<ZEPBaseUnknown*>(object);
    if constexpr (std::is_same<Interface, ZEPBaseUnknown>::value) {
      mutableObject->AddRef();
      return mutableObject;
    } else {
      void* face = nullptr;
      HRESULT const hr = mutableObject->QueryInterface(ZEPInterfaceTraits<Interface>::Id(), &face);
      if (SUCCEEDED(hr)) return static_cast<Interface*>(face);
      // A host must answer a failed query with null; what one handed out
      // anyway is given back here, once, so that the handle is empty and
      // holds nothing.
      if (face != nullptr) static_cast<Interface*>(face)->Release();
      return nullptr;
    }
  }

  Interface* _face;
};

template <class Left, class Right>
bool operator==(ZEPVar<Left> const& left, ZEPVar<Right> const& right) {
  return ZEPDesignateSameObject(left.Get(), right.Get()) != 0;
}
template <class Left, class Right>
bool operator!=(ZEPVar<Left> const& left, ZEPVar<Right> const& right) {
  return !(left == right);
}
template <class Interface>
bool operator==(ZEPVar<Interface> const& handle, std::nullptr_t) {
  return handle.Get() == nullptr;
}
template <class Interface>
bool operator!=(ZEPVar<Interface> const& handle, std::nullptr_t) {
  return handle.Get() != nullptr;
}

typedef ZEPVar<ZEPBaseUnknown> ZEPBaseUnknown_var;

#endif
