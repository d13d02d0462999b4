// The parameter-dictionary handles of the knowledge dispatch: one for single
// values, one for lists, each made by the first call that needs it in a load
// of the library, kept as it came, and given up at unload.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPIPsiModelAttributes.h"
#include "ZEPLoadedLibrary.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPResult.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"
#include "ZEPString.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

char const kGetParmDictionary[] = "ZEPCkeGlobalFunctions::GetParmDictionary";

// A value whose type no dispatch handles: the dispatch gets its dictionary,
// tests the type and answers E_INVALIDARG without touching any object.
ZEPIValue_var Unhandled() {
  return ZEPSandbox::MakeValueOfType("Feature", "x");
}
ZEPIValue_var UnhandledList() {
  return ZEPSandbox::MakeList({Unhandled()});
}

// The nature operation of a properties adaptor that the loaded library made.
// The typeinfo of the library's classes stays inside the library, so the
// check of the object's dynamic type that the undefined-behaviour sanitizer
// puts on a member call could not link here.
__attribute__((no_sanitize("vptr"))) HRESULT SetNatureValue(ZEPPrdPsiPLMPropertiesForApplicationAdaptor& properties,
                                                            ZEPIValue* nature) {
  return properties.SetNatureValue(nature);
}

int Fetches() {
  return ZEPJournal::Count(ZEPSandbox::Journal(), kGetParmDictionary);
}

class DictionaryStatics : public ZEPLoaderTest {
 protected:
  // A model-attributes adaptor made by the loaded library, outside any
  // component; it must be gone before the library is unloaded.
  ZEPIPsiModelAttributes_var MakeAdaptor() const {
    ZEPIPsiModelAttributes* made =
        library.Create<ZEPEPsiModelAttributesPsiAdaptor2>(ZEPLoaderSymbols::kModelAttributesAdaptorConstructor);
    return ZEPIPsiModelAttributes_var(made, ZEPAdoptReference());
  }

  void LoadAndClearJournal() {
    ASSERT_TRUE(library.Load()) << library.Error();
    ZEPSandbox::ClearJournal();
  }
};

// Neither handle exists before its operation's first call; each is made
// once, by that call, and later calls never ask again.
TEST_F(DictionaryStatics, EachHandleIsMadeByTheFirstCallOfItsDispatch) {
  LoadAndClearJournal();
  ZEPIPsiModelAttributes_var adaptor = MakeAdaptor();
  ASSERT_TRUE(!!adaptor);
  ZEPIValue_var single = Unhandled();
  ZEPIValue_var list = UnhandledList();
  EXPECT_EQ(0, Fetches());

  EXPECT_HR(E_INVALIDARG, adaptor->InitialSetValue("V_name", single));
  EXPECT_EQ(1, Fetches());
  EXPECT_HR(E_INVALIDARG, adaptor->InitialSetValue("V_name", single));
  EXPECT_EQ(1, Fetches());

  EXPECT_HR(E_INVALIDARG, adaptor->InitialSetValue("V_names", list));
  EXPECT_EQ(2, Fetches());
  EXPECT_HR(E_INVALIDARG, adaptor->InitialSetValue("V_names", list));
  EXPECT_HR(E_INVALIDARG, adaptor->InitialSetValue("V_name", single));
  EXPECT_EQ(2, Fetches()) << ZEPJournal::Describe(ZEPSandbox::Journal());
}

// The first call of a load fetches the dictionary before it looks at the
// value any further than asking for its list face: before a single value is
// held or typed, before a list's items are counted; and without a dictionary
// nothing more of either is asked.
TEST_F(DictionaryStatics, TheDictionaryComesBeforeTheValueIsLookedAt) {
  struct Case {
    char const* label;
    bool available;
    bool list;
  } const cases[] = {{"single value", true, false},
                     {"list", true, true},
                     {"single value, no dictionary", false, false},
                     {"list, no dictionary", false, true}};
  for (Case const& entry : cases) {
    SCOPED_TRACE(entry.label);
    ZEPSandbox::SetParmDictionaryAvailable(entry.available);
    LoadAndClearJournal();
    {
      ZEPIPsiModelAttributes_var adaptor = MakeAdaptor();
      ASSERT_TRUE(!!adaptor);
      ZEPIValue_var value = entry.list ? UnhandledList() : Unhandled();
      ZEPSandbox::ClearJournal();

      EXPECT_HR(entry.available ? E_INVALIDARG : E_FAIL, adaptor->InitialSetValue("V_name", value));

      std::vector<std::string> const steps = ZEPJournal::Steps(ZEPSandbox::Journal());
      ASSERT_LE(2U, steps.size()) << ZEPJournal::Describe(ZEPSandbox::Journal());
      EXPECT_EQ("ZEPBaseUnknown::QueryInterface(ZEPIList)", steps[0]);
      EXPECT_EQ(kGetParmDictionary, steps[1]);
      if (entry.list && entry.available) {
        ASSERT_LE(3U, steps.size());
        EXPECT_EQ("ZEPIList::GetItemCount", steps[2]);
      }
      if (!entry.available) {
        // Only the list face handle goes; the value is not held or typed.
        std::vector<std::string> const rest(steps.begin() + 2, steps.end());
        EXPECT_EQ(entry.list ? std::vector<std::string>{"ZEPBaseUnknown::Release"} : std::vector<std::string>{}, rest)
            << ZEPJournal::Describe(ZEPSandbox::Journal());
      }
    }
    ZEPSandbox::SetParmDictionaryAvailable(true);
    ASSERT_TRUE(library.Unload()) << library.Error();
  }
}

