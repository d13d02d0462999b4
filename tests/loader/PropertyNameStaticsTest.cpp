/*
 * Checks, on a library opened at run time, when three ZEPString property names are built and
 * destroyed: on a setter's first call, at unload, and under sixteen first calls at once. The
 * evidence is the sandbox journal, which the tests clear just before the step they measure and
 * then filter down to the three names. String lifetimes are journaled only while switched on; the
 * fixture does that before loading, so names built by the load itself would be seen too.
 */
#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPLoadedLibrary.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using Adaptor = ZEPPrdPsiPLMPropertiesForApplicationAdaptor;
using Setter = HRESULT (Adaptor::*)(ZEPIValue*);

// Pairs a setter with the name that its first call builds, so a loop can call through the member
// pointer and compare the journal with the same row.
struct NamedSetter {
  char const* name;
  Setter setter;
};

NamedSetter const kNature = {"V_nature", &Adaptor::SetNatureValue};
NamedSetter const kDiscipline = {"V_discipline", &Adaptor::SetDisciplineValue};
NamedSetter const kUsage = {"V_usage", &Adaptor::SetUsageValue};

// Other strings built or destroyed in the measured stretch are ignored, so the tests do not depend
// on how many there are.
bool IsPropertyName(std::string const& text) {
  return text == "V_nature" || text == "V_discipline" || text == "V_usage";
}

// The property names among the journal's string constructions (or
// destructions), in order.
std::vector<std::string> PropertyNames(std::vector<ZEPSandbox::JournalEntry> const& journal,
                                       std::string const& operation) {
  // Repeats are kept: a name built twice gives two entries and so differs from a list that holds
  // it once.
  std::vector<std::string> names;
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    if (entry.operation == operation && IsPropertyName(entry.argument)) names.push_back(entry.argument);
  }
  return names;
}

// Compared with the journal's operation text letter for letter. A wrong spelling would find
// nothing, and the checks that expect an empty list would then pass without testing anything.
constexpr char const kMade[] = "ZEPString::ZEPString";
constexpr char const kDestroyed[] = "ZEPString::~ZEPString";

// Each case loads the library afresh, so its property names start unmade.
class PropertyNameStaticsTest : public ZEPLoaderTest {
 protected:
  void SetUp() override {
    ZEPSandbox::JournalStringLifetimes(true);
    ASSERT_TRUE(library.Load()) << library.Error();
  }
  // Runs before the fixture's destructor, which resets the sandbox and unloads the library, so
  // string destructions in that last unload are not journaled.
  void TearDown() override { ZEPSandbox::JournalStringLifetimes(false); }
};

// A name is made by the first call of its setter, before the value is
// looked at (a null value still makes it), and never again; loading makes
// none of them.
TEST_F(PropertyNameStaticsTest, MadeOnFirstCallOnly) {
  // The journal has not been cleared since SetUp, so this check covers the load.
  EXPECT_TRUE(PropertyNames(ZEPSandbox::Journal(), kMade).empty());
  Adaptor* adaptor = library.Create<Adaptor>(ZEPLoaderSymbols::kPropertiesAdaptorConstructor);
  ASSERT_NE(nullptr, adaptor);

  for (NamedSetter const& setter : {kUsage, kNature, kDiscipline}) {
    SCOPED_TRACE(setter.name);
    for (int call = 1; call <= 3; ++call) {
      SCOPED_TRACE("call " + std::to_string(call));
      // Clearing before each call makes the lists below describe that call alone: for V_usage they
      // are {V_usage}, {} and {} over calls 1 to 3. A setter that also built another setter's name
      // would fail at call 1.
      ZEPSandbox::ClearJournal();
      EXPECT_HR(E_FAIL, (adaptor->*setter.setter)(nullptr));
      std::vector<std::string> const expected =
          call == 1 ? std::vector<std::string>{setter.name} : std::vector<std::string>{};
      EXPECT_EQ(expected, PropertyNames(ZEPSandbox::Journal(), kMade));
      EXPECT_TRUE(PropertyNames(ZEPSandbox::Journal(), kDestroyed).empty());
    }
  }
  adaptor->Release();
}

