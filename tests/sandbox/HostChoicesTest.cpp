// The host choices and broken promises as the sandbox answers them: the
// string's replacement and number reading, the client core's notification
// during a write, and IsA and GetImpl answering null.

#include "ClientCoreTestSupport.h"

#include "ZEPPLMClientCoreAttrCollection.h"
#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPSandboxExtension.h"

#include <algorithm>
#include <climits>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Choices = ZEPSandbox::HostChoices;
using ClientCoreTest::Scalars;
using ClientCoreTest::TimeAt;

Choices FirstOccurrence() {
  Choices choices;
  choices.replaceSubString = Choices::Replacement::FirstOccurrence;
  return choices;
}

Choices LeadingNumber() {
  Choices choices;
  choices.convertToNum = Choices::NumberText::LeadingNumber;
  return choices;
}

Choices Notifying() {
  Choices choices;
  choices.notifyDuringWrite = true;
  return choices;
}

// ---------------------------------------------------------------- choosing

class HostChoicesTest : public ZEPSandboxTest {};

// What is set is what is answered, each choice on its own; Reset gives the
// defaults back.
TEST_F(HostChoicesTest, ChosenUntilReset) {
  auto same = [](Choices const& left, Choices const& right) {
    return left.replaceSubString == right.replaceSubString && left.convertToNum == right.convertToNum &&
           left.notifyDuringWrite == right.notifyDuringWrite;
  };
  EXPECT_TRUE(same(Choices(), ZEPSandbox::GetHostChoices()));
  for (Choices const& chosen : {FirstOccurrence(), LeadingNumber(), Notifying()}) {
    ZEPSandbox::SetHostChoices(chosen);
    EXPECT_TRUE(same(chosen, ZEPSandbox::GetHostChoices()));
    ZEPSandbox::Reset();
    EXPECT_TRUE(same(Choices(), ZEPSandbox::GetHostChoices()));
  }
  EXPECT_EQ(Choices::Replacement::EveryOccurrence, Choices().replaceSubString);
  EXPECT_EQ(Choices::NumberText::WholeText, Choices().convertToNum);
  EXPECT_FALSE(Choices().notifyDuringWrite);
}

// ---------------------------------------------------------------- strings

// First-only replaces the leftmost occurrence and answers 1, or nothing and
// 0; what it leaves is not looked at again.
TEST_F(HostChoicesTest, ReplacementOfTheFirstOccurrence) {
  struct Case {
    char const* text;
    char const* find;
    char const* replacement;
    char const* every;
    int everyCount;
    char const* first;
  };
  Case const cases[] = {
      {"PCCMemOSM_PCCMemBracket", "PCCMem", "", "OSM_Bracket", 2, "OSM_PCCMemBracket"},
      {"aXbXc", "X", "", "abc", 2, "abXc"},
      {"aaaa", "aa", "b", "bb", 2, "baa"},
      {"PCCMemPart", "PCCMem", "", "Part", 1, "Part"},
      {"abc", "d", "x", "abc", 0, "abc"},
      {"abc", "", "x", "abc", 0, "abc"},
      {"", "a", "x", "", 0, ""},
  };
  for (Case const& row : cases) {
    for (bool firstOnly : {false, true}) {
      SCOPED_TRACE(std::string(row.text) + " / " + row.find + (firstOnly ? ", first" : ", every"));
      ZEPSandbox::SetHostChoices(firstOnly ? FirstOccurrence() : Choices());
      ZEPUnicodeString text(row.text);
      int const expectedCount = firstOnly ? (row.everyCount > 0 ? 1 : 0) : row.everyCount;
      EXPECT_EQ(expectedCount, text.ReplaceSubString(row.find, row.replacement));
      EXPECT_STREQ(firstOnly ? row.first : row.every, text.ConvertToChar());
    }
  }
}

