// The host choices: each is kept by the part of the host that answers it.

#include "ZEPSandbox.h"

#include "ControlGuard.h"

#include "ZEPSandboxClientCore.h"
#include "ZEPSandboxStrings.h"

namespace ZEPSandbox {

void SetHostChoices(HostChoices const& choices) {
  if (ZEPSandboxControl::Refused("ZEPSandbox::SetHostChoices()", __builtin_return_address(0))) return;
  ZEPSandboxStrings::replaceFirstOnly.store(choices.replaceSubString == HostChoices::Replacement::FirstOccurrence,
                                            std::memory_order_relaxed);
  ZEPSandboxStrings::readLeadingNumber.store(choices.convertToNum == HostChoices::NumberText::LeadingNumber,
                                             std::memory_order_relaxed);
  ZEPSandboxNotifications::duringWrite.store(choices.notifyDuringWrite, std::memory_order_relaxed);
}

HostChoices GetHostChoices() {
  HostChoices choices;
  if (ZEPSandboxStrings::replaceFirstOnly.load(std::memory_order_relaxed)) {
    choices.replaceSubString = HostChoices::Replacement::FirstOccurrence;
  }
  if (ZEPSandboxStrings::readLeadingNumber.load(std::memory_order_relaxed)) {
    choices.convertToNum = HostChoices::NumberText::LeadingNumber;
  }
  choices.notifyDuringWrite = ZEPSandboxNotifications::duringWrite.load(std::memory_order_relaxed);
  return choices;
}

}  // namespace ZEPSandbox