// Unloading destroys the names that were made, the last made first, and
// all of them before the load-time objects; names never made are never
// destroyed.
TEST_F(PropertyNameStaticsTest, DestroyedAtUnloadBeforeTheLoadTimeObjects) {
  struct Case {
    char const* description;
    std::vector<NamedSetter> calls;
    std::vector<std::string> destroyed;
  };
  Case const cases[] = {
      {"no setter called", {}, {}},
      {"nature only", {kNature}, {"V_nature"}},
      {"usage, nature, discipline", {kUsage, kNature, kDiscipline}, {"V_discipline", "V_nature", "V_usage"}},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.description);
    // SetUp loaded the library for the first row. Each row ends with an unload, so the later rows
    // load it again and start with no name made.
    if (!library.IsLoaded()) {
      ASSERT_TRUE(library.Load()) << library.Error();
    }
    Adaptor* adaptor = library.Create<Adaptor>(ZEPLoaderSymbols::kPropertiesAdaptorConstructor);
    ASSERT_NE(nullptr, adaptor);
    for (NamedSetter const& setter : row.calls) {
      // Twice: the second call must not make or destroy anything.
      (adaptor->*setter.setter)(nullptr);
      (adaptor->*setter.setter)(nullptr);
    }
    // The adaptor's code lives in the library, so its last release has to come before the unload.
    // Clearing the journal afterwards leaves only the unload in it.
    adaptor->Release();
    ZEPSandbox::ClearJournal();

    ASSERT_TRUE(library.Unload()) << library.Error();

    std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
    EXPECT_EQ(row.destroyed, PropertyNames(journal, kDestroyed)) << ZEPJournal::Describe(journal);
    // Stays -1 when no name was destroyed, as in the first row; that is below any index found for
    // the registration, so the order check also holds there.
    int lastName = -1;
    for (std::size_t i = 0; i < journal.size(); ++i) {
      if (journal[i].operation == kDestroyed && IsPropertyName(journal[i].argument)) lastName = static_cast<int>(i);
    }
    // Of the load-time objects the registration is the first to be destroyed and the trace channel
    // the last, so a name that goes before the registration goes before them all.
    int const registration =
        ZEPJournal::IndexOf(journal, "ZEPPLMClientCoreKeyRegistration::~ZEPPLMClientCoreKeyRegistration");
    int const channel = ZEPJournal::IndexOf(journal, "ZEPTrace::~ZEPTrace");
    ASSERT_NE(-1, registration) << ZEPJournal::Describe(journal);
    ASSERT_NE(-1, channel) << ZEPJournal::Describe(journal);
    EXPECT_LT(lastName, registration);
    EXPECT_LT(registration, channel);
  }
}

// Sixteen threads making the first call of SetNatureValue at once: one
// builds "V_nature", the others wait for it, and each writes and records
// its part's nature under the complete name.
TEST_F(PropertyNameStaticsTest, SixteenFirstCallsBuildTheNatureNameOnce) {
  constexpr int kThreads = 16;
  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {{"V_nature", ZEPSandbox::AttributeKind::String, false}}));
  std::vector<ZEPBaseUnknown_var> parts;
  std::vector<Adaptor*> adaptors;
  for (int i = 0; i < kThreads; ++i) {
    // Every thread gets its own part and adaptor, so the threads compete for the shared name and
    // not for one component.
    parts.push_back(ZEPSandbox::CreateComponent(
        "Part", {library.MakeExtension<ZEPEPsiModelAttributesPsiAdaptor2, ZEPIPsiModelAttributes>(
                     "ZEPEPsiModelAttributesPsiAdaptor2", ZEPLoaderSymbols::kModelAttributesAdaptorConstructor),
                 library.MakeExtension<Adaptor>("ZEPPrdPsiPLMPropertiesForApplicationAdaptor",
                                                ZEPLoaderSymbols::kPropertiesAdaptorConstructor)}));
    adaptors.push_back(
        ZEPSandbox::FindExtensionAs<Adaptor>(parts.back(), "ZEPPrdPsiPLMPropertiesForApplicationAdaptor"));
    ASSERT_NE(nullptr, adaptors.back());
  }
  std::vector<ZEPIValue_var> values;
  for (int i = 0; i < kThreads; ++i) values.push_back(ZEPSandbox::MakeString("Nature" + std::to_string(i)));
  ZEPSandbox::ClearJournal();

  // A start gate: each thread counts itself in and yields until the count is 0, so the setter
  // calls begin close together. Without it the first thread could finish building the name before
  // the last one exists.
  std::atomic<int> waiting(kThreads);
  // Each thread writes only its own element, so no lock is needed; the elements are read after the
  // join.
  std::vector<HRESULT> results(kThreads, E_UNEXPECTED);
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i) {
    // The index is captured by value because the loop goes on changing it while the thread runs.
    // The rest is captured by reference and outlives the threads, which are joined below.
    threads.emplace_back([&, i] {
      waiting.fetch_sub(1);
      while (waiting.load() > 0) std::this_thread::yield();
      results[i] = adaptors[i]->SetNatureValue(values[i]);
    });
  }
  for (std::thread& thread : threads) thread.join();

  EXPECT_EQ(std::vector<std::string>{"V_nature"}, PropertyNames(ZEPSandbox::Journal(), kMade));
  for (int i = 0; i < kThreads; ++i) {
    SCOPED_TRACE("thread " + std::to_string(i));
    EXPECT_HR(S_OK, results[i]);
    std::string const nature = "Nature" + std::to_string(i);
    EXPECT_EQ(nature, ZEPSandbox::InstanceValues(parts[i])["V_nature"]);
    std::optional<std::vector<ZEPSandbox::AttributeScalar>> const written =
        ZEPSandbox::ReadAttribute(parts[i], "V_nature");
    ASSERT_TRUE(written && written->size() == 1u);
    EXPECT_EQ(nature, std::get<std::string>(written->front()));
  }
}

}  // namespace