// The leading-number reading takes blanks, a sign and at least one digit
// and leaves the rest unread; a text without a number, out of range or read
// with another format fails and leaves the out-value.
TEST_F(HostChoicesTest, ReadingOfALeadingNumber) {
  long long const kPoison = 0x5A5A5A5ALL;
  struct Case {
    char const* text;
    int whole;  // answered under the whole-text reading
    int leading;
    long long value;  // read under the leading-number reading
  };
  Case const cases[] = {
      {"86400", 1, 1, 86400},
      {"  12\t", 1, 1, 12},
      {"86400abc", 0, 1, 86400},
      {"12 3", 0, 1, 12},
      {"-42x", 0, 1, -42},
      {"+7+", 0, 1, 7},
      {"1.5", 0, 1, 1},
      {"0x10", 0, 1, 0},
      {"9223372036854775807z", 0, 1, LLONG_MAX},
      {"-9223372036854775808z", 0, 1, LLONG_MIN},
      {"9223372036854775808z", 0, 0, kPoison},
      {"a12", 0, 0, kPoison},
      {"", 0, 0, kPoison},
      {"   ", 0, 0, kPoison},
      {"+-1", 0, 0, kPoison},
      {"- 1", 0, 0, kPoison},
  };
  for (Case const& row : cases) {
    for (bool leading : {false, true}) {
      SCOPED_TRACE(std::string("\"") + row.text + (leading ? "\", leading" : "\", whole"));
      ZEPSandbox::SetHostChoices(leading ? LeadingNumber() : Choices());
      long long value = kPoison;
      int const answered = leading ? row.leading : row.whole;
      EXPECT_EQ(answered, ZEPUnicodeString(row.text).ConvertToNum(&value, "%I64d"));
      EXPECT_EQ(answered == 0 ? kPoison : row.value, value);
    }
  }
  ZEPSandbox::SetHostChoices(LeadingNumber());
  long long value = 5;
  EXPECT_EQ(0, ZEPUnicodeString("12abc").ConvertToNum(&value, "%lld"));
  EXPECT_EQ(5, value);
}

// ---------------------------------------------------------------- notification

// An action face of the host's own base, which answers the notification
// itself; with `writes`, it also writes V_count through the client core, as
// a module's adaptor might.
class RecordingActions : public ZEPPLMClientCoreInformSEOnActionAdaptor {
 public:
  ZEPUnicodeString const* key = nullptr;
  bool writes = false;

  HRESULT AfterAttributeModification(ZEPUnicodeString const& attributeName) override {
    ZEPSandbox::RecordExtensionCall(this,
                                    std::string("AfterAttributeModification(") + attributeName.ConvertToChar() + ")");
    if (writes && key != nullptr) {
      ZEPIPLMClientCoreSpecializedEntity* entity = ClientCoreTest::SpecializedEntityOf(this);
      {
        ZEPPLMClientCoreAttrMgr manager(entity, *key);
        manager.SetInteger("V_count", 99);
      }
      if (entity != nullptr) entity->Release();
    }
    return ZEPPLMClientCoreInformSEOnActionAdaptor::AfterAttributeModification(attributeName);
  }
};

class WriteNotificationTest : public ClientCoreTest::Fixture {
 protected:
  WriteNotificationTest() {
    watched = ZEPSandbox::CreateComponent(
        "Part", {ZEPSandbox::MakeExtension<RecordingActions, ZEPPLMClientCoreInformSEOnActionAdaptor>("Actions")});
    actions = ZEPSandbox::FindExtensionAs<RecordingActions>(watched, "Actions");
    actions->key = &productKey;
    watchedEntity = ClientCoreTest::SpecializedEntityOf(watched);
    ZEPSandbox::WriteAttribute(watched, "V_counts", {1, 2});
    ZEPSandbox::WriteAttribute(watched, "V_dates", {ClientCoreTest::DateValue{5}});
  }
  ~WriteNotificationTest() override {
    if (watchedEntity != nullptr) watchedEntity->Release();
  }

  std::vector<std::string> Notified() const { return ZEPSandboxTesting::ExtensionCallsOf(actions); }

  ZEPBaseUnknown_var watched;
  RecordingActions* actions = nullptr;
  ZEPIPLMClientCoreSpecializedEntity* watchedEntity = nullptr;  // counted
};

