#ifndef ZEPBaseUnknown_h
#define ZEPBaseUnknown_h

#include "ZEPHostExport.h"
#include "ZEPIID.h"
#include "ZEPResult.h"

#include <atomic>
#include <cstddef>

class ZEPMetaClass;
struct ZEPBaseUnknownState;
class ZEPBaseUnknown;

ZEP_DECLARE_INTERFACE_ID(ZEPBaseUnknown);

// The base of every host component and of every extension derived from the
// host's base classes.
//
// Counting: a new object starts with one reference, owned by whoever created
// it; Release of the last reference destroys it through the virtual
// destructor. A Release below zero is refused (answers 0 and is recorded by
// the host as a fault), it never destroys twice.
//
// Components: an extension attached to a component forwards QueryInterface to
// the component's implementation, which answers with the face of whichever of
// its objects provides the interface. GetImpl answers the implementation (the
// object itself when it belongs to no component); IsA answers the late type
// name on an implementation and the extension's class name on an extension.
//
// Derived classes override the destructor only; the host answers the rest.
class ZEP_HOST_API ZEPBaseUnknown {
 public:
  ZEPBaseUnknown();

  // Always writes *oObject: the face with one reference added on success,
  // null on every failure (E_NOINTERFACE when the object has no such face).
  // A null oObject gives E_INVALIDARG.
  virtual HRESULT QueryInterface(IID const& iid, void** oObject);
  // Both answer the count after the call.
  virtual unsigned long AddRef();
  virtual unsigned long Release();
  // The automation operations: the host offers no type information to
  // modules; they answer E_NOTIMPL and write null or zero out-values.
  virtual HRESULT GetTypeInfoCount(unsigned int* oCount);
  virtual HRESULT GetTypeInfo(unsigned int index, unsigned long locale, void** oTypeInfo);
  virtual HRESULT GetIDsOfNames(IID const& iid, char** names, unsigned int count, unsigned long locale, long* oIds);
  virtual HRESULT Invoke(long id, IID const& iid, unsigned long locale, unsigned short flags, void* params,
                         void* oResult, void* oExceptionInfo, unsigned int* oArgumentError);
  // As the identifier form, for the interface's name ("ZEPIValue").
  virtual HRESULT QueryInterface(char const* interfaceName, void** oObject);
  virtual ~ZEPBaseUnknown();
  // Null: the host keeps no meta objects for modules.
  virtual ZEPMetaClass const* GetMetaObject() const;
  // Never null; see the class comment.
  virtual char const* IsA() const;
  // Non-zero when IsA() equals typeName.
  virtual int IsAKindOf(char const* typeName) const;
  // Not counted: the caller must not release it.
  virtual ZEPBaseUnknown* GetImpl(int flag = 0) const;
  // Host-internal: components are assembled by the host; a module's call is
  // ignored.
  virtual void SetImpl(ZEPBaseUnknown* implementation);
  // Non-zero when the object's component has been destroyed.
  virtual int IsNull() const;
  // Non-zero when both are faces of the same implementation.
  virtual int IsEqual(ZEPBaseUnknown const* other) const;
  // Host-internal state machine; modules get E_NOTIMPL.
  virtual HRESULT ChangeComponentState(int fromState, int toState, int flags);

  static void* operator new(std::size_t size);
  static void operator delete(void* object);

  ZEPBaseUnknown(ZEPBaseUnknown const&) = delete;
  ZEPBaseUnknown& operator=(ZEPBaseUnknown const&) = delete;

 private:
  friend struct ZEPBaseUnknownAccess;

  std::atomic<long> _refCount;
  ZEPBaseUnknownState* _state;
};

#endif