// A dictionary that was unavailable at a handle's first call stays missing
// for that handle until unload, and the other handle is not affected.
TEST_F(DictionaryStatics, AnEmptyDictionaryStaysEmptyForItsOwnHandleOnly) {
  struct Case {
    char const* label;
    bool listFirst;
  } const cases[] = {{"single values first", false}, {"lists first", true}};
  for (Case const& entry : cases) {
    SCOPED_TRACE(entry.label);
    ZEPSandbox::SetParmDictionaryAvailable(false);
    LoadAndClearJournal();
    {
      ZEPIPsiModelAttributes_var adaptor = MakeAdaptor();
      ASSERT_TRUE(!!adaptor);
      ZEPIValue_var single = Unhandled();
      ZEPIValue_var list = UnhandledList();
      ZEPIValue* const first = entry.listFirst ? list.Get() : single.Get();
      ZEPIValue* const other = entry.listFirst ? single.Get() : list.Get();

      EXPECT_HR(E_FAIL, adaptor->InitialSetValue("V_name", first));
      EXPECT_EQ(1, Fetches());
      ZEPSandbox::SetParmDictionaryAvailable(true);
      EXPECT_HR(E_FAIL, adaptor->InitialSetValue("V_name", first));
      EXPECT_EQ(1, Fetches());

      EXPECT_HR(E_INVALIDARG, adaptor->InitialSetValue("V_name", other));
      EXPECT_EQ(2, Fetches());
      EXPECT_HR(E_FAIL, adaptor->InitialSetValue("V_name", first));
      EXPECT_EQ(2, Fetches());
    }

    // Only the handle that holds the dictionary has a reference to give up.
    ZEPSandbox::ClearJournal();
    ASSERT_TRUE(library.Unload()) << library.Error();
    EXPECT_EQ(1, ZEPJournal::Count(ZEPSandbox::Journal(), "ZEPBaseUnknown::Release", "ParmDictionary"))
        << ZEPJournal::Describe(ZEPSandbox::Journal());
  }
}

// At unload the statics go in the reverse order of their creation, all of
// them before the load-time objects: here the list handle, then the name
// that the nature operation made in between, then the single-value handle,
// then the key registration.
TEST_F(DictionaryStatics, HandlesAreReleasedAtUnloadMostRecentFirst) {
  LoadAndClearJournal();
  {
    ZEPIPsiModelAttributes_var adaptor = MakeAdaptor();
    ASSERT_TRUE(!!adaptor);
    ZEPPrdPsiPLMPropertiesForApplicationAdaptor* properties =
        library.Create<ZEPPrdPsiPLMPropertiesForApplicationAdaptor>(ZEPLoaderSymbols::kPropertiesAdaptorConstructor);
    ASSERT_NE(nullptr, properties);
    ZEPIValue_var single = Unhandled();
    ZEPIValue_var list = UnhandledList();

    EXPECT_HR(E_INVALIDARG, adaptor->InitialSetValue("V_name", single));
    // Its name is made before the missing value is noticed.
    EXPECT_HR(E_FAIL, SetNatureValue(*properties, nullptr));
    EXPECT_HR(E_INVALIDARG, adaptor->InitialSetValue("V_names", list));
    static_cast<ZEPBaseUnknown*>(properties)->Release();
  }
  ZEPSandbox::JournalStringLifetimes(true);
  ZEPSandbox::ClearJournal();
  EXPECT_EQ(0, Fetches());

  ASSERT_TRUE(library.Unload()) << library.Error();
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  ZEPSandbox::JournalStringLifetimes(false);

  std::vector<std::string> steps;
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    if (entry.operation == "ZEPBaseUnknown::Release" && entry.object == "ParmDictionary") {
      steps.push_back("release dictionary");
    } else if (entry.operation == "ZEPString::~ZEPString" && entry.argument == "V_nature") {
      steps.push_back("~V_nature");
    } else if (entry.operation == "ZEPPLMClientCoreKeyRegistration::~ZEPPLMClientCoreKeyRegistration") {
      steps.push_back("~registration");
    }
  }
  std::vector<std::string> const expected = {"release dictionary", "~V_nature", "release dictionary", "~registration"};
  EXPECT_EQ(expected, steps) << ZEPJournal::Describe(journal);
}

// Two threads making the first call of a dispatch at once share one
// handle: the dictionary is asked for once.
TEST_F(DictionaryStatics, ConcurrentFirstCallsFetchTheDictionaryOnce) {
  struct Case {
    char const* label;
    bool list;
  } const cases[] = {{"single values", false}, {"lists", true}};
  for (Case const& entry : cases) {
    SCOPED_TRACE(entry.label);
    LoadAndClearJournal();
    {
      ZEPIPsiModelAttributes_var adaptors[2] = {MakeAdaptor(), MakeAdaptor()};
      ZEPIValue_var values[2] = {entry.list ? UnhandledList() : Unhandled(),
                                 entry.list ? UnhandledList() : Unhandled()};
      ASSERT_TRUE(!!adaptors[0] && !!adaptors[1]);
      ZEPString const name("V_name");
      HRESULT results[2] = {S_OK, S_OK};
      std::atomic<int> ready(0);
      auto call = [&](int index) {
        ready.fetch_add(1);
        while (ready.load() < 2) std::this_thread::yield();
        results[index] = adaptors[index]->InitialSetValue(name, values[index]);
      };
      std::thread first(call, 0);
      std::thread second(call, 1);
      first.join();
      second.join();

      EXPECT_HR(E_INVALIDARG, results[0]);
      EXPECT_HR(E_INVALIDARG, results[1]);
      EXPECT_EQ(1, Fetches()) << ZEPJournal::Describe(ZEPSandbox::Journal());
    }
    ASSERT_TRUE(library.Unload()) << library.Error();
  }
}

}  // namespace
