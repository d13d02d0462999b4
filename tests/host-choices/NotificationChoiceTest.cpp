// The library on a client core that notifies the object of an attribute
// modification during the write that made it: the model attributes' writes
// then run the action adaptor inside them.

#include "HostChoicesTestSupport.h"

#include "ZEPPLMModelerEventActionType.h"
#include "ZEPRawCollint.h"
#include "ZEPTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace HostChoicesTest;
using ZEPSandbox::DateValue;
using ZEPSandboxTesting::AttributeValue;
using ZEPSandboxTesting::IsEvent;

ZEPRawCollint Integers(std::vector<int> const& values) {
  ZEPRawCollint collection;
  for (int value : values) collection.Append(value);
  return collection;
}

ZEPTime Date(long long seconds) {
  ZEPTime date;
  date.Settime_t(seconds);
  return date;
}

class NotificationTest : public Fixture {
 protected:
  void SetUp() override { DefinePart(); }

  // A part with the model attributes and the action adaptor, V_counts
  // holding 1 and V_dues 5 seconds.
  void MakeObjects(bool actions = true, ZEPSandbox::ComponentOptions const& options = ZEPSandbox::ComponentOptions()) {
    part = MakePart("Part", actions, false, options);
    attributes = Find<ZEPEPsiModelAttributesPsiAdaptor2>(part, kModelAttributes);
    ASSERT_NE(nullptr, attributes);
    ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_counts", {1}));
    ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_dues", {DateValue{5}}));
    partLabel = ZEPSandbox::LabelOf(part);
    attributesLabel = ZEPSandbox::LabelOf(attributes);
  }

  // The event of the action adaptor (for the implementation) and the model
  // attributes' own.
  ::testing::Matcher<ZEPSandbox::Event const&> ActionEvent() const {
    return IsEvent("Product", "Part", partLabel, ZEPPLMModelerEventModifyAttribute);
  }
  ::testing::Matcher<ZEPSandbox::Event const&> AttributesEvent() const {
    return IsEvent("Product", kModelAttributes, attributesLabel, ZEPPLMModelerEventModifyAttribute);
  }

  ZEPBaseUnknown_var part;
  ZEPEPsiModelAttributesPsiAdaptor2* attributes = nullptr;
  std::string partLabel;
  std::string attributesLabel;
};

struct WriteCase {
  char const* description;
  std::function<HRESULT(ZEPEPsiModelAttributesPsiAdaptor2&)> write;
  std::vector<ZEPSandbox::Fault> faults;
  HRESULT expected;
  char const* attribute;  // the attribute the write is about
  std::vector<AttributeValue> values;
  int notifications;  // the client core's, when it notifies
  bool ownEvent;      // the model attributes' event after the write
};

