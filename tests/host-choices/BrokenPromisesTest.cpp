// The library on a host that breaks the object model's promises: IsA()
// answering null on an object's implementation, GetImpl() answering null.
// No real host may; the library must still answer a code and take nothing
// it does not give back.

#include "HostChoicesTestSupport.h"

#include "ZEPGlobalFunctions.h"
#include "ZEPITypeDictionary.h"
#include "ZEPPLMModelerEventActionType.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace HostChoicesTest;

struct Promise {
  char const* description;
  bool nullIsA;
  bool nullGetImpl;
};

Promise const kPromises[] = {
    {"kept", false, false},
    {"IsA answers null", true, false},
    {"GetImpl answers null", false, true},
};

class BrokenPromisesTest : public Fixture {
 protected:
  // A "PCCMemBracket" with all three extensions; the type dictionary knows
  // "Bracket" and "Bolt".
  void MakeObjects(Promise const& promise) {
    ZEPSandbox::ComponentOptions options;
    options.nullIsA = promise.nullIsA;
    options.nullGetImpl = promise.nullGetImpl;
    part = MakePart("PCCMemBracket", true, true, options);
    attributes = Find<ZEPEPsiModelAttributesPsiAdaptor2>(part, kModelAttributes);
    actions = Find<ZEPPrdPLMClientCoreInformSEOnActionAdaptor>(part, kActions);
    adapter = Find<ZEPPrdInstanceExtensionAdapter>(part, kInstanceExtension);
    ASSERT_TRUE(attributes != nullptr && actions != nullptr && adapter != nullptr);
  }

  void SetUp() override {
    ASSERT_HR(S_OK, ZEPSandbox::DefineProductType("Bracket"));
    ASSERT_HR(S_OK, ZEPSandbox::DefineProductType("Bolt"));
    DefinePart("PCCMemBracket");
  }

  ZEPBaseUnknown_var part;
  ZEPEPsiModelAttributesPsiAdaptor2* attributes = nullptr;
  ZEPPrdPLMClientCoreInformSEOnActionAdaptor* actions = nullptr;
  ZEPPrdInstanceExtensionAdapter* adapter = nullptr;
};

// The supported type needs the late type name of the implementation: with
// no implementation, or no name, the call answers E_FAIL before any lookup
// and leaves the caller's list as it was.
TEST_F(BrokenPromisesTest, SupportedTypeAnswersFailureWithoutAName) {
  for (Promise const& promise : kPromises) {
    SCOPED_TRACE(promise.description);
    MakeObjects(promise);
    ASSERT_FALSE(HasFatalFailure());
    ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
    {
      ZEPIType_var bolt;
      ZEPGlobalFunctions::GetTypeDictionary()->FindTypeByName("Bolt", bolt);
      ZEPListValZEPIType_var types;
      types.Append(bolt);
      ZEPSandbox::ClearJournal();

      HRESULT const hr = adapter->ListSupportedTypes(types);

      bool const broken = promise.nullIsA || promise.nullGetImpl;
      EXPECT_HR(broken ? E_FAIL : S_OK, hr);
      ASSERT_EQ(broken ? 1 : 2, types.Size());
      EXPECT_TRUE(types[1] == bolt);
      std::vector<ZEPSandbox::JournalEntry> const journal = ZEPJournal::Calls(ZEPSandbox::Journal());
      std::vector<std::string> expected = {"ZEPGlobalFunctions::GetTypeDictionary", "ZEPBaseUnknown::GetImpl"};
      if (!promise.nullGetImpl) expected.push_back("ZEPBaseUnknown::IsA");
      if (!broken) expected.push_back("ZEPITypeDictionary::FindTypeByName(Bracket)");
      EXPECT_EQ(expected, ZEPJournal::Steps(journal)) << ZEPJournal::Describe(journal);
      // What the host answered, as its journal shows it.
      std::string const implementation = promise.nullGetImpl ? "null" : ZEPSandbox::LabelOf(part);
      EXPECT_EQ(implementation, journal[1].detail);
      if (!promise.nullGetImpl) {
        EXPECT_EQ(promise.nullIsA ? "null" : "PCCMemBracket", journal[2].detail);
      }
    }
    ZEPExpectBalancedSince(mark);
  }
}

