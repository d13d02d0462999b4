// The PLM event log and the client core's base for action notifications.

#include "ClientCoreTestSupport.h"

#include "ZEPPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPPLMCommonPrivateEventServices.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

using namespace ClientCoreTest;

// An extension with nothing of its own, to log as an object.
class Marker : public ZEPBaseUnknown {};

using Notifications = ZEPPLMClientCoreInformSEOnActionAdaptor;

class EventLogTest : public ZEPSandboxTest {
 protected:
  EventLogTest() {
    ZEPSandbox::DefineLateType("Part", {});
    ZEPSandbox::DefineLateType("Tool", {});
    part = ZEPSandbox::CreateComponent(
        "Part", {ZEPSandbox::MakeExtension<Marker>("Marker"),
                 ZEPSandbox::MakeExtension<Notifications, Notifications>("ZEPPLMClientCoreInformSEOnActionAdaptor")});
    tool = ZEPSandbox::CreateComponent("Tool", {});
    marker = ZEPSandbox::FindExtension(part, "Marker");
    notifications = ZEPSandbox::FindExtensionAs<Notifications>(part, "ZEPPLMClientCoreInformSEOnActionAdaptor");
  }

  ZEPBaseUnknown_var part;
  ZEPBaseUnknown_var tool;
  ZEPBaseUnknown* marker = nullptr;  // the component's
  Notifications* notifications = nullptr;
};

// "Product Part#1 (Part) 8" per event.
std::vector<std::string> Described(std::vector<ZEPSandbox::Event> const& events) {
  std::vector<std::string> texts;
  for (ZEPSandbox::Event const& event : events) {
    texts.push_back(event.category + " " + event.objectId + " (" + event.objectType + ") " +
                    std::to_string(event.action));
  }
  return texts;
}

// Events come back in the order they were logged, each with its category,
// the logged object's late type or extension name, its label and the action;
// naming the object asks nothing of it.
TEST_F(EventLogTest, EventsKeepTheirOrderAndNameTheObject) {
  ZEPSandbox::ClearJournal();
  {
    ZEPPLMCommonPrivateEventServices product("Product");
    EXPECT_HR(S_OK, product.LogPLMEvent(part, ZEPPLMModelerEventModifyAttribute));
    EXPECT_HR(S_OK, product.LogPLMEvent(marker, ZEPPLMModelerEventCreate));
    ZEPPLMCommonPrivateEventServices tooling("Tooling");
    EXPECT_HR(S_OK, tooling.LogPLMEvent(tool, ZEPPLMModelerEventDelete));
    EXPECT_HR(S_OK, product.LogPLMEvent(part, ZEPPLMModelerEventRename));
  }
  std::string const partLabel = ZEPSandbox::LabelOf(part);
  std::vector<std::string> const expected = {
      "Product " + partLabel + " (Part) 8",
      "Product " + partLabel + "/Marker (Marker) 1",
      "Tooling " + ZEPSandbox::LabelOf(tool) + " (Tool) 2",
      "Product " + partLabel + " (Part) 7",
  };
  EXPECT_EQ(expected, Described(ZEPSandbox::Events()));
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  EXPECT_EQ(0, ZEPJournal::Count(journal, "ZEPBaseUnknown::IsA")) << ZEPJournal::Describe(journal);
  EXPECT_EQ(0, ZEPJournal::Count(journal, "ZEPBaseUnknown::AddRef"));
}

// An object outside any component is named as the host knows it.
TEST_F(EventLogTest, ObjectOutsideAComponent) {
  ZEPBaseUnknown* loose = new Marker;
  ZEPPLMCommonPrivateEventServices("Product").LogPLMEvent(loose, ZEPPLMModelerEventModifyAttribute);
  std::vector<std::string> const expected = {"Product " + ZEPSandbox::LabelOf(loose) + " (ZEPBaseUnknown) 8"};
  EXPECT_EQ(expected, Described(ZEPSandbox::Events()));
  loose->Release();
}

