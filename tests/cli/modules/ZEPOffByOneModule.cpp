// A user's extension module with faults a real host would not let pass: a
// model-attributes extension that walks a list from 0 to size - 1, and
// action-notification extensions that give up a reference they no longer
// have, or read past a collection's end as they go.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPPrdPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPSandboxExtension.h"

namespace {

// Copies the values off by one before the library's write: a read at 0, the
// last value lost.
class OffByOneModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT SetIntegerMva(ZEPString const& name, ZEPRawCollint const& values) override {
    ZEPRawCollint copied;
    for (int position = 0; position < values.Size(); ++position) copied.Append(values[position]);
    return ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerMva(name, copied);
  }
};

// Gives up, while it is destroyed, a reference it no longer has.
class ReleasesItselfWhileDestroyed : public ZEPBaseUnknown {
 public:
  ~ReleasesItselfWhileDestroyed() override { Release(); }
};

// Checks a deletion with a helper object that it releases once too often.
class OverReleasingActions : public ZEPPrdPLMClientCoreInformSEOnActionAdaptor {
 public:
  HRESULT BeforeDeleteInContext(short context) override {
    (new ReleasesItselfWhileDestroyed())->Release();
    return ZEPPrdPLMClientCoreInformSEOnActionAdaptor::BeforeDeleteInContext(context);
  }
};

// Reads the first item of an empty collection as it goes.
class ReadingWhenGoneActions : public ZEPPrdPLMClientCoreInformSEOnActionAdaptor {
 public:
  ~ReadingWhenGoneActions() override { static_cast<void>(ZEPRawCollint()[1]); }
};

}  // namespace

ZEP_SANDBOX_EXTENSION(OffByOneModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
ZEP_SANDBOX_EXTENSION(OverReleasingActions, ZEPPrdPLMClientCoreInformSEOnActionAdaptor)
ZEP_SANDBOX_EXTENSION(ReadingWhenGoneActions, ZEPPrdPLMClientCoreInformSEOnActionAdaptor)
