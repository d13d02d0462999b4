// A module calls the host while its own load-time objects are made, before
// any of its operations runs: this program's objects below do what the
// library's do at load. The host's services must work then, whatever the
// order in which the process initialises the host's and the module's
// objects (under the address sanitizer's strict initialisation order, any
// host object that is itself made at load would be reported here).

#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPPLMClientCoreKeyRegistration.h"
#include "ZEPSandbox.h"
#include "ZEPTraMode.h"
#include "ZEPTrace.h"
#include "ZEPUnicodeString.h"

#include <gtest/gtest.h>

#include <string>

namespace {

ZEPTrace const loadTimeChannel("ZEPSoakLoadTimeTrace", "made at load", ZEPTraModeOff, "STDERR", 64);
ZEPUnicodeString const loadTimeKey = ZEPPLMClientCoreKeyCreation();
ZEPPLMClientCoreKeyRegistration const loadTimeRegistration(ZEPUnicodeString("SOAK"), loadTimeKey);

TEST(LoadTimeHostCalls, KeyAndChannelMadeAtLoadAreTheHosts) {
  EXPECT_EQ("SOAK", ZEPSandbox::KeyModeler(loadTimeKey));
  EXPECT_NE("unknown key", ZEPSandbox::KeyLabel(loadTimeKey));
  bool found = false;
  for (ZEPSandbox::TraceChannel const& channel : ZEPSandbox::TraceChannels()) {
    found = found || channel.name == "ZEPSoakLoadTimeTrace";
  }
  EXPECT_TRUE(found);
}

}  // namespace
