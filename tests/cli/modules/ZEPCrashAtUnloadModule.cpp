// A user's extension module that keeps a pointer for as long as it runs and
// calls it from a static destructor as it unloads, when the pointer, cleared
// with the last of its objects, leads nowhere: the process crashes then.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPSandboxExtension.h"

namespace {

void Counted() {}

// Says goodbye through what the module's objects left it.
struct Farewell {
  void (*notify)() = nullptr;
  ~Farewell() { notify(); }
} farewell;

class FarewellModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  FarewellModelAttributes() { farewell.notify = &Counted; }
  ~FarewellModelAttributes() override { farewell.notify = nullptr; }
};

}  // namespace

ZEP_SANDBOX_EXTENSION(FarewellModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
