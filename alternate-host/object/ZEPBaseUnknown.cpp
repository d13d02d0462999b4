#include "ZEPBaseUnknown.h"

#include "ZEPAltComponent.h"
#include "ZEPAltObject.h"
#include "ZEPVar.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <typeinfo>

using ZEPAlternateHostInternal::ComponentOf;

ZEPBaseUnknown::ZEPBaseUnknown() : _refCount(1), _state(nullptr) {
  ZEPAlternateHostInternal::Register(this);
}

ZEPBaseUnknown::~ZEPBaseUnknown() {
  ZEPAlternateHostInternal::Forget(this);
  delete _state;
}

// The controls' variants break this one operation on purpose, each in its
// own way, so that the host contract suite can be seen to fail them.
HRESULT ZEPBaseUnknown::QueryInterface(IID const& iid, void** oObject) {
  if (oObject == nullptr) return E_INVALIDARG;
  ZEPBaseUnknown* holder = nullptr;
  void* face = ZEPAlternateHostInternal::FindFace(this, iid, holder);
  if (face == nullptr) {
#if defined(ZEP_ALTERNATE_HOST_POINTER_ON_FAILURE)
    ZEPBaseUnknown* implementation = GetImpl(0);
    implementation->AddRef();
    *oObject = implementation;
#else
    *oObject = nullptr;
#endif
    return E_NOINTERFACE;
  }
  holder->AddRef();
#if defined(ZEP_ALTERNATE_HOST_EXTRA_REFERENCE)
  holder->AddRef();
#endif
  *oObject = face;
  return S_OK;
}

unsigned long ZEPBaseUnknown::AddRef() {
  long const count = ++_refCount;
  if (count == 1) {
    if (ZEPPLMClientCoreEntityData* component = ComponentOf(this)) component->AddHold();
  }
  return static_cast<unsigned long>(count);
}

unsigned long ZEPBaseUnknown::Release() {
  long count = _refCount.load();
  do {
    if (count <= 0) {
      ZEPAlternateHostInternal::RecordFault("Release below zero");
      return 0;
    }
  } while (!_refCount.compare_exchange_weak(count, count - 1));
  if (count > 1) return static_cast<unsigned long>(count - 1);

  if (ZEPPLMClientCoreEntityData* component = ComponentOf(this)) {
    component->DropHold();
  } else {
    // Held while the destructor runs, so that a reference it takes and gives
    // back cannot destroy the object a second time.
    _refCount = 1;
    delete this;
  }
  return 0;
}

HRESULT ZEPBaseUnknown::GetTypeInfoCount(unsigned int* oCount) {
  if (oCount != nullptr) *oCount = 0;
  return E_NOTIMPL;
}

HRESULT ZEPBaseUnknown::GetTypeInfo(unsigned int, unsigned long, void** oTypeInfo) {
  if (oTypeInfo != nullptr) *oTypeInfo = nullptr;
  return E_NOTIMPL;
}

HRESULT ZEPBaseUnknown::GetIDsOfNames(IID const&, char**, unsigned int count, unsigned long, long* oIds) {
  if (oIds != nullptr) {
    for (unsigned int i = 0; i < count; ++i) oIds[i] = 0;
  }
  return E_NOTIMPL;
}

// The result and exception information are of no type the host declares, so
// only the argument position is written.
HRESULT ZEPBaseUnknown::Invoke(long, IID const&, unsigned long, unsigned short, void*, void*, void*,
                               unsigned int* oArgumentError) {
  if (oArgumentError != nullptr) *oArgumentError = 0;
  return E_NOTIMPL;
}

HRESULT ZEPBaseUnknown::QueryInterface(char const* interfaceName, void** oObject) {
  static IID const none = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};
  IID const* iid = interfaceName == nullptr ? nullptr : ZEPAlternateHostInternal::FindInterfaceId(interfaceName);
  return ZEPBaseUnknown::QueryInterface(iid == nullptr ? none : *iid, oObject);
}

ZEPMetaClass const* ZEPBaseUnknown::GetMetaObject() const {
  return nullptr;
}

char const* ZEPBaseUnknown::IsA() const {
  if (_state != nullptr) {
    if (!_state->isA.empty()) return _state->isA.c_str();
    if (_state->component != nullptr) return _state->component->lateType->name.c_str();
  }
  // A module's object in no component: its class's name, as the type
  // information spells a class at namespace scope (a length, then the name).
  char const* name = typeid(*this).name();
  while (*name >= '0' && *name <= '9') ++name;
  return name;
}

int ZEPBaseUnknown::IsAKindOf(char const* typeName) const {
  return typeName != nullptr && std::strcmp(IsA(), typeName) == 0;
}

ZEPBaseUnknown* ZEPBaseUnknown::GetImpl(int) const {
  ZEPPLMClientCoreEntityData const* component = ComponentOf(this);
  return component != nullptr ? component->implementation : const_cast<ZEPBaseUnknown*>(this);
}

void ZEPBaseUnknown::SetImpl(ZEPBaseUnknown*) {}

int ZEPBaseUnknown::IsNull() const {
  ZEPPLMClientCoreEntityData const* component = ComponentOf(this);
  return component != nullptr && !component->kept;
}

int ZEPBaseUnknown::IsEqual(ZEPBaseUnknown const* other) const {
  return other != nullptr && other->GetImpl(0) == GetImpl(0);
}

HRESULT ZEPBaseUnknown::ChangeComponentState(int, int, int) {
  return E_NOTIMPL;
}

void* ZEPBaseUnknown::operator new(std::size_t size) {
  return ::operator new(size);
}

void ZEPBaseUnknown::operator delete(void* object) {
  ::operator delete(object);
}

int ZEPDesignateSameObject(ZEPBaseUnknown const* left, ZEPBaseUnknown const* right) {
  if (left == nullptr || right == nullptr) return left == right;
  return left->GetImpl(0) == right->GetImpl(0);
}

void ZEPRaiseNullHandleError(char const* interfaceName) {
  std::fprintf(stderr, "ZEPAlternateHost: an empty %s handle was dereferenced\n",
               interfaceName != nullptr ? interfaceName : "interface");
  std::abort();
}
