/*
 * Maps a class name to a way of creating that extension and to the name of its base class. Both
 * exported functions look the name up in one constant table through Find, so they agree on which
 * names exist. Neither keeps state between calls.
 */
#include "ZEPSandboxExtensionClasses.h"
#include "ZEPSandboxExtensions.h"

#include <cstring>

namespace {

using namespace ZEPSandboxExtensionsDetail;

struct ExtensionClass {
  char const* name;
  char const* base;
  // A plain function pointer, so the lambdas in the table must not capture; what they need comes
  // in as arguments.
  ZEPBaseUnknown* (*create)(Recorder recorder, HRESULT refusal);
};

ExtensionClass const kClasses[] = {
    {"RecordingModelAttributes", "ZEPEPsiModelAttributesPsiAdaptor2",
     [](Recorder recorder, HRESULT) -> ZEPBaseUnknown* { return new RecordingModelAttributes(recorder); }},
    {"RefusingModelAttributes", "ZEPEPsiModelAttributesPsiAdaptor2",
     [](Recorder recorder, HRESULT refusal) -> ZEPBaseUnknown* {
       return new RefusingModelAttributes(recorder, refusal);
     }},
    {"RecordingProperties", "ZEPPrdPsiPLMPropertiesForApplicationAdaptor",
     [](Recorder recorder, HRESULT) -> ZEPBaseUnknown* { return new RecordingProperties(recorder); }},
    {"RefusingActions", "ZEPPrdPLMClientCoreInformSEOnActionAdaptor",
     [](Recorder recorder, HRESULT refusal) -> ZEPBaseUnknown* { return new RefusingActions(recorder, refusal); }},
};

// The match is exact and case-sensitive. A null name is turned away first, because strcmp needs
// two real strings.
ExtensionClass const* Find(char const* name) {
  if (name == nullptr) return nullptr;
  for (ExtensionClass const& known : kClasses) {
    if (std::strcmp(known.name, name) == 0) return &known;
  }
  return nullptr;
}

}  // namespace

extern "C" ZEPBaseUnknown* ZEPSandboxCreateExtension(char const* className, HRESULT refusal,
                                                     ZEPSandboxExtensionRecorder recorder, void* context) {
  ExtensionClass const* known = Find(className);
  return known != nullptr ? known->create(Recorder{recorder, context}, refusal) : nullptr;
}

extern "C" char const* ZEPSandboxExtensionBase(char const* className) {
  ExtensionClass const* known = Find(className);
  // The text is a literal in the table, so the caller must not free it.
  return known != nullptr ? known->base : nullptr;
}
