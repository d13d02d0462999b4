#ifndef HostChoicesTestSupport_h
#define HostChoicesTestSupport_h

// What the suites of the host choices share: a product object carrying the
// library's extensions, the host chosen for a test, and the journal read as
// the steps of a call.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPPrdInstanceExtensionAdapter.h"
#include "ZEPPrdPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"

#include <string>
#include <vector>

namespace HostChoicesTest {

inline char const* const kModelAttributes = "ZEPEPsiModelAttributesPsiAdaptor2";
inline char const* const kActions = "ZEPPrdPLMClientCoreInformSEOnActionAdaptor";
inline char const* const kInstanceExtension = "ZEPPrdInstanceExtensionAdapter";

using Choices = ZEPSandbox::HostChoices;

// The host a test runs on, in its trace: "every, whole, silent".
inline std::string Describe(Choices const& choices) {
  std::string text = choices.replaceSubString == Choices::Replacement::FirstOccurrence ? "first" : "every";
  text += choices.convertToNum == Choices::NumberText::LeadingNumber ? ", leading number" : ", whole text";
  text += choices.notifyDuringWrite ? ", notifying" : ", silent";
  return text;
}

inline Choices Replacing(Choices::Replacement replacement) {
  Choices choices;
  choices.replaceSubString = replacement;
  return choices;
}

inline Choices Reading(Choices::NumberText reading) {
  Choices choices;
  choices.convertToNum = reading;
  return choices;
}

inline Choices Notifying(bool notify) {
  Choices choices;
  choices.notifyDuringWrite = notify;
  return choices;
}

// The objects of a test. Every test starts on the default host (the kit's
// Reset) and leaves it reset for the next.
class Fixture : public ZEPSandboxTest {
 protected:
  // "Part": single-valued V_count (integer) and V_due (date), multi-valued
  // V_counts (integer) and V_dues (date).
  static void DefinePart(std::string const& lateType = "Part") {
    using Kind = ZEPSandbox::AttributeKind;
    EXPECT_HR(S_OK, ZEPSandbox::DefineLateType(lateType, {{"V_count", Kind::Integer, false},
                                                          {"V_due", Kind::Date, false},
                                                          {"V_counts", Kind::Integer, true},
                                                          {"V_dues", Kind::Date, true}}));
  }

  // A component of `lateType` with the model attributes and, when asked,
  // the action notifications and the instance extension, in that order.
  ZEPBaseUnknown_var MakePart(std::string const& lateType, bool actions, bool instanceExtension = false,
                              ZEPSandbox::ComponentOptions const& options = ZEPSandbox::ComponentOptions()) {
    std::vector<ZEPSandbox::ExtensionSpec> extensions = {
        ZEPSandbox::MakeExtension<ZEPEPsiModelAttributesPsiAdaptor2, ZEPIPsiModelAttributes>(kModelAttributes)};
    if (actions) {
      extensions.push_back(ZEPSandbox::MakeExtension<ZEPPrdPLMClientCoreInformSEOnActionAdaptor,
                                                     ZEPPLMClientCoreInformSEOnActionAdaptor>(kActions));
    }
    if (instanceExtension) {
      extensions.push_back(ZEPSandbox::MakeExtension<ZEPPrdInstanceExtensionAdapter, ZEPKweInstanceExtensionAdapter>(
          kInstanceExtension));
    }
    return ZEPSandbox::CreateComponent(lateType, extensions, options);
  }

  template <class Extension>
  static Extension* Find(ZEPBaseUnknown const* part, char const* name) {
    return ZEPSandbox::FindExtensionAs<Extension>(part, name);
  }
};

// "operation(argument)" per call, AddRef and Release left out, with " -> code"
// for a call that answered one other than S_OK, so that a refusal inside a
// call shows where it happened.
inline std::vector<std::string> StepsWithAnswers(std::vector<ZEPSandbox::JournalEntry> const& journal) {
  std::vector<std::string> steps;
  for (ZEPSandbox::JournalEntry const& entry : ZEPJournal::Calls(journal)) {
    std::string step = entry.argument.empty() ? entry.operation : entry.operation + "(" + entry.argument + ")";
    if (entry.result && *entry.result != S_OK) {
      std::string const name = ZEPSandbox::ResultName(*entry.result);
      step += " -> " + (name.empty() ? ZEPSandbox::DescribeResult(*entry.result) : name);
    }
    steps.push_back(step);
  }
  return steps;
}

}  // namespace HostChoicesTest

#endif