// The client core notifies once per write it made and answered as a
// success: a single value once, a list replacement once per append and per
// removal, a positional date for its insertion and its removal. Neither a
// refused write nor a success that did nothing notifies, nor one answered
// as a failure after it wrote. The write's result, what it stored and the
// model attributes' own event are the same whether the client core
// notifies or not; the action adaptor's events, naming the implementation,
// come inside the write, before the model attributes' own.
TEST_F(NotificationTest, EveryWriteMadeNotifiesOnce) {
  char const kSetInteger[] = "ZEPPLMClientCoreAttrMgr::SetInteger";
  WriteCase const cases[] = {
      {"a single value", [](auto& a) { return a.SetIntegerSva("V_count", 7); }, {}, S_OK, "V_count", {7}, 1, true},
      {"an undeclared attribute",
       [](auto& a) { return a.SetIntegerSva("V_none", 7); },
       {},
       E_INVALIDARG,
       "V_count",
       {},
       0,
       false},
      {"a positive code after the write",
       [](auto& a) { return a.SetIntegerSva("V_count", 7); },
       {{kSetInteger, "", 1, S_FALSE, true}},
       S_FALSE,
       "V_count",
       {7},
       1,
       true},
      {"a success that wrote nothing",
       [](auto& a) { return a.SetIntegerSva("V_count", 7); },
       {{kSetInteger, "", 1, S_OK, false}},
       S_OK,
       "V_count",
       {},
       0,
       true},
      {"a failure after the write",
       [](auto& a) { return a.SetIntegerSva("V_count", 7); },
       {{kSetInteger, "", 1, E_FAIL, true}},
       E_FAIL,
       "V_count",
       {7},
       0,
       false},
      {"a list over one old value",
       [](auto& a) {
         return a.SetIntegerMva("V_counts", Integers({4, 5}));
       },
       {},
       S_OK,
       "V_counts",
       {4, 5},
       3,
       true},
      // The adaptor takes back the value it appended: that removal is a
      // write of its own, and notifies too.
      {"a list whose second append fails",
       [](auto& a) {
         return a.SetIntegerMva("V_counts", Integers({4, 5}));
       },
       {{"ZEPPLMClientCoreAttrCollection::AppendInteger", "", 2, E_FAIL, false}},
       E_FAIL,
       "V_counts",
       {1},
       2,
       false},
      {"a date at the position of the old one",
       [](auto& a) { return a.SetDateMva("V_dues", Date(60), 1); },
       {},
       S_OK,
       "V_dues",
       {DateValue{60}},
       2,
       true},
  };
  for (WriteCase const& row : cases) {
    for (bool notify : {false, true}) {
      Choices const choices = Notifying(notify);
      SCOPED_TRACE(std::string(row.description) + ", " + Describe(choices));
      ZEPSandbox::SetHostChoices(choices);
      MakeObjects();
      ASSERT_FALSE(HasFatalFailure());
      for (ZEPSandbox::Fault const& fault : row.faults) ASSERT_HR(S_OK, ZEPSandbox::InjectFault(fault));
      ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
      std::size_t const before = ZEPSandbox::EventCount();
      ZEPSandbox::ClearJournal();

      EXPECT_HR(row.expected, row.write(*attributes));

      EXPECT_EQ(row.values, ZEPSandboxTesting::AttributeValues(part, row.attribute));
      std::vector<::testing::Matcher<ZEPSandbox::Event const&>> events;
      if (notify) events.assign(static_cast<std::size_t>(row.notifications), ActionEvent());
      if (row.ownEvent) events.push_back(AttributesEvent());
      std::vector<ZEPSandbox::Event> const all = ZEPSandbox::Events();
      EXPECT_THAT(std::vector<ZEPSandbox::Event>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()),
                  ::testing::ElementsAreArray(events));
      std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
      EXPECT_EQ(notify ? row.notifications : 0,
                ZEPJournal::Count(journal, "ZEPPLMClientCoreInformSEOnActionAdaptor::AfterAttributeModification"))
          << ZEPJournal::Describe(journal);
      ZEPExpectBalancedSince(mark);
      ZEPSandbox::TakeFaultsFired();
      part = nullptr;
    }
  }
}

