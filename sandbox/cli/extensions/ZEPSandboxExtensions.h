#ifndef ZEPSandboxExtensions_h
#define ZEPSandboxExtensions_h

// The sandbox's own derived extensions: small classes derived from the
// adaptor library's classes that record what reaches them or refuse it, so
// that a scenario shows which of an adaptor's virtual operations the library
// calls and what happens when a derived extension refuses. They live in a
// module of their own (libZEPSandboxExtensions.so) because they link the
// adaptor library, which zep-sandbox loads with dlopen: the module is loaded
// after the library and unloaded before it.
//
// The classes:
//   RecordingModelAttributes  model attributes; records every typed setter
//                             call and does the library's work; its forced
//                             discipline (SetDiscipline) records and writes
//                             "V_discipline" as text through SetStringSva
//   RefusingModelAttributes   model attributes; every typed setter records
//                             and answers the refusal code, writing nothing
//   RecordingProperties       application properties; records each public
//                             setter and does the library's work
//   RefusingActions           action notifications; the library's own three
//                             (the two deletion-in-context checks and the
//                             attribute modification) record and answer the
//                             refusal code

#include "ZEPBaseUnknown.h"
#include "ZEPResult.h"

#define ZEP_SANDBOX_EXTENSIONS_API __attribute__((visibility("default")))

extern "C" {

// Receives one record per call: the extension object and the call with its
// arguments, e.g. "SetIntegerSva(V_count, 3)". The text lives for the call.
typedef void (*ZEPSandboxExtensionRecorder)(void* context, ZEPBaseUnknown const* extension, char const* call);

// A new extension of the named class holding one reference, or null for a
// name the module does not know. `refusal` is what a refusing class answers;
// `recorder` may be null.
ZEP_SANDBOX_EXTENSIONS_API ZEPBaseUnknown* ZEPSandboxCreateExtension(char const* className, HRESULT refusal,
                                                                     ZEPSandboxExtensionRecorder recorder,
                                                                     void* context);

// The adaptor library's class that the named class derives from, or null
// for a name the module does not know.
ZEP_SANDBOX_EXTENSIONS_API char const* ZEPSandboxExtensionBase(char const* className);

}  // extern "C"

constexpr char const kZEPSandboxCreateExtensionSymbol[] = "ZEPSandboxCreateExtension";
constexpr char const kZEPSandboxExtensionBaseSymbol[] = "ZEPSandboxExtensionBase";

#endif
