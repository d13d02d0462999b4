// A user's extension module whose model attributes let exceptions out of
// their calls instead of answering a code, or end the process, each as the
// value written chooses; and one whose constructor throws or aborts.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPPsiPrdModelerKeyRegistration.h"
#include "ZEPSandboxExtension.h"

#include <signal.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace {

// Null, but not to the compiler, so that a write through it is made.
int* volatile nowhere = nullptr;

// SetIntegerSva writes a count of 0 or more and answers; a negative count
// is written and then refused by a std::range_error. SetBooleanSva throws
// 42. SetStringSva throws a text that holds the product modeler's key.
// SetDoubleSva ends the process: -1 by abort(), 0 by a write through null,
// any other value by raising that signal.
class ThrowingModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT SetIntegerSva(ZEPString const& name, int value) override {
    HRESULT const hr = ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerSva(name, value);
    if (value < 0) throw std::range_error("the count " + std::to_string(value) + " is negative");
    return hr;
  }

  HRESULT SetBooleanSva(ZEPString const&, unsigned char) override { throw 42; }

  HRESULT SetStringSva(ZEPString const&, ZEPUnicodeString const&) override {
    throw std::runtime_error(std::string("refused for id=") +
                             ZEPPsiPrdModelerKeyRegistration::PrdModelerKey.ConvertToChar());
  }

  // Unchecked by a sanitizer build, which would end the process its own way
  // at the null write first.
  __attribute__((no_sanitize("null"))) HRESULT SetDoubleSva(ZEPString const&, double value) override {
    if (value == -1) std::abort();
    if (value == 0) *nowhere = 1;
    raise(static_cast<int>(value));
    return S_OK;
  }
};

class ThrowingWhenMadeModelAttributes : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  explicit ThrowingWhenMadeModelAttributes(ZEPSandbox::ExtensionSettings const& settings) {
    // A refusal of E_ABORT asks for the end of the process instead.
    if (settings.refusal == static_cast<HRESULT>(0x80004004)) std::abort();
    throw std::runtime_error("no gauge fitted");
  }
};

}  // namespace

ZEP_SANDBOX_EXTENSION(ThrowingModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
ZEP_SANDBOX_EXTENSION(ThrowingWhenMadeModelAttributes, ZEPEPsiModelAttributesPsiAdaptor2)
