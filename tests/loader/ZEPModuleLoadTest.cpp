#include "ZEPLoadedLibrary.h"

#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPResult.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"
#include "ZEPUnicodeString.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

char const kChannelName[] = "ZEPPsiOnPCCTrace";
char const kMethodName[] = "ZEPPsiPCCServices::GetBaseEntity";

// The load-time objects' lives in the journal, one step per host call that
// makes or ends one, e.g. "string PRODUCT" or "~registration PRODUCT key#3".
// Keys appear by label only.
std::vector<std::string> LifetimeSteps(std::vector<ZEPSandbox::JournalEntry> const& journal) {
  std::vector<std::string> steps;
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    std::string const& op = entry.operation;
    if (op == "ZEPTrace::ZEPTrace") {
      steps.push_back("channel " + entry.argument);
    } else if (op == "ZEPTrace::~ZEPTrace") {
      steps.push_back("~channel " + entry.argument);
    } else if (op == "ZEPUnicodeString::ZEPUnicodeString") {
      steps.push_back("string " + entry.argument);
    } else if (op == "ZEPUnicodeString::~ZEPUnicodeString") {
      steps.push_back("~string " + entry.argument);
    } else if (op == "ZEPPLMClientCoreKeyCreation") {
      steps.push_back("key " + entry.detail);
    } else if (op == "ZEPPLMClientCoreKeyRegistration::ZEPPLMClientCoreKeyRegistration") {
      steps.push_back("registration " + entry.argument + " " + entry.detail);
    } else if (op == "ZEPPLMClientCoreKeyRegistration::~ZEPPLMClientCoreKeyRegistration") {
      steps.push_back("~registration " + entry.argument + " " + entry.detail);
    } else {
      steps.push_back(op + " " + entry.object + " " + entry.argument);
    }
  }
  return steps;
}

bool HasChannel(char const* name) {
  for (ZEPSandbox::TraceChannel const& channel : ZEPSandbox::TraceChannels()) {
    if (channel.name == name) return true;
  }
  return false;
}

class ZEPModuleLoadTest : public ZEPLoaderTest {
 protected:
  // The library's PrdModelerKey; null when not loaded.
  ZEPUnicodeString const* Key() const {
    return library.DataSymbol<ZEPUnicodeString const>(ZEPLoaderSymbols::kPrdModelerKey);
  }
};

// Trace channel, method name, key, then the registration of that very key
// under a "PRODUCT" that lives only for the registration's construction.
TEST_F(ZEPModuleLoadTest, LoadCreatesTheModuleObjectsInOrder) {
  ASSERT_FALSE(library.IsInProcess());
  ASSERT_FALSE(HasChannel(kChannelName));
  ZEPSandbox::JournalStringLifetimes(true);
  ZEPSandbox::ClearJournal();
  ASSERT_TRUE(library.Load()) << library.Error();
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  ZEPSandbox::JournalStringLifetimes(false);

  ZEPUnicodeString const* key = Key();
  ASSERT_NE(nullptr, key);
  std::string const keyLabel = ZEPSandbox::KeyLabel(*key);
  ASSERT_NE("unknown key", keyLabel);
  std::vector<std::string> const expected = {
      std::string("channel ") + kChannelName,
      std::string("string ") + kMethodName,
      "key " + keyLabel,
      // The key that the client core returns is made in PrdModelerKey's own
      // place: no copy, no move.
      "string " + keyLabel,
      "string PRODUCT",
      "registration PRODUCT " + keyLabel,
      "~string PRODUCT",
  };
  EXPECT_EQ(expected, LifetimeSteps(journal)) << ZEPJournal::Describe(journal);
  EXPECT_EQ("PRODUCT", ZEPSandbox::KeyModeler(*key));

  std::vector<ZEPSandbox::TraceChannel> channels;
  for (ZEPSandbox::TraceChannel const& channel : ZEPSandbox::TraceChannels()) {
    if (channel.name == kChannelName) channels.push_back(channel);
  }
  ASSERT_EQ(1u, channels.size());
  EXPECT_EQ("Traces for proto ProductStructure (PLMsessionServices) on PLMCore2 meta modeler", channels[0].description);
  EXPECT_EQ(0, channels[0].mode);
  EXPECT_EQ("STDERR", channels[0].output);
  EXPECT_EQ(1024, channels[0].bufferSize);
}