// A null object, an empty category or an action outside the enumeration is
// refused and records nothing.
TEST_F(EventLogTest, RefusedEventsRecordNothing) {
  struct Case {
    char const* what;
    char const* category;
    bool nullObject;
    int action;
  };
  Case const cases[] = {
      {"null object", "Product", true, 8},
      {"empty category", "", false, 8},
      {"action 0", "Product", false, 0},
      {"action 9", "Product", false, 9},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.what);
    ZEPPLMCommonPrivateEventServices events(row.category);
    EXPECT_HR(E_INVALIDARG, events.LogPLMEvent(row.nullObject ? nullptr : part.Get(),
                                               static_cast<ZEPPLMModelerEventActionType>(row.action)));
    EXPECT_TRUE(ZEPSandbox::Events().empty());
  }
}

// A faulted log without effect records nothing; with effect it records and
// answers the code.
TEST_F(EventLogTest, FaultedLogRecordsOnlyWithEffect) {
  for (bool takesEffect : {false, true}) {
    SCOPED_TRACE(takesEffect ? "with effect" : "without effect");
    std::size_t const before = ZEPSandbox::Events().size();
    ZEPSandbox::InjectFault({"ZEPPLMCommonPrivateEventServices::LogPLMEvent", "Product", 1, E_FAIL, takesEffect});
    EXPECT_HR(E_FAIL, ZEPPLMCommonPrivateEventServices("Product").LogPLMEvent(part, ZEPPLMModelerEventModifyAttribute));
    EXPECT_EQ(before + (takesEffect ? 1 : 0), ZEPSandbox::Events().size());
  }
}

// The service's life and each log are journaled: the category as argument,
// the logged object and the action.
TEST_F(EventLogTest, ServiceIsJournaled) {
  ZEPSandbox::ClearJournal();
  ZEPPLMCommonPrivateEventServices("Product").LogPLMEvent(marker, ZEPPLMModelerEventModifyAttribute);
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  std::vector<std::string> const expected = {
      "ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices Product",
      "ZEPPLMCommonPrivateEventServices::LogPLMEvent " + ZEPSandbox::LabelOf(marker) + " Product=8 -> " +
          ZEPSandbox::DescribeResult(S_OK),
      "ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices Product",
  };
  ASSERT_EQ(expected.size(), journal.size()) << ZEPJournal::Describe(journal);
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(expected[i], ZEPJournal::Describe(journal[i]));
}

// Reset empties the log.
TEST_F(EventLogTest, ResetForgetsEvents) {
  ZEPPLMCommonPrivateEventServices("Product").LogPLMEvent(part, ZEPPLMModelerEventModifyAttribute);
  ASSERT_EQ(1u, ZEPSandbox::Events().size());
  ZEPSandbox::Reset();
  EXPECT_TRUE(ZEPSandbox::Events().empty());
}