// Each write that stores and answers success notifies once, with the
// attribute's name; reads, sizes and refusals do not, nor a fault that
// answers success without doing the work, nor one that answers a failure
// after it. Without the choice nothing is notified.
TEST_F(WriteNotificationTest, WritesThatTookPlaceNotify) {
  using Write = std::function<HRESULT(ZEPPLMClientCoreAttrMgr&, ZEPPLMClientCoreAttrCollection&)>;
  struct Case {
    char const* description;
    char const* collection;  // the attribute the collection is made on
    Write write;
    std::vector<ZEPSandbox::Fault> faults;
    HRESULT expected;
    std::vector<std::string> notified;
  };
  char const kSetInteger[] = "ZEPPLMClientCoreAttrMgr::SetInteger";
  Case const cases[] = {
      {"SetInteger",
       "V_counts",
       [](auto& m, auto&) { return m.SetInteger("V_count", 3); },
       {},
       S_OK,
       {"AfterAttributeModification(V_count)"}},
      {"SetBoolean",
       "V_counts",
       [](auto& m, auto&) { return m.SetBoolean("V_flag", 1); },
       {},
       S_OK,
       {"AfterAttributeModification(V_flag)"}},
      {"SetDouble",
       "V_counts",
       [](auto& m, auto&) { return m.SetDouble("V_mass", 2.5); },
       {},
       S_OK,
       {"AfterAttributeModification(V_mass)"}},
      {"SetString",
       "V_counts",
       [](auto& m, auto&) { return m.SetString("V_name", "Steel"); },
       {},
       S_OK,
       {"AfterAttributeModification(V_name)"}},
      {"SetDate",
       "V_counts",
       [](auto& m, auto&) { return m.SetDate("V_created", TimeAt(60)); },
       {},
       S_OK,
       {"AfterAttributeModification(V_created)"}},
      {"AppendInteger",
       "V_counts",
       [](auto&, auto& c) { return c.AppendInteger(3); },
       {},
       S_OK,
       {"AfterAttributeModification(V_counts)"}},
      {"AppendString",
       "V_names",
       [](auto&, auto& c) { return c.AppendString("x"); },
       {},
       S_OK,
       {"AfterAttributeModification(V_names)"}},
      {"InsertDate",
       "V_dates",
       [](auto&, auto& c) { return c.InsertDate(1, TimeAt(60)); },
       {},
       S_OK,
       {"AfterAttributeModification(V_dates)"}},
      {"Remove",
       "V_counts",
       [](auto&, auto& c) { return c.Remove(2); },
       {},
       S_OK,
       {"AfterAttributeModification(V_counts)"}},
      {"a read",
       "V_counts",
       [](auto& m, auto&) {
         int value = 0;
         return m.GetInteger("V_count", value);
       },
       {},
       S_OK,
       {}},
      {"GetSize",
       "V_counts",
       [](auto&, auto& c) {
         int size = 0;
         return c.GetSize(size);
       },
       {},
       S_OK,
       {}},
      {"a write of the wrong kind",
       "V_counts",
       [](auto& m, auto&) { return m.SetDouble("V_count", 1.0); },
       {},
       E_INVALIDARG,
       {}},
      {"a removal out of range", "V_counts", [](auto&, auto& c) { return c.Remove(100); }, {}, E_INVALIDARG, {}},
      {"an append of the wrong kind",
       "V_counts",
       [](auto&, auto& c) { return c.AppendString("x"); },
       {},
       E_INVALIDARG,
       {}},
      {"success without effect",
       "V_counts",
       [](auto& m, auto&) { return m.SetInteger("V_count", 3); },
       {{kSetInteger, "", 1, S_OK, false}},
       S_OK,
       {}},
      {"success with effect over a refusal",
       "V_counts",
       [](auto& m, auto&) { return m.SetInteger("V_none", 3); },
       {{kSetInteger, "", 1, S_OK, true}},
       S_OK,
       {}},
      {"failure after effect",
       "V_counts",
       [](auto& m, auto&) { return m.SetInteger("V_count", 3); },
       {{kSetInteger, "", 1, E_FAIL, true}},
       E_FAIL,
       {}},
      {"a positive code after effect",
       "V_counts",
       [](auto& m, auto&) { return m.SetInteger("V_count", 3); },
       {{kSetInteger, "", 1, S_FALSE, true}},
       S_FALSE,
       {"AfterAttributeModification(V_count)"}},
  };
  for (Case const& row : cases) {
    for (bool notify : {false, true}) {
      SCOPED_TRACE(std::string(row.description) + (notify ? ", notifying" : ", silent"));
      ZEPSandbox::SetHostChoices(notify ? Notifying() : Choices());
      ZEPSandbox::ClearExtensionCalls();
      ZEPPLMClientCoreAttrMgr manager(watchedEntity, productKey);
      ZEPPLMClientCoreAttrCollection collection(manager, row.collection, 1);
      for (ZEPSandbox::Fault const& fault : row.faults) ASSERT_HR(S_OK, ZEPSandbox::InjectFault(fault));

      EXPECT_HR(row.expected, row.write(manager, collection));

      EXPECT_EQ(notify ? row.notified : std::vector<std::string>{}, Notified());
      ZEPSandbox::ClearFaults();
    }
  }
}

