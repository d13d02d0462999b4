#include "ZEPExtensionCatalog.h"

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPPrdInstanceExtensionAdapter.h"
#include "ZEPPrdPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"

namespace ZEPCli {

namespace {

// A library class: how the loader builds one, how big it is, and which
// host interfaces its objects (and those of classes derived from it)
// answer for. The casts use only the class layout from its header, so
// nothing of the library is linked.
struct LibraryClass {
  Family family;
  // The Itanium mangled name of the default constructor. The number in it is the length of the
  // class name, such as 30 for ZEPPrdInstanceExtensionAdapter, so renaming a class changes both.
  char const* constructorSymbol;
  // Taken from the header at compile time. It must agree with the loaded library, whose
  // constructor fills memory of this size.
  std::size_t size;
  std::vector<ZEPSandbox::ExtensionInterface> interfaces;
};

template <class Extension, class Interface>
ZEPSandbox::ExtensionInterface Face() {
  // Stores the address of the interface id, not a copy, so Id() must return a reference to
  // something that lasts.
  return ZEPSandbox::ExtensionInterface{&ZEPInterfaceTraits<Interface>::Id(),
                                        &ZEPSandbox::CastExtensionTo<Extension, Interface>};
}

std::vector<std::pair<std::string, LibraryClass>> const& LibraryClasses() {
  // The keys must equal the names FamilyClass gives. The properties class lists no interfaces;
  // RunPropertiesCall casts the extension straight to the class.
  static std::vector<std::pair<std::string, LibraryClass>> const classes = {
      {"ZEPEPsiModelAttributesPsiAdaptor2",
       {Family::ModelAttributes,
        "_ZN33ZEPEPsiModelAttributesPsiAdaptor2C1Ev",
        sizeof(ZEPEPsiModelAttributesPsiAdaptor2),
        {Face<ZEPEPsiModelAttributesPsiAdaptor2, ZEPIPsiModelAttributes>()}}},
      {"ZEPPrdPsiPLMPropertiesForApplicationAdaptor",
       {Family::Properties,
        "_ZN43ZEPPrdPsiPLMPropertiesForApplicationAdaptorC1Ev",
        sizeof(ZEPPrdPsiPLMPropertiesForApplicationAdaptor),
        {}}},
      {"ZEPPrdInstanceExtensionAdapter",
       {Family::InstanceExtension,
        "_ZN30ZEPPrdInstanceExtensionAdapterC1Ev",
        sizeof(ZEPPrdInstanceExtensionAdapter),
        {Face<ZEPPrdInstanceExtensionAdapter, ZEPKweInstanceExtensionAdapter>()}}},
      {"ZEPPrdPLMClientCoreInformSEOnActionAdaptor",
       {Family::Actions,
        "_ZN42ZEPPrdPLMClientCoreInformSEOnActionAdaptorC1Ev",
        sizeof(ZEPPrdPLMClientCoreInformSEOnActionAdaptor),
        {Face<ZEPPrdPLMClientCoreInformSEOnActionAdaptor, ZEPPLMClientCoreInformSEOnActionAdaptor>()}}},
  };
  return classes;
}

// A base written with a leading "::" is the same class.
LibraryClass const* FindLibraryClass(std::string name) {
  // Looks at the start of the name alone: "::X" becomes "X", while "A::X" stays whole and is not
  // found.
  if (name.rfind("::", 0) == 0) name.erase(0, 2);
  for (auto const& [known, libraryClass] : LibraryClasses()) {
    if (known == name) return &libraryClass;
  }
  return nullptr;
}

}  // namespace

// Files the calls made since the last visit under the step that was current until now, and then
// switches to the new one. With two calls taken and five present, entries 2 to 4 go to the old
// step. The last step's calls are filed only by a further call after it.
void ExtensionRecords::SetStep(std::size_t step) {
  std::vector<ZEPSandbox::ExtensionCall> calls = ZEPSandbox::ExtensionCalls();
  if (calls.size() < _taken) _taken = 0;  // emptied since
  for (std::size_t index = _taken; index < calls.size(); ++index) {
    _records.push_back(
        ExtensionRecord{_step, _labels.Translate(calls[index].extension), _labels.Translate(calls[index].call)});
  }
  _taken = calls.size();
  // Set after the loop, which still needs the old number.
  _step = step;
}

bool IsLibraryClass(std::string const& name) {
  return FindLibraryClass(name) != nullptr;
}

std::string LibraryClassNames() {
  std::string names;
  for (auto const& [name, libraryClass] : LibraryClasses()) names += (names.empty() ? "" : ", ") + name;
  return names;
}

ExtensionCatalog::ExtensionCatalog(LoadedModule const& library, ExtensionModules const& modules)
    : _library(library), _modules(modules) {}

std::string ExtensionCatalog::LibraryModule() const {
  return "the adaptor library " + _library.Path();
}

std::optional<ExtensionMaker> ExtensionCatalog::Maker(ExtensionUse const& use, std::string& error) const {
  if (LibraryClass const* libraryClass = FindLibraryClass(use.className)) {
    void (*construct)(void*) = _library.Function<void(void*)>(libraryClass->constructorSymbol);
    if (construct == nullptr) {
      error = "the adaptor library exports no constructor of " + use.className;
      return std::nullopt;
    }
    std::size_t size = libraryClass->size;
    // Memory from the host's allocator, as the loader gives it, so that the
    // last Release frees it through ZEPBaseUnknown's operator delete.
    auto create = [construct, size]() -> ZEPBaseUnknown* {
      void* memory = ZEPBaseUnknown::operator new(size);
      construct(memory);
      return static_cast<ZEPBaseUnknown*>(memory);
    };
    return ExtensionMaker{ZEPSandbox::ExtensionSpec{use.name, create, libraryClass->interfaces}, libraryClass->family,
                          ExtensionOrigin{std::string(), use.className, LibraryModule()}};
  }

  std::optional<ZEPSandbox::ExtensionClass> registered = ZEPSandbox::FindExtensionClass(use.className);
  LibraryClass const* baseClass = registered ? FindLibraryClass(registered->base) : nullptr;
  if (baseClass == nullptr) {
    std::string names;
    for (ZEPSandbox::ExtensionClass const& known : ZEPSandbox::ExtensionClasses())
      names += (names.empty() ? "" : ", ") + std::string(known.name);
    error = "unknown extension class \"" + use.className + "\" (the library's: " + LibraryClassNames() +
            "; the registered: " + names + ")";
    return std::nullopt;
  }
  ZEPSandbox::ExtensionSettings settings;
  settings.refusal = use.refusal;
  auto create = [make = registered->create, settings]() -> ZEPBaseUnknown* { return make(settings); };
  ZEPSandbox::ExtensionSpec recipe{use.name, create, baseClass->interfaces};
  // The sandbox checks what the registration makes against the base it
  // names, written as the library names its classes.
  recipe.base = registered->base;
  if (recipe.base.rfind("::", 0) == 0) recipe.base.erase(0, 2);
  return ExtensionMaker{std::move(recipe), baseClass->family,
                        ExtensionOrigin{std::string(), use.className, _modules.ModuleOf(use.className)}};
}

}  // namespace ZEPCli
