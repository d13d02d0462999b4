#ifndef ZEPLoadedLibrary_h
#define ZEPLoadedLibrary_h

// The adaptor library loaded the way the host's loader loads a module, for a
// test program that does not link it: load and unload, the library's
// exported symbols by their mangled names, and objects of its exported
// classes made by the library's own constructors.

#include "ZEPBaseUnknown.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"

#include <cstddef>
#include <cstring>
#include <string>
#include <utility>

// Exported names of the library, as the loader sees them.
namespace ZEPLoaderSymbols {

constexpr char const kMarker[] = "TARVEK_MOZ2_INTERNAL_ZEPPrdPccAdaptors";
// ZEPPsiPrdModelerKeyRegistration::PrdModelerKey, a ZEPUnicodeString.
constexpr char const kPrdModelerKey[] = "_ZN31ZEPPsiPrdModelerKeyRegistration13PrdModelerKeyE";
// ZEPPsiPCCServices::GetBaseEntity(ZEPBaseUnknown_var const&, ZEPIPLMClientCoreEntity*&).
constexpr char const kGetBaseEntity[] =
    "_ZN17ZEPPsiPCCServices13GetBaseEntityERK6ZEPVarI14ZEPBaseUnknownERP23ZEPIPLMClientCoreEntity";

// The complete-object constructors of the exported adaptor classes.
constexpr char const kModelAttributesAdaptorConstructor[] = "_ZN33ZEPEPsiModelAttributesPsiAdaptor2C1Ev";
constexpr char const kPropertiesAdaptorConstructor[] = "_ZN43ZEPPrdPsiPLMPropertiesForApplicationAdaptorC1Ev";
constexpr char const kInstanceExtensionAdapterConstructor[] = "_ZN30ZEPPrdInstanceExtensionAdapterC1Ev";
constexpr char const kActionAdaptorConstructor[] = "_ZN42ZEPPrdPLMClientCoreInformSEOnActionAdaptorC1Ev";

}  // namespace ZEPLoaderSymbols

class ZEPLoadedLibrary {
 public:
  explicit ZEPLoadedLibrary(std::string path = ZEP_ADAPTORS_LIBRARY);
  // Unloads the library if this object still holds it.
  ~ZEPLoadedLibrary();

  ZEPLoadedLibrary(ZEPLoadedLibrary const&) = delete;
  ZEPLoadedLibrary& operator=(ZEPLoadedLibrary const&) = delete;

  // dlopen with RTLD_NOW | RTLD_LOCAL: the library's load-time objects are
  // made before it returns. False, with Error(), when dlopen fails or this
  // object holds the library already.
  bool Load();
  // dlclose: the library's exit list runs before it returns, if this was the
  // last handle. False, with Error(), when not loaded or dlclose fails.
  // Every object whose code lives in the library (an extension made by
  // Create or MakeExtension) must be gone first.
  bool Unload();
  bool IsLoaded() const { return _handle != nullptr; }
  std::string const& Error() const { return _error; }
  std::string const& Path() const { return _path; }

  // Whether the library is in the process at all, under any handle
  // (dlopen with RTLD_NOLOAD); the probe gives its handle back at once.
  bool IsInProcess() const;

  // The address of an exported symbol; null when this object does not hold
  // the library or the library has no such symbol.
  void* Symbol(char const* name) const;

  template <class Data>
  Data* DataSymbol(char const* name) const {
    return static_cast<Data*>(Symbol(name));
  }

  // An exported function or static operation as a function pointer of the
  // given signature, e.g. FunctionSymbol<int()>(ZEPLoaderSymbols::kMarker).
  template <class Signature>
  Signature* FunctionSymbol(char const* name) const {
    void* address = Symbol(name);
    Signature* function = nullptr;
    static_assert(sizeof(function) == sizeof(address), "function and data pointers differ in size");
    std::memcpy(&function, &address, sizeof(function));
    return function;
  }

  // A new object of an exported class, built by the library's complete-object
  // constructor `constructorSymbol` on memory from ZEPBaseUnknown::operator
  // new: it holds one reference, and its last Release destroys it through the
  // library's destructor. `Class` is the class of the declaration the
  // library was built with (its size and bases are read from it). Null, with
  // nothing allocated, when the library has no such constructor.
  template <class Class>
  Class* Create(char const* constructorSymbol) const {
    return Construct<Class>(FunctionSymbol<void(void*)>(constructorSymbol));
  }

  // As ZEPSandbox::MakeExtension, but made by the library's constructor: an
  // extension of the component answering for each of `Interfaces`. When the
  // library has no such constructor the component gets a null extension.
  template <class Extension, class... Interfaces>
  ZEPSandbox::ExtensionSpec MakeExtension(std::string name, char const* constructorSymbol) const {
    void (*construct)(void*) = FunctionSymbol<void(void*)>(constructorSymbol);
    return ZEPSandbox::ExtensionSpec{
        std::move(name),
        [construct]() -> ZEPBaseUnknown* { return Construct<Extension>(construct); },
        {ZEPSandbox::ExtensionInterface{&ZEPInterfaceTraits<Interfaces>::Id(),
                                        &ZEPSandbox::CastExtensionTo<Extension, Interfaces>}...}};
  }

 private:
  template <class Class>
  static Class* Construct(void (*construct)(void*)) {
    if (construct == nullptr) return nullptr;
    void* memory = ZEPBaseUnknown::operator new(sizeof(Class));
    construct(memory);
    return static_cast<Class*>(memory);
  }

  std::string _path;
  void* _handle;
  std::string _error;
};

// The loader suite's fixture: the sandbox fixture plus a library that is
// not loaded yet. The sandbox is reset before the library is unloaded, so
// that components holding the library's extensions are gone first.
class ZEPLoaderTest : public ZEPSandboxTest {
 protected:
  ~ZEPLoaderTest() override;

  ZEPLoadedLibrary library;
};

#endif