// The delivery is journaled on the action face, inside the write: after the
// write's own entry, with the detail "notification" and the face's answer,
// which the write ignores. This face leaves the answer to the host's base,
// whose own entry follows.
TEST_F(WriteNotificationTest, DeliveryIsJournaledInsideTheWrite) {
  ZEPSandbox::SetHostChoices(Notifying());
  std::string const face = ZEPSandbox::LabelOf(actions);
  char const kNotification[] = "ZEPPLMClientCoreInformSEOnActionAdaptor::AfterAttributeModification";
  ZEPPLMClientCoreAttrMgr manager(watchedEntity, productKey);
  ASSERT_HR(S_OK, ZEPSandbox::InjectFault({kNotification, "", 1, E_UNEXPECTED, false}));
  ZEPSandbox::ClearJournal();

  EXPECT_HR(S_OK, manager.SetInteger("V_count", 3));

  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  using ZEPSandboxTesting::AnsweredWith;
  using ZEPSandboxTesting::IsCall;
  EXPECT_THAT(
      journal,
      ::testing::ElementsAre(
          ::testing::AllOf(IsCall("ZEPPLMClientCoreAttrMgr::SetInteger", "V_count", "3"), AnsweredWith(S_OK)),
          ::testing::AllOf(IsCall(kNotification, "V_count", "notification"),
                           ::testing::Field(&ZEPSandbox::JournalEntry::object, face), AnsweredWith(E_UNEXPECTED)),
          ::testing::AllOf(IsCall(kNotification, "V_count", ""), AnsweredWith(E_UNEXPECTED))))
      << ZEPJournal::Describe(journal);
  EXPECT_THAT(watched, ZEPSandboxTesting::HoldsAttribute("V_count", 3));

  // Not journaled while calls are not; delivered all the same.
  ZEPSandbox::SetCallsJournaled(false);
  ZEPSandbox::ClearJournal();
  ZEPSandbox::ClearExtensionCalls();
  EXPECT_HR(S_OK, manager.SetInteger("V_count", 4));
  EXPECT_TRUE(ZEPSandbox::Journal().empty());
  EXPECT_EQ(std::vector<std::string>{"AfterAttributeModification(V_count)"}, Notified());
}

// A face that writes while it is notified is not notified of its own write:
// the first write's notification is the only one, and both writes land.
TEST_F(WriteNotificationTest, AWriteDuringANotificationNotifiesNoOne) {
  ZEPSandbox::SetHostChoices(Notifying());
  actions->writes = true;
  ZEPPLMClientCoreAttrMgr manager(watchedEntity, productKey);

  EXPECT_HR(S_OK, manager.SetString("V_name", "Steel"));

  EXPECT_EQ(std::vector<std::string>{"AfterAttributeModification(V_name)"}, Notified());
  EXPECT_THAT(watched, ZEPSandboxTesting::HoldsAttribute("V_count", 99));
  EXPECT_THAT(watched, ZEPSandboxTesting::HoldsAttribute("V_name", "Steel"));

  // Once the delivery is over, the next write notifies again.
  actions->writes = false;
  EXPECT_HR(S_OK, manager.SetInteger("V_count", 5));
  EXPECT_EQ((std::vector<std::string>{"AfterAttributeModification(V_name)", "AfterAttributeModification(V_count)"}),
            Notified());
}

// Writers on several threads are each notified of their own writes: one
// delivery per write, the face's references given back.
TEST_F(WriteNotificationTest, WritersOnSeveralThreads) {
  ZEPSandbox::SetHostChoices(Notifying());
  ZEPSandbox::SetCallsJournaled(false);
  ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
  int const kThreads = 4;
  int const kWrites = 200;
  std::vector<std::thread> writers;
  for (int thread = 0; thread < kThreads; ++thread) {
    writers.emplace_back([this, thread] {
      ZEPPLMClientCoreAttrMgr manager(watchedEntity, productKey);
      ZEPPLMClientCoreAttrCollection collection(manager, "V_counts", 1);
      for (int write = 0; write < kWrites; ++write) {
        if ((write & 1) == 0) {
          manager.SetInteger("V_count", thread * kWrites + write);
        } else {
          collection.AppendInteger(write);
        }
      }
    });
  }
  for (std::thread& writer : writers) writer.join();

  std::vector<std::string> const notified = Notified();
  EXPECT_EQ(static_cast<std::size_t>(kThreads * kWrites), notified.size());
  EXPECT_EQ(kThreads * kWrites / 2,
            std::count(notified.begin(), notified.end(), std::string("AfterAttributeModification(V_count)")));
  ZEPExpectBalancedSince(mark);
}

