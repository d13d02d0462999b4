#include "ZEPExtensionCatalog.h"

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPPrdInstanceExtensionAdapter.h"
#include "ZEPPrdPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPSandboxExtensions.h"

namespace ZEPCli {

namespace {

// A library class: how the loader builds one, how big it is, and which
// host interfaces its objects (and those of classes derived from it)
// answer for. The casts use only the class layout from its header, so
// nothing of the library is linked.
struct LibraryClass {
  Family family;
  char const* constructorSymbol;
  std::size_t size;
  std::vector<ZEPSandbox::ExtensionInterface> interfaces;
};

template <class Extension, class Interface>
ZEPSandbox::ExtensionInterface Face() {
  return ZEPSandbox::ExtensionInterface{&ZEPInterfaceTraits<Interface>::Id(),
                                        &ZEPSandbox::CastExtensionTo<Extension, Interface>};
}

LibraryClass const* FindLibraryClass(std::string const& name) {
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
  for (auto const& [known, libraryClass] : classes) {
    if (known == name) return &libraryClass;
  }
  return nullptr;
}

}  // namespace

void ExtensionRecords::Record(void* context, ZEPBaseUnknown const* extension, char const* call) {
  auto* records = static_cast<ExtensionRecords*>(context);
  records->_records.push_back(ExtensionRecord{records->_step,
                                              records->_labels.Translate(ZEPSandbox::LabelOf(extension)),
                                              records->_labels.Translate(call != nullptr ? call : "")});
}

ExtensionCatalog::ExtensionCatalog(LoadedModule const& library, LoadedModule const& extensions,
                                   ExtensionRecords& records)
    : _library(library), _extensions(extensions), _records(records) {}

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
    return ExtensionMaker{ZEPSandbox::ExtensionSpec{use.name, create, libraryClass->interfaces}, libraryClass->family};
  }

  auto base = _extensions.Function<char const*(char const*)>(kZEPSandboxExtensionBaseSymbol);
  auto factory = _extensions.Function<ZEPBaseUnknown*(char const*, HRESULT, ZEPSandboxExtensionRecorder, void*)>(
      kZEPSandboxCreateExtensionSymbol);
  char const* baseName = base != nullptr && factory != nullptr ? base(use.className.c_str()) : nullptr;
  LibraryClass const* baseClass = baseName != nullptr ? FindLibraryClass(baseName) : nullptr;
  if (baseClass == nullptr) {
    error = "unknown extension class \"" + use.className +
            "\" (the library's: ZEPEPsiModelAttributesPsiAdaptor2, ZEPPrdPsiPLMPropertiesForApplicationAdaptor, "
            "ZEPPrdInstanceExtensionAdapter, ZEPPrdPLMClientCoreInformSEOnActionAdaptor; the sandbox's: "
            "RecordingModelAttributes, RefusingModelAttributes, RecordingProperties, RefusingActions)";
    return std::nullopt;
  }
  std::string className = use.className;
  HRESULT refusal = use.refusal;
  ExtensionRecords* records = &_records;
  auto create = [factory, className, refusal, records]() -> ZEPBaseUnknown* {
    return factory(className.c_str(), refusal, &ExtensionRecords::Record, records);
  };
  return ExtensionMaker{ZEPSandbox::ExtensionSpec{use.name, create, baseClass->interfaces}, baseClass->family};
}

}  // namespace ZEPCli