// Registration, key, method name, channel: the reverse of their creation,
// all within dlclose.
TEST_F(ZEPModuleLoadTest, UnloadDestroysTheModuleObjectsInReverseOrder) {
  ASSERT_TRUE(library.Load()) << library.Error();
  ZEPUnicodeString const* key = Key();
  ASSERT_NE(nullptr, key);
  ZEPUnicodeString const keyCopy = *key;
  std::string const keyLabel = ZEPSandbox::KeyLabel(keyCopy);
  ZEPSandbox::JournalStringLifetimes(true);
  ZEPSandbox::ClearJournal();
  ASSERT_TRUE(library.Unload()) << library.Error();
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  ZEPSandbox::JournalStringLifetimes(false);

  std::vector<std::string> const expected = {
      "~registration PRODUCT " + keyLabel,
      "~string " + keyLabel,
      std::string("~string ") + kMethodName,
      std::string("~channel ") + kChannelName,
  };
  EXPECT_EQ(expected, LifetimeSteps(journal)) << ZEPJournal::Describe(journal);
  EXPECT_EQ("", ZEPSandbox::KeyModeler(keyCopy));
  EXPECT_FALSE(HasChannel(kChannelName));
}

// Function-local statics are made by their operations' first calls only:
// a dictionary handle asks for the dictionary, a name is a ZEPString.
TEST_F(ZEPModuleLoadTest, LoadAndUnloadWithoutCallsMakeNoFunctionLocalStatic) {
  ZEPSandbox::JournalStringLifetimes(true);
  ZEPSandbox::ClearJournal();
  ASSERT_TRUE(library.Load()) << library.Error();
  ASSERT_TRUE(library.Unload()) << library.Error();
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  ZEPSandbox::JournalStringLifetimes(false);

  for (char const* operation : {"ZEPCkeGlobalFunctions::GetParmDictionary", "ZEPString::ZEPString",
                                "ZEPString::~ZEPString", "ZEPBaseUnknown::AddRef", "ZEPBaseUnknown::Release"}) {
    EXPECT_EQ(0, ZEPJournal::Count(journal, operation)) << operation << "\n" << ZEPJournal::Describe(journal);
  }
}

TEST_F(ZEPModuleLoadTest, LoadingAgainIssuesAFreshKey) {
  ASSERT_TRUE(library.Load()) << library.Error();
  ASSERT_NE(nullptr, Key());
  ZEPUnicodeString const firstKey = *Key();
  ASSERT_TRUE(library.Unload()) << library.Error();

  ASSERT_TRUE(library.Load()) << library.Error();
  ASSERT_NE(nullptr, Key());
  ZEPUnicodeString const secondKey = *Key();
  EXPECT_TRUE(firstKey != secondKey);
  EXPECT_NE(ZEPSandbox::KeyLabel(firstKey), ZEPSandbox::KeyLabel(secondKey));
  EXPECT_EQ("", ZEPSandbox::KeyModeler(firstKey));
  EXPECT_EQ("PRODUCT", ZEPSandbox::KeyModeler(secondKey));
  int channels = 0;
  for (ZEPSandbox::TraceChannel const& channel : ZEPSandbox::TraceChannels()) channels += channel.name == kChannelName;
  EXPECT_EQ(1, channels);
}

// Nothing pins the library: no unique symbol, no nodelete, even after its
// exported operations ran.
TEST_F(ZEPModuleLoadTest, UnloadRemovesTheLibraryFromTheProcess) {
  ASSERT_TRUE(library.Load()) << library.Error();
  EXPECT_TRUE(library.IsInProcess());

  auto* marker = library.FunctionSymbol<int()>(ZEPLoaderSymbols::kMarker);
  ASSERT_NE(nullptr, marker);
  EXPECT_EQ(1, marker());
  auto* getBaseEntity = library.FunctionSymbol<HRESULT(ZEPBaseUnknown_var const&, ZEPIPLMClientCoreEntity*&)>(
      ZEPLoaderSymbols::kGetBaseEntity);
  ASSERT_NE(nullptr, getBaseEntity);
  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {}));
  ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("Part", {});
  ZEPIPLMClientCoreEntity* baseEntity = nullptr;
  // The loaded library's key opens product objects.
  EXPECT_HR(S_OK, getBaseEntity(part, baseEntity));
  ASSERT_NE(nullptr, baseEntity);
  baseEntity->Release();

  ASSERT_TRUE(library.Unload()) << library.Error();
  EXPECT_FALSE(library.IsInProcess());
}

}  // namespace