// Events logged from several threads at once are all kept, each thread's in
// the order it logged them.
TEST_F(EventLogTest, EventsFromSeveralThreads) {
  constexpr int kThreads = 4;
  constexpr int kEvents = 100;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([this, t] {
      ZEPPLMCommonPrivateEventServices events(("Thread " + std::to_string(t)).c_str());
      for (int i = 0; i < kEvents; ++i) {
        events.LogPLMEvent(part, static_cast<ZEPPLMModelerEventActionType>(1 + i % 8));
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  std::vector<ZEPSandbox::Event> const events = ZEPSandbox::Events();
  ASSERT_EQ(static_cast<std::size_t>(kThreads * kEvents), events.size());
  std::vector<int> seen(kThreads, 0);
  for (ZEPSandbox::Event const& event : events) {
    int const thread = std::stoi(event.category.substr(7));
    EXPECT_EQ(1 + seen[static_cast<std::size_t>(thread)] % 8, event.action);
    ++seen[static_cast<std::size_t>(thread)];
  }
}

// Events of threads that ran one after the other, the reading thread's own
// between them, come back in the order they were logged; each thread logs
// more than one chunk of its store.
TEST_F(EventLogTest, ThreadsThatRanInTurnKeepTheirOrder) {
  constexpr int kEvents = 300;
  std::vector<std::string> expected;
  auto logEvents = [&](std::string const& category, int count) {
    ZEPPLMCommonPrivateEventServices events(category.c_str());
    for (int i = 0; i < count; ++i) {
      auto const action = static_cast<ZEPPLMModelerEventActionType>(1 + i % 8);
      EXPECT_HR(S_OK, events.LogPLMEvent(part, action));
    }
  };
  auto expectEvents = [&](std::string const& category, int count) {
    for (int i = 0; i < count; ++i) expected.push_back(category + " " + std::to_string(1 + i % 8));
  };
  // This thread's list is made first, so its number is the lowest.
  logEvents("Main", 3);
  expectEvents("Main", 3);
  for (int t = 0; t < 3; ++t) {
    std::string const category = "Thread" + std::to_string(t);
    std::thread([&] { logEvents(category, kEvents); }).join();
    expectEvents(category, kEvents);
    logEvents("Main", 2);
    expectEvents("Main", 2);
  }
  std::vector<std::string> logged;
  for (ZEPSandbox::Event const& event : ZEPSandbox::Events()) {
    logged.push_back(event.category + " " + std::to_string(event.action));
  }
  EXPECT_EQ(expected, logged);
}

// The base accepts every notification but the two deletion-in-context ones,
// which it leaves to the modeler (E_NOTIMPL); each is journaled on the
// adaptor, and can be faulted.
TEST_F(EventLogTest, NotificationBaseAnswers) {
  ZEPUnicodeString const text = "repository";
  ZEPIPLMClientCoreSpecializedEntity* entity = SpecializedEntityOf(part);
  ASSERT_NE(nullptr, entity);
  struct Case {
    char const* operation;
    std::function<HRESULT(Notifications&)> call;
    HRESULT expected;
  };
  Case const cases[] = {
      {"BeforeDelete", [](Notifications& n) { return n.BeforeDelete(); }, S_OK},
      {"BeforeDeleteInContext", [](Notifications& n) { return n.BeforeDeleteInContext(0); }, E_NOTIMPL},
      {"CheckBeforeDeleteInContext", [](Notifications& n) { return n.CheckBeforeDeleteInContext(-3); }, E_NOTIMPL},
      {"BeforeSynchronize", [&](Notifications& n) { return n.BeforeSynchronize(text, 2); }, S_OK},
      {"BeforeSynchronize", [&](Notifications& n) { return n.BeforeSynchronize(text); }, S_OK},
      {"BeforeBreak", [&](Notifications& n) { return n.BeforeBreak(text, 1); }, S_OK},
      {"BeforeBreak", [&](Notifications& n) { return n.BeforeBreak(text); }, S_OK},
      {"AfterAttributeModification", [&](Notifications& n) { return n.AfterAttributeModification(text); }, S_OK},
      {"AfterDuplicate", [&](Notifications& n) { return n.AfterDuplicate(entity); }, S_OK},
      {"AfterReplace", [](Notifications& n) { return n.AfterReplace(nullptr); }, S_OK},
      {"BeforeReplace", [](Notifications& n) { return n.BeforeReplace(); }, S_OK},
  };
  std::string const label = ZEPSandbox::LabelOf(notifications);
  for (Case const& row : cases) {
    std::string const operation = std::string("ZEPPLMClientCoreInformSEOnActionAdaptor::") + row.operation;
    SCOPED_TRACE(operation);
    ZEPSandbox::ClearJournal();
    EXPECT_HR(row.expected, row.call(*notifications));
    std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
    ASSERT_EQ(1u, journal.size()) << ZEPJournal::Describe(journal);
    EXPECT_EQ(operation, journal[0].operation);
    EXPECT_EQ(label, journal[0].object);
    EXPECT_EQ(row.expected, journal[0].result);

    ZEPSandbox::InjectFault({operation, "", 1, E_UNEXPECTED, false});
    EXPECT_HR(E_UNEXPECTED, row.call(*notifications));
    ZEPSandbox::ClearFaults();
  }
  EXPECT_TRUE(ZEPSandbox::Events().empty());
  entity->Release();
}

}  // namespace
