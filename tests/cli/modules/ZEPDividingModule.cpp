// A user's extension module whose model attributes divide what they write by
// a count they never check, and so write reals that are no numbers.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPSandboxExtension.h"

namespace {

// A single real is written divided by a count of zero (a positive one
// becomes infinity, a negative one minus infinity, zero NaN); each real of
// a list divided by the number of values before it.
class DividingModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT SetDoubleSva(ZEPString const& name, double value) override {
    return ZEPEPsiModelAttributesPsiAdaptor2::SetDoubleSva(name, value / _count);
  }

  HRESULT SetDoubleMva(ZEPString const& name, ZEPRawColldouble const& values) override {
    ZEPRawColldouble divided;
    for (int position = 1; position <= values.Size(); ++position) divided.Append(values[position] / (position - 1));
    return ZEPEPsiModelAttributesPsiAdaptor2::SetDoubleMva(name, divided);
  }

 private:
  double _count = 0.0;
};

}  // namespace

ZEP_SANDBOX_EXTENSION(DividingModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
