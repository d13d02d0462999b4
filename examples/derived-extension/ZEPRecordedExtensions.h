#ifndef ZEPRecordedExtensions_h
#define ZEPRecordedExtensions_h

// The module's classes as its tests run them on the sandbox host: each
// records the calls it receives for the sandbox's readers
// (ZEPSandbox::ExtensionCalls) and hands them on unchanged, through the
// registration header alone, which is all of the sandbox a module reaches.
// Test side only: the module that ships is built from the classes alone and
// calls nothing of any host's test surface.

#include "ZEPCheckedNatureProperties.h"
#include "ZEPQuantityModelAttributes.h"
#include "ZEPSandboxExtension.h"

#include <string>

class ZEPRecordedQuantityModelAttributes : public ZEPQuantityModelAttributes {
 public:
  HRESULT SetIntegerSva(ZEPString const& name, int value) override {
    ZEPSandbox::RecordExtensionCall(
        this, "SetIntegerSva(" + std::string(name.CastToCharPtr()) + ", " + std::to_string(value) + ")");
    return ZEPQuantityModelAttributes::SetIntegerSva(name, value);
  }
};

class ZEPRecordedCheckedNatureProperties : public ZEPCheckedNatureProperties {
 public:
  HRESULT SetNatureValue(ZEPIValue* nature) override {
    // The value by its sandbox label: reading its text would add a host call
    // to the calls the test checks.
    ZEPSandbox::RecordExtensionCall(
        this, "SetNatureValue(" + (nature == nullptr ? std::string("null") : ZEPSandbox::LabelOf(nature)) + ")");
    return ZEPCheckedNatureProperties::SetNatureValue(nature);
  }
};

#endif