// An object without an action face, or one whose component is gone, is
// written (or refused) without a notification.
TEST_F(WriteNotificationTest, NoFaceNoNotification) {
  ZEPSandbox::SetHostChoices(Notifying());
  ZEPPLMClientCoreAttrMgr plain(entity, productKey);
  ZEPSandbox::ClearJournal();
  EXPECT_HR(S_OK, plain.SetInteger("V_count", 3));
  EXPECT_EQ(0, ZEPJournal::Count(ZEPSandbox::Journal(),
                                 "ZEPPLMClientCoreInformSEOnActionAdaptor::AfterAttributeModification"));

  ZEPPLMClientCoreAttrMgr watchedManager(watchedEntity, productKey);
  ZEPSandbox::DestroyComponent(watched);
  actions = nullptr;  // gone with its component
  EXPECT_HR(E_FAIL, watchedManager.SetInteger("V_count", 3));
  EXPECT_TRUE(ZEPSandbox::ExtensionCalls().empty());
}

// ---------------------------------------------------------------- broken promises

class Extension : public ZEPBaseUnknown {};

class BrokenPromiseAnswersTest : public ZEPSandboxTest {
 protected:
  BrokenPromiseAnswersTest() { ZEPSandbox::DefineLateType("Part", {}); }

  ZEPBaseUnknown_var Make(bool nullIsA, bool nullGetImpl) {
    ZEPSandbox::ComponentOptions options;
    options.nullIsA = nullIsA;
    options.nullGetImpl = nullGetImpl;
    return ZEPSandbox::CreateComponent("Part", {ZEPSandbox::MakeExtension<Extension>("Extension")}, options);
  }
};

// IsA answers null on the implementation alone, GetImpl null on every
// member; each is journaled as "null". Nothing else changes: the other
// members' names, the routing of QueryInterface, the labels and the events.
TEST_F(BrokenPromiseAnswersTest, OnlyTheAnswersOfIsAAndGetImplChange) {
  struct Case {
    bool nullIsA;
    bool nullGetImpl;
  };
  for (Case const row : {Case{false, false}, Case{true, false}, Case{false, true}, Case{true, true}}) {
    SCOPED_TRACE(std::string(row.nullIsA ? "null IsA" : "IsA") + ", " + (row.nullGetImpl ? "null GetImpl" : "GetImpl"));
    ZEPBaseUnknown_var part = Make(row.nullIsA, row.nullGetImpl);
    ZEPBaseUnknown* extension = ZEPSandbox::FindExtension(part, "Extension");
    ZEPIPLMClientCoreSpecializedEntity* entity = ClientCoreTest::SpecializedEntityOf(part);
    ASSERT_TRUE(extension != nullptr && entity != nullptr);
    ZEPSandbox::ClearJournal();

    char const* const name = part->IsA();
    if (row.nullIsA) {
      EXPECT_EQ(nullptr, name);
    } else {
      EXPECT_STREQ("Part", name);
    }
    EXPECT_STREQ("Extension", extension->IsA());
    for (ZEPBaseUnknown const* member :
         {static_cast<ZEPBaseUnknown const*>(part.Get()), static_cast<ZEPBaseUnknown const*>(extension),
          static_cast<ZEPBaseUnknown const*>(entity)}) {
      EXPECT_EQ(row.nullGetImpl ? nullptr : part.Get(), member->GetImpl(0));
    }
    std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
    ASSERT_EQ(5u, journal.size()) << ZEPJournal::Describe(journal);
    EXPECT_EQ(row.nullIsA ? "null" : "Part", journal[0].detail);
    EXPECT_EQ("Extension", journal[1].detail);
    for (std::size_t at = 2; at < 5; ++at) {
      EXPECT_EQ(row.nullGetImpl ? "null" : ZEPSandbox::LabelOf(part), journal[at].detail);
    }

    EXPECT_EQ(1, part->IsAKindOf("Part"));
    EXPECT_EQ(1, extension->IsEqual(part.Get()));
    ZEPIPLMClientCoreSpecializedEntity* again = ClientCoreTest::SpecializedEntityOf(extension);
    EXPECT_EQ(entity, again);
    if (again != nullptr) again->Release();
    entity->Release();
  }
}

}  // namespace