// A null late type name is not made into a text: no host string is made
// after IsA answers (on a host whose string made one from null, it would
// read from the null pointer).
TEST_F(BrokenPromisesTest, NoTextIsMadeOfANullName) {
  MakeObjects(Promise{"IsA answers null", true, false});
  ASSERT_FALSE(HasFatalFailure());
  ZEPListValZEPIType_var types;
  ZEPSandbox::JournalStringLifetimes(true);
  ZEPSandbox::ClearJournal();

  EXPECT_HR(E_FAIL, adapter->ListSupportedTypes(types));

  ZEPSandbox::JournalStringLifetimes(false);
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPJournal::Calls(ZEPSandbox::Journal());
  int const named = ZEPJournal::IndexOf(journal, "ZEPBaseUnknown::IsA");
  ASSERT_GE(named, 0) << ZEPJournal::Describe(journal);
  std::vector<ZEPSandbox::JournalEntry> const after(journal.begin() + named + 1, journal.end());
  EXPECT_EQ(0, ZEPJournal::Count(after, "ZEPUnicodeString::ZEPUnicodeString")) << ZEPJournal::Describe(journal);
  EXPECT_EQ(0, types.Size());
}

// The action adaptor logs its event for the implementation it is given:
// without one, the event log refuses the null object with E_INVALIDARG and
// the notification answers that refusal, logging nothing. A null late type
// name changes nothing there: the event log names the object from its own
// records.
TEST_F(BrokenPromisesTest, AttributeModificationAnswersTheLogsRefusal) {
  for (Promise const& promise : kPromises) {
    SCOPED_TRACE(promise.description);
    MakeObjects(promise);
    ASSERT_FALSE(HasFatalFailure());
    ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
    std::size_t const before = ZEPSandbox::EventCount();
    ZEPSandbox::ClearJournal();

    EXPECT_HR(promise.nullGetImpl ? E_INVALIDARG : S_OK, actions->AfterAttributeModification("V_count"));

    std::vector<ZEPSandbox::Event> const events = ZEPSandbox::Events();
    ASSERT_EQ(before + (promise.nullGetImpl ? 0 : 1), events.size());
    if (!promise.nullGetImpl) {
      EXPECT_THAT(events.back(), ZEPSandboxTesting::IsEvent("Product", "PCCMemBracket", ZEPSandbox::LabelOf(part),
                                                            ZEPPLMModelerEventModifyAttribute));
    }
    std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
    EXPECT_EQ(
        (std::vector<std::string>{
            "ZEPBaseUnknown::GetImpl", "ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices(Product)",
            promise.nullGetImpl ? "ZEPPLMCommonPrivateEventServices::LogPLMEvent(Product) -> E_INVALIDARG"
                                : "ZEPPLMCommonPrivateEventServices::LogPLMEvent(Product)",
            "ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices(Product)"}),
        StepsWithAnswers(journal))
        << ZEPJournal::Describe(journal);
    ZEPExpectBalancedSince(mark);
  }
}

// The model attributes never ask for the implementation or its name: their
// writes and events are those of a host that keeps its promises, also when
// the client core notifies the action adaptor, whose refusal it ignores.
TEST_F(BrokenPromisesTest, ModelAttributesDoNotDependOnThem) {
  for (Promise const& promise : kPromises) {
    for (bool notify : {false, true}) {
      Choices const choices = Notifying(notify);
      SCOPED_TRACE(std::string(promise.description) + ", " + Describe(choices));
      ZEPSandbox::SetHostChoices(choices);
      MakeObjects(promise);
      ASSERT_FALSE(HasFatalFailure());
      ASSERT_FALSE(HasFatalFailure());
      ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
      std::size_t const before = ZEPSandbox::EventCount();
      ZEPSandbox::ClearJournal();

      EXPECT_HR(S_OK, attributes->SetIntegerSva("V_count", 7));

      EXPECT_THAT(part, ZEPSandboxTesting::HoldsAttribute("V_count", 7));
      bool const actionLogs = notify && !promise.nullGetImpl;
      EXPECT_EQ(before + (actionLogs ? 2 : 1), ZEPSandbox::EventCount());
      std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
      std::vector<std::string> const steps = StepsWithAnswers(journal);
      std::string const delivery = "ZEPPLMClientCoreInformSEOnActionAdaptor::AfterAttributeModification(V_count)";
      if (notify) {
        EXPECT_THAT(steps, ::testing::Contains(promise.nullGetImpl ? delivery + " -> E_INVALIDARG" : delivery))
            << ZEPJournal::Describe(journal);
      }
      EXPECT_EQ(notify ? 1 : 0, ZEPJournal::Count(journal, "ZEPBaseUnknown::GetImpl")) << ZEPJournal::Describe(journal);
      EXPECT_EQ(0, ZEPJournal::Count(journal, "ZEPBaseUnknown::IsA")) << ZEPJournal::Describe(journal);
      ZEPExpectBalancedSince(mark);
      part = nullptr;
    }
  }
}

}  // namespace
