// A user's extension module built against another major version of the
// package: besides the running version's libraries it needs one of that
// version's (tests/CMakeLists.txt names which), and so brings it into the
// process as it loads.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPSandboxExtension.h"

extern "C" int ZEPOtherMajorVersion();

namespace {

class OtherMajorModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  OtherMajorModelAttributes() : _version(ZEPOtherMajorVersion()) {}

 private:
  int _version;
};

}  // namespace

ZEP_SANDBOX_EXTENSION(OtherMajorModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