// The notification runs inside the write, after the client core's setter
// and before the manager is gone: the action adaptor asks for the
// implementation and logs for it there; the model attributes log their own
// event after the manager and the entity are given back, as without it.
TEST_F(NotificationTest, TheActionAdaptorRunsInsideTheWrite) {
  std::vector<std::string> const entity = {"ZEPBaseUnknown::QueryInterface(ZEPIPLMClientCoreSpecializedEntity)"};
  std::vector<std::string> const event = {
      "ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices(Product)",
      "ZEPPLMCommonPrivateEventServices::LogPLMEvent(Product)",
      "ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices(Product)"};
  auto notification = [&](char const* attribute) {
    std::vector<std::string> steps = {
        std::string("ZEPPLMClientCoreInformSEOnActionAdaptor::AfterAttributeModification(") + attribute + ")",
        "ZEPBaseUnknown::GetImpl"};
    steps.insert(steps.end(), event.begin(), event.end());
    return steps;
  };
  auto joined = [](std::vector<std::vector<std::string>> const& parts) {
    std::vector<std::string> steps;
    for (auto const& part : parts) steps.insert(steps.end(), part.begin(), part.end());
    return steps;
  };

  for (bool notify : {false, true}) {
    Choices const choices = Notifying(notify);
    SCOPED_TRACE(Describe(choices));
    ZEPSandbox::SetHostChoices(choices);
    MakeObjects();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<std::string> const nothing;
    ZEPSandbox::ClearJournal();

    EXPECT_HR(S_OK, attributes->SetIntegerSva("V_count", 7));
    std::vector<ZEPSandbox::JournalEntry> journal = ZEPSandbox::Journal();
    EXPECT_EQ(
        joined({entity,
                {"ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr", "ZEPPLMClientCoreAttrMgr::SetInteger(V_count)"},
                notify ? notification("V_count") : nothing,
                {"ZEPPLMClientCoreAttrMgr::~ZEPPLMClientCoreAttrMgr"},
                event}),
        ZEPJournal::Steps(ZEPJournal::Calls(journal)))
        << ZEPJournal::Describe(journal);
    if (notify) {
      int const delivery =
          ZEPJournal::IndexOf(journal, "ZEPPLMClientCoreInformSEOnActionAdaptor::AfterAttributeModification");
      ASSERT_GE(delivery, 0);
      EXPECT_EQ(partLabel + "/" + kActions, journal[static_cast<std::size_t>(delivery)].object);
      EXPECT_EQ("notification", journal[static_cast<std::size_t>(delivery)].detail);
      EXPECT_THAT(journal[static_cast<std::size_t>(delivery)], ZEPSandboxTesting::AnsweredWith(S_OK));
    }

    ZEPSandbox::ClearJournal();
    EXPECT_HR(S_OK, attributes->SetIntegerMva("V_counts", Integers({4, 5})));
    journal = ZEPSandbox::Journal();
    EXPECT_EQ(joined({entity,
                      {"ZEPPLMClientCoreAttrMgr::ZEPPLMClientCoreAttrMgr",
                       "ZEPPLMClientCoreAttrCollection::ZEPPLMClientCoreAttrCollection(V_counts)",
                       "ZEPPLMClientCoreAttrCollection::GetSize(V_counts)",
                       "ZEPPLMClientCoreAttrCollection::AppendInteger(V_counts)"},
                      notify ? notification("V_counts") : nothing,
                      {"ZEPPLMClientCoreAttrCollection::AppendInteger(V_counts)"},
                      notify ? notification("V_counts") : nothing,
                      {"ZEPPLMClientCoreAttrCollection::Remove(V_counts)"},
                      notify ? notification("V_counts") : nothing,
                      event,
                      {"ZEPPLMClientCoreAttrCollection::~ZEPPLMClientCoreAttrCollection",
                       "ZEPPLMClientCoreAttrMgr::~ZEPPLMClientCoreAttrMgr"}}),
              ZEPJournal::Steps(ZEPJournal::Calls(journal)))
        << ZEPJournal::Describe(journal);
    part = nullptr;
  }
}

// The notification's answer is the client core's to ignore: when the event
// log refuses the action adaptor's event, the adaptor answers the refusal,
// and the write still answers its own success and logs its own event.
TEST_F(NotificationTest, ARefusedNotificationLeavesTheWriteAlone) {
  ZEPSandbox::SetHostChoices(Notifying(true));
  MakeObjects();
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_HR(S_OK, ZEPSandbox::InjectFault({"ZEPPLMCommonPrivateEventServices::LogPLMEvent", "", 1, E_ACCESSDENIED}));
  ZEPSandbox::ClearJournal();

  EXPECT_HR(S_OK, attributes->SetIntegerSva("V_count", 7));

  EXPECT_THAT(part, ZEPSandboxTesting::HoldsAttribute("V_count", 7));
  EXPECT_THAT(ZEPSandbox::Events(), ::testing::ElementsAre(AttributesEvent()));
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  EXPECT_THAT(
      StepsWithAnswers(journal),
      ::testing::IsSupersetOf({"ZEPPLMClientCoreInformSEOnActionAdaptor::AfterAttributeModification(V_count) -> "
                               "E_ACCESSDENIED",
                               "ZEPPLMCommonPrivateEventServices::LogPLMEvent(Product) -> E_ACCESSDENIED"}))
      << ZEPJournal::Describe(journal);
}

// Only an object with an action face is notified: without one, a write on a
// notifying client core is the write of a silent one.
TEST_F(NotificationTest, AnObjectWithoutActionsIsNotNotified) {
  ZEPSandbox::SetHostChoices(Notifying(true));
  MakeObjects(false);
  ASSERT_FALSE(HasFatalFailure());
  ZEPSandbox::ClearJournal();

  EXPECT_HR(S_OK, attributes->SetIntegerSva("V_count", 7));
  EXPECT_HR(S_OK, attributes->SetIntegerMva("V_counts", Integers({4, 5})));

  EXPECT_THAT(ZEPSandbox::Events(), ::testing::ElementsAre(AttributesEvent(), AttributesEvent()));
  EXPECT_EQ(0, ZEPJournal::Count(ZEPSandbox::Journal(),
                                 "ZEPPLMClientCoreInformSEOnActionAdaptor::AfterAttributeModification"));
}

}  // namespace
