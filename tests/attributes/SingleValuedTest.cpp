// The model-attributes adaptor's single-valued reads and writes, its fixed
// answers and its attribute-modification event, driven through the sandbox.

#include "AccessorTestSupport.h"

#include <string>
#include <vector>

namespace {

using AccessorTest::Date;
using AccessorTest::EntityQueryFault;
using AccessorTest::kOtherSuccess;
using AccessorTest::PartTest;
using ZEPSandbox::AttributeScalar;
using ZEPSandbox::DateValue;

using AccessorTest::kEntityQuery;
using AccessorTest::kEventSteps;
using AccessorTest::kManagerGone;
using AccessorTest::kManagerMade;

std::vector<std::string> Joined(std::vector<std::string> steps, std::vector<std::string> const& more) {
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

// Success answers of the host on the way of a read or write: the manager
// call's own positive code after its work, and the entity query's positive
// code with the entity handed out, which lets the call go on (its answer is
// then the manager call's, not the query's).
struct PassingAnswer {
  char const* what;
  HRESULT queryCode;    // S_OK: the query is not faulted
  HRESULT managerCode;  // S_OK: the manager call is not faulted
};

PassingAnswer const kPositiveAnswers[] = {
    {"manager S_FALSE", S_OK, S_FALSE},
    {"manager 0x00000002", S_OK, kOtherSuccess},
    {"query S_FALSE", S_FALSE, S_OK},
    {"query 0x00000002, manager S_FALSE", kOtherSuccess, S_FALSE},
};

void InjectAnswer(PassingAnswer const& answer, char const* managerCall, char const* attribute) {
  if (answer.queryCode != S_OK) {
    ASSERT_HR(S_OK, ZEPSandbox::InjectFault(EntityQueryFault(answer.queryCode, true)));
  }
  if (answer.managerCode != S_OK) {
    ASSERT_HR(S_OK, ZEPSandbox::InjectFault({managerCall, attribute, 1, answer.managerCode, true}));
  }
}

// ---------------------------------------------------------------- reads

struct ReadCase {
  char const* operation;
  char const* attribute;
  char const* managerCall;
  AttributeScalar stored;
  AttributeScalar poison;
  // Calls the getter with an out-value preset from ioValue, and hands back
  // what the out-value holds afterwards.
  HRESULT (*read)(ZEPIPsiModelAttributes& attributes, ZEPString const& name, AttributeScalar& ioValue);
};

ReadCase const kReads[] = {
    {"GetBooleanSva", "V_flag", "ZEPPLMClientCoreAttrMgr::GetBoolean", AttributeScalar{static_cast<unsigned char>(1)},
     AttributeScalar{static_cast<unsigned char>(0xCC)},
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name, AttributeScalar& ioValue) {
       unsigned char value = std::get<unsigned char>(ioValue);
       HRESULT hr = attributes.GetBooleanSva(name, value);
       ioValue = value;
       return hr;
     }},
    {"GetIntegerSva", "V_count", "ZEPPLMClientCoreAttrMgr::GetInteger", AttributeScalar{42},
     AttributeScalar{static_cast<int>(0xCCCCCCC)},
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name, AttributeScalar& ioValue) {
       int value = std::get<int>(ioValue);
       HRESULT hr = attributes.GetIntegerSva(name, value);
       ioValue = value;
       return hr;
     }},
    {"GetDoubleSva", "V_length", "ZEPPLMClientCoreAttrMgr::GetDouble", AttributeScalar{12.5}, AttributeScalar{-0.125},
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name, AttributeScalar& ioValue) {
       double value = std::get<double>(ioValue);
       HRESULT hr = attributes.GetDoubleSva(name, value);
       ioValue = value;
       return hr;
     }},
    {"GetStringSva", "V_name", "ZEPPLMClientCoreAttrMgr::GetString", AttributeScalar{std::string("bracket")},
     AttributeScalar{std::string("poison")},
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name, AttributeScalar& ioValue) {
       ZEPUnicodeString value(std::get<std::string>(ioValue).c_str());
       HRESULT hr = attributes.GetStringSva(name, value);
       ioValue = std::string(value.ConvertToChar());
       return hr;
     }},
};

using SingleValuedRead = PartTest;

// A read asks for the entity, reads through a manager that is gone before
// the entity is released, and logs nothing.
TEST_F(SingleValuedRead, ReadsThroughManagerAndGivesEntityBack) {
  ZEPEPsiModelAttributesPsiAdaptor2* adaptor = MakePart();
  for (ReadCase const& row : kReads) {
    SCOPED_TRACE(row.operation);
    ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, row.attribute, {row.stored}));
    ZEPSandbox::ClearJournal();
    ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();

    AttributeScalar value = row.poison;
    EXPECT_HR(S_OK, row.read(*adaptor, row.attribute, value));

    EXPECT_EQ(row.stored, value);
    EXPECT_EQ(
        (std::vector<std::string>{kEntityQuery, kManagerMade, std::string(row.managerCall) + "(" + row.attribute + ")",
                                  kManagerGone, "Release entity"}),
        CallOrder());
    EXPECT_TRUE(ZEPSandbox::Events().empty());
    ZEPExpectBalancedSince(mark);
  }
}

// A positive code is success: the value read is handed out, the code comes
// back unaltered, and the entity and manager go as on any read.
TEST_F(SingleValuedRead, PassesOnPositiveCodeWithTheValue) {
  ZEPEPsiModelAttributesPsiAdaptor2* adaptor = MakePart();
  for (ReadCase const& row : kReads) {
    for (PassingAnswer const& answer : kPositiveAnswers) {
      SCOPED_TRACE(std::string(row.operation) + ", " + answer.what);
      ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, row.attribute, {row.stored}));
      ZEPSandbox::ClearJournal();
      ZEPSandbox::ClearFaults();
      InjectAnswer(answer, row.managerCall, row.attribute);
      ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();

      AttributeScalar value = row.poison;
      EXPECT_HR(answer.managerCode, row.read(*adaptor, row.attribute, value));

      EXPECT_EQ(row.stored, value);
      EXPECT_EQ((std::vector<std::string>{kEntityQuery, kManagerMade,
                                          std::string(row.managerCall) + "(" + row.attribute + ")", kManagerGone,
                                          "Release entity"}),
                CallOrder());
      EXPECT_TRUE(ZEPSandbox::Events().empty());
      ZEPExpectBalancedSince(mark);
    }
  }
  ZEPSandbox::ClearFaults();
}

// The client core's refusal of a read reaches the caller as it came, the
// manager still gone before the entity.
TEST_F(SingleValuedRead, PassesOnTheClientCoreRefusal) {
  ZEPEPsiModelAttributesPsiAdaptor2* adaptor = MakePart();
  for (ReadCase const& row : kReads) {
    SCOPED_TRACE(row.operation);
    ZEPSandbox::ClearJournal();
    ASSERT_HR(S_OK, ZEPSandbox::InjectFault({row.managerCall, row.attribute, 1, E_ACCESSDENIED, false}));
    ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();

    AttributeScalar value = row.poison;
    EXPECT_HR(E_ACCESSDENIED, row.read(*adaptor, row.attribute, value));

    EXPECT_EQ(row.poison, value);
    EXPECT_EQ(
        (std::vector<std::string>{kEntityQuery, kManagerMade, std::string(row.managerCall) + "(" + row.attribute + ")",
                                  kManagerGone, "Release entity"}),
        CallOrder());
    ZEPExpectBalancedSince(mark);
  }
}

// An object that yields no entity leaves the caller's out-value alone.
TEST_F(SingleValuedRead, WithoutEntityLeavesOutValueAlone) {
  ZEPSandbox::ComponentOptions noEntity;
  noEntity.specializedEntity = false;
  ZEPEPsiModelAttributesPsiAdaptor2* adaptor = MakePart(noEntity);
  for (ReadCase const& row : kReads) {
    SCOPED_TRACE(row.operation);
    AttributeScalar value = row.poison;
    EXPECT_HR(E_FAIL, row.read(*adaptor, row.attribute, value));
    EXPECT_EQ(row.poison, value);
  }
}

// ---------------------------------------------------------------- writes

struct WriteCase {
  char const* operation;
  char const* attribute;
  char const* managerCall;
  AttributeScalar oldValue;
  AttributeScalar newValue;  // what `write` writes
  HRESULT (*write)(ZEPIPsiModelAttributes& attributes, ZEPString const& name);
  // SetStringSva gives up its entity while the manager still lives.
  bool entityReleasedBeforeManager;
};

WriteCase const kWrites[] = {
    {"SetBooleanSva", "V_flag", "ZEPPLMClientCoreAttrMgr::SetBoolean", AttributeScalar{static_cast<unsigned char>(0)},
     AttributeScalar{static_cast<unsigned char>(1)},
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) { return attributes.SetBooleanSva(name, 1); },
     false},
    {"SetIntegerSva", "V_count", "ZEPPLMClientCoreAttrMgr::SetInteger", AttributeScalar{3}, AttributeScalar{-7},
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) { return attributes.SetIntegerSva(name, -7); },
     false},
    {"SetDoubleSva", "V_length", "ZEPPLMClientCoreAttrMgr::SetDouble", AttributeScalar{1.5}, AttributeScalar{2.25},
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) { return attributes.SetDoubleSva(name, 2.25); },
     false},
    {"SetDateSva", "V_date", "ZEPPLMClientCoreAttrMgr::SetDate", AttributeScalar{DateValue{1000}},
     AttributeScalar{DateValue{86400}},
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) { return attributes.SetDateSva(name, Date(86400)); },
     false},
    {"SetStringSva", "V_name", "ZEPPLMClientCoreAttrMgr::SetString", AttributeScalar{std::string("old")},
     AttributeScalar{std::string("new")},
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) {
       return attributes.SetStringSva(name, ZEPUnicodeString("new"));
     },
     true},
};

std::vector<std::string> WriteSteps(WriteCase const& row) {
  std::string const write = std::string(row.managerCall) + "(" + row.attribute + ")";
  if (row.entityReleasedBeforeManager) return {kEntityQuery, kManagerMade, write, "Release entity", kManagerGone};
  return {kEntityQuery, kManagerMade, write, kManagerGone, "Release entity"};
}

class SingleValuedWrite : public PartTest {
 protected:
  SingleValuedWrite() : adaptor(MakePart()) {}

  void Start(WriteCase const& row) {
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, row.attribute, {row.oldValue}));
    ZEPSandbox::ClearJournal();
    ZEPSandbox::ClearFaults();
    _mark = ZEPSandbox::MarkLedger();
    _eventsBefore = ZEPSandbox::Events().size();
  }

  std::size_t EventsBefore() const { return _eventsBefore; }
  std::size_t NewEvents() const { return ZEPSandbox::Events().size() - _eventsBefore; }
  void ExpectBalanced() const { ZEPExpectBalancedSince(_mark); }

  ZEPEPsiModelAttributesPsiAdaptor2* adaptor;

 private:
  ZEPSandbox::LedgerMark _mark;
  std::size_t _eventsBefore = 0;
};

// Entity, manager, write, manager and entity given up, and only then the
// event, which names the adaptor.
TEST_F(SingleValuedWrite, WritesThenLogsOneEvent) {
  for (WriteCase const& row : kWrites) {
    SCOPED_TRACE(row.operation);
    Start(row);

    EXPECT_HR(S_OK, row.write(*adaptor, row.attribute));

    EXPECT_EQ(std::vector<AttributeScalar>{row.newValue}, Values(row.attribute));
    EXPECT_EQ(Joined(WriteSteps(row), kEventSteps), CallOrder());
    ExpectOneModifyEvent(EventsBefore());
    ExpectBalanced();
  }
}

// A positive code of the client core is information for the caller: it
// comes back unaltered, and the write it reports is logged once, after the
// manager and the entity are gone. A positive code of the entity query with
// the entity lets the write go on.
TEST_F(SingleValuedWrite, PassesOnPositiveCodeWithOneEvent) {
  for (WriteCase const& row : kWrites) {
    for (PassingAnswer const& answer : kPositiveAnswers) {
      SCOPED_TRACE(std::string(row.operation) + ", " + answer.what);
      Start(row);
      InjectAnswer(answer, row.managerCall, row.attribute);

      EXPECT_HR(answer.managerCode, row.write(*adaptor, row.attribute));

      EXPECT_EQ(std::vector<AttributeScalar>{row.newValue}, Values(row.attribute));
      EXPECT_EQ(Joined(WriteSteps(row), kEventSteps), CallOrder());
      ExpectOneModifyEvent(EventsBefore());
      ExpectBalanced();
    }
  }
  ZEPSandbox::ClearFaults();
}

// A refused write comes back with the client core's code and logs nothing.
TEST_F(SingleValuedWrite, PassesOnRefusalWithoutEvent) {
  for (WriteCase const& row : kWrites) {
    SCOPED_TRACE(row.operation);
    Start(row);
    ASSERT_HR(S_OK, ZEPSandbox::InjectFault({row.managerCall, row.attribute, 1, E_ACCESSDENIED, false}));

    EXPECT_HR(E_ACCESSDENIED, row.write(*adaptor, row.attribute));

    EXPECT_EQ(std::vector<AttributeScalar>{row.oldValue}, Values(row.attribute));
    EXPECT_EQ(WriteSteps(row), CallOrder());
    EXPECT_EQ(0u, NewEvents());
    ExpectBalanced();
  }
}

// What the event log answers is not the caller's concern: a refusal, a
// positive code or a failure after recording the event, the write's own code
// comes back, the event steps unchanged.
struct LogAnswer {
  char const* what;
  HRESULT code;
  bool takesEffect;  // the event is recorded
};

LogAnswer const kLogAnswers[] = {
    {"refused", E_FAIL, false},
    {"S_FALSE", S_FALSE, true},
    {"0x00000002", kOtherSuccess, true},
    {"failing after recording", E_OUTOFMEMORY, true},
};

TEST_F(SingleValuedWrite, EventLogAnswerLeavesResultAlone) {
  for (WriteCase const& row : kWrites) {
    for (LogAnswer const& log : kLogAnswers) {
      for (HRESULT const written : {S_OK, S_FALSE}) {
        SCOPED_TRACE(std::string(row.operation) + ", log " + log.what + ", write " + std::to_string(written));
        Start(row);
        if (written != S_OK) {
          ASSERT_HR(S_OK, ZEPSandbox::InjectFault({row.managerCall, row.attribute, 1, written, true}));
        }
        ASSERT_HR(S_OK, ZEPSandbox::InjectFault(
                            {"ZEPPLMCommonPrivateEventServices::LogPLMEvent", "", 1, log.code, log.takesEffect}));

        EXPECT_HR(written, row.write(*adaptor, row.attribute));

        EXPECT_EQ(std::vector<AttributeScalar>{row.newValue}, Values(row.attribute));
        EXPECT_EQ(Joined(WriteSteps(row), kEventSteps), CallOrder());
        EXPECT_EQ(log.takesEffect ? 1u : 0u, NewEvents());
        ExpectBalanced();
      }
    }
  }
  ZEPSandbox::ClearFaults();
}

// "V_TreeOrder" is dropped by the real write only; the integer write treats
// it like any other name. (The attribute is an integer: a real written to it
// would be refused, so only the rule explains a success.)
TEST_F(SingleValuedWrite, TreeOrderIsDroppedByTheRealWriteOnly) {
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_TreeOrder", {AttributeScalar{5}}));
  ZEPSandbox::ClearJournal();
  ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();

  EXPECT_HR(S_OK, adaptor->SetDoubleSva("V_TreeOrder", 9.5));

  EXPECT_TRUE(ZEPSandbox::Journal().empty()) << ZEPJournal::Describe(ZEPSandbox::Journal());
  EXPECT_EQ(std::vector<AttributeScalar>{AttributeScalar{5}}, Values("V_TreeOrder"));
  EXPECT_TRUE(ZEPSandbox::Events().empty());

  EXPECT_HR(S_OK, adaptor->SetIntegerSva("V_TreeOrder", 9));

  EXPECT_EQ(std::vector<AttributeScalar>{AttributeScalar{9}}, Values("V_TreeOrder"));
  ExpectOneModifyEvent();
  ZEPExpectBalancedSince(mark);
}

// Only the name itself is dropped: a longer name, another case or a shorter
// one is written like any other.
TEST_F(SingleValuedWrite, TreeOrderIsMatchedExactly) {
  for (char const* name : {"V_TreeOrderX", "v_TreeOrder", "V_TreeOrde"}) {
    SCOPED_TRACE(name);
    Start(
        {name, name, "ZEPPLMClientCoreAttrMgr::SetDouble", AttributeScalar{1.5}, AttributeScalar{9.5}, nullptr, false});

    EXPECT_HR(S_OK, adaptor->SetDoubleSva(name, 9.5));

    EXPECT_EQ(std::vector<AttributeScalar>{AttributeScalar{9.5}}, Values(name));
    EXPECT_EQ(Joined({kEntityQuery, kManagerMade, std::string("ZEPPLMClientCoreAttrMgr::SetDouble(") + name + ")",
                      kManagerGone, "Release entity"},
                     kEventSteps),
              CallOrder());
    ExpectOneModifyEvent(EventsBefore());
    ExpectBalanced();
  }
}

// ---------------------------------------------------------------- the event

class EventExposingAdaptor : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  using ZEPEPsiModelAttributesPsiAdaptor2::LogModifyAttrEvent;
};

using ModifyAttributeEvent = PartTest;

// The event names the adaptor, holds it only for the call, and answers
// S_OK even when the log refuses it.
TEST_F(ModifyAttributeEvent, AnswersSuccessWhateverTheLogAnswers) {
  EventExposingAdaptor* adaptor = MakePart<EventExposingAdaptor>();
  ZEPSandbox::ClearJournal();
  ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();

  EXPECT_HR(S_OK, adaptor->LogModifyAttrEvent());

  EXPECT_EQ(kEventSteps, CallOrder());
  ExpectOneModifyEvent();

  ASSERT_HR(S_OK,
            ZEPSandbox::InjectFault({"ZEPPLMCommonPrivateEventServices::LogPLMEvent", "", 1, E_INVALIDARG, false}));
  EXPECT_HR(S_OK, adaptor->LogModifyAttrEvent());
  EXPECT_EQ(1u, ZEPSandbox::Events().size());
  for (LogAnswer const& log : kLogAnswers) {
    SCOPED_TRACE(log.what);
    ZEPSandbox::ClearJournal();
    ASSERT_HR(S_OK, ZEPSandbox::InjectFault(
                        {"ZEPPLMCommonPrivateEventServices::LogPLMEvent", "", 1, log.code, log.takesEffect}));
    EXPECT_HR(S_OK, adaptor->LogModifyAttrEvent());
    EXPECT_EQ(kEventSteps, CallOrder());
  }
  ZEPExpectBalancedSince(mark);
}

// ---------------------------------------------------------------- derived extension

// A module's extension that watches integer writes and refuses string reads.
class WatchingAdaptor : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT SetIntegerSva(ZEPString const& name, int value) override {
    seen.push_back(std::string(name.CastToCharPtr()) + "=" + std::to_string(value));
    return ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerSva(name, value);
  }
  HRESULT GetStringSva(ZEPString const&, ZEPUnicodeString&) override { return E_ACCESSDENIED; }

  std::vector<std::string> seen;
};

using DerivedModelAttributes = PartTest;

// The host calls through the interface face: the derived extension's
// overrides run, and the base's write and event work for it.
TEST_F(DerivedModelAttributes, OverridesReceiveTheHostsCalls) {
  WatchingAdaptor* watcher = MakePart<WatchingAdaptor>();
  ZEPIPsiModelAttributes_var attributes(part);
  ASSERT_TRUE(attributes != nullptr);
  ZEPSandbox::ClearJournal();

  EXPECT_HR(S_OK, attributes->SetIntegerSva("V_count", 11));
  EXPECT_EQ(std::vector<std::string>{"V_count=11"}, watcher->seen);
  EXPECT_EQ(std::vector<AttributeScalar>{AttributeScalar{11}}, Values("V_count"));
  ExpectOneModifyEvent();

  ZEPSandbox::ClearJournal();
  ZEPUnicodeString text("poison");
  EXPECT_HR(E_ACCESSDENIED, attributes->GetStringSva("V_name", text));
  EXPECT_TRUE(ZEPSandbox::Journal().empty()) << ZEPJournal::Describe(ZEPSandbox::Journal());
}

// ---------------------------------------------------------------- the opening of every accessor

// Every typed accessor, single- and multi-valued, called with a name of the
// right kind.
struct OpeningCase {
  char const* operation;
  char const* attribute;
  char const* shortName;  // an attribute of the same kind named by one character
  HRESULT emptyNameAnswer;
  HRESULT (*call)(ZEPIPsiModelAttributes& attributes, ZEPString const& name);
};

OpeningCase const kOpenings[] = {
    {"GetBooleanSva", "V_flag", "b", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) {
       unsigned char value = 0;
       return attributes.GetBooleanSva(name, value);
     }},
    {"GetIntegerSva", "V_count", "i", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) {
       int value = 0;
       return attributes.GetIntegerSva(name, value);
     }},
    {"GetDoubleSva", "V_length", "r", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) {
       double value = 0;
       return attributes.GetDoubleSva(name, value);
     }},
    {"GetStringSva", "V_name", "s", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) {
       ZEPUnicodeString value;
       return attributes.GetStringSva(name, value);
     }},
    {"SetBooleanSva", "V_flag", "b", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) { return attributes.SetBooleanSva(name, 1); }},
    {"SetIntegerSva", "V_count", "i", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) { return attributes.SetIntegerSva(name, 8); }},
    {"SetDoubleSva", "V_length", "r", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) { return attributes.SetDoubleSva(name, 8.5); }},
    {"SetDateSva", "V_date", "t", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) { return attributes.SetDateSva(name, Date(8)); }},
    // The string write looks at the name only once it holds the entity, and
    // answers a general failure for an empty one.
    {"SetStringSva", "V_name", "s", E_FAIL,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) { return attributes.SetStringSva(name, "eight"); }},
    {"SetBooleanMva", "V_flags", "B", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) {
       ZEPListValZEPBoolean values;
       values.Append(1);
       return attributes.SetBooleanMva(name, values);
     }},
    {"SetIntegerMva", "V_counts", "I", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) {
       ZEPRawCollint values;
       values.Append(8);
       return attributes.SetIntegerMva(name, values);
     }},
    {"SetDoubleMva", "V_lengths", "R", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) {
       ZEPRawColldouble values;
       values.Append(8.5);
       return attributes.SetDoubleMva(name, values);
     }},
    {"SetStringMva", "V_names", "S", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) {
       ZEPListValZEPUnicodeString values;
       values.Append("eight");
       return attributes.SetStringMva(name, values);
     }},
    {"SetDateMva", "V_dates", "T", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name) { return attributes.SetDateMva(name, Date(8), 1); }},
};

class AccessorOpening : public PartTest {
 protected:
  // Every attribute holds something, so that "nothing changed" says more
  // than "nothing was there".
  ZEPEPsiModelAttributesPsiAdaptor2* MakeFilledPart(ZEPSandbox::ComponentOptions const& options) {
    ZEPEPsiModelAttributesPsiAdaptor2* adaptor = MakePart(options);
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_flag", {AttributeScalar{static_cast<unsigned char>(0)}}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_count", {AttributeScalar{1}}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_length", {AttributeScalar{1.5}}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_name", {AttributeScalar{std::string("one")}}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_date", {AttributeScalar{DateValue{1}}}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_flags", {AttributeScalar{static_cast<unsigned char>(0)}}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_counts", {AttributeScalar{1}, AttributeScalar{2}}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_lengths", {AttributeScalar{1.5}}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_names", {AttributeScalar{std::string("one")}}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "V_dates", {AttributeScalar{DateValue{1}}}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "b", {AttributeScalar{static_cast<unsigned char>(0)}}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "i", {AttributeScalar{1}}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "r", {AttributeScalar{1.5}}));
    EXPECT_HR(S_OK, ZEPSandbox::WriteAttribute(part, "s", {AttributeScalar{std::string("one")}}));
    return adaptor;
  }
};

// A name of one character is a name like any other: every accessor takes
// it to the client core.
TEST_F(AccessorOpening, OneCharacterNameIsAName) {
  ZEPEPsiModelAttributesPsiAdaptor2* adaptor = MakeFilledPart(ZEPSandbox::ComponentOptions());
  for (OpeningCase const& row : kOpenings) {
    SCOPED_TRACE(row.operation);
    ZEPSandbox::ClearJournal();

    EXPECT_HR(S_OK, row.call(*adaptor, row.shortName));

    EXPECT_EQ(1, ZEPJournal::Count(ZEPSandbox::Journal(), kManagerMade)) << ZEPJournal::Describe(ZEPSandbox::Journal());
  }
}

// An empty name is refused before the host is asked anything; the string
// write alone asks for the entity first and gives it back unused.
TEST_F(AccessorOpening, EmptyNameWritesAndLogsNothing) {
  ZEPEPsiModelAttributesPsiAdaptor2* adaptor = MakeFilledPart(ZEPSandbox::ComponentOptions());
  auto const before = ZEPSandbox::ReadAttributes(part);
  for (OpeningCase const& row : kOpenings) {
    SCOPED_TRACE(row.operation);
    ZEPSandbox::ClearJournal();
    ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();

    EXPECT_HR(row.emptyNameAnswer, row.call(*adaptor, ""));

    if (row.emptyNameAnswer == E_FAIL) {
      EXPECT_EQ((std::vector<std::string>{kEntityQuery, kManagerMade, "Release entity", kManagerGone}), CallOrder());
    } else {
      EXPECT_TRUE(ZEPSandbox::Journal().empty()) << ZEPJournal::Describe(ZEPSandbox::Journal());
    }
    EXPECT_EQ(before, ZEPSandbox::ReadAttributes(part));
    EXPECT_TRUE(ZEPSandbox::Events().empty());
    ZEPExpectBalancedSince(mark);
  }
}

// The ways an object can fail to yield its client-core entity. A success
// code that leaves the pointer null counts as no entity (no manager is
// built on a null entity); a refusal that still handed out a counted
// pointer has that reference given back.
struct MissingEntityCase {
  char const* how;
  bool entityFace;
  bool injected;  // queryAnswer is injected into every entity query
  HRESULT queryAnswer;
  bool queryTakesEffect;
};

MissingEntityCase const kMissingEntity[] = {
    {"object without entity", false, false, S_OK, false},
    {"S_OK, no pointer", true, true, S_OK, false},
    {"S_FALSE, no pointer", true, true, S_FALSE, false},
    {"0x00000002, no pointer", true, true, kOtherSuccess, false},
    {"refusal after handing out the entity", true, true, E_NOINTERFACE, true},
    {"general failure after handing out the entity", true, true, E_FAIL, true},
    {"refusal of an object with the entity", true, true, E_ACCESSDENIED, false},
};

TEST_F(AccessorOpening, WithoutEntityAnswersGeneralFailure) {
  for (MissingEntityCase const& way : kMissingEntity) {
    ZEPSandbox::ComponentOptions options;
    options.specializedEntity = way.entityFace;
    ZEPEPsiModelAttributesPsiAdaptor2* adaptor = MakeFilledPart(options);
    auto const before = ZEPSandbox::ReadAttributes(part);
    ZEPSandbox::ClearFaults();
    if (way.injected) {
      ASSERT_HR(S_OK, ZEPSandbox::InjectFault({"ZEPBaseUnknown::QueryInterface", "ZEPIPLMClientCoreSpecializedEntity",
                                               0, way.queryAnswer, way.queryTakesEffect}));
    }
    for (OpeningCase const& row : kOpenings) {
      SCOPED_TRACE(std::string(way.how) + ": " + row.operation);
      ZEPSandbox::ClearJournal();
      ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();

      EXPECT_HR(E_FAIL, row.call(*adaptor, row.attribute));

      std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
      EXPECT_EQ(1, ZEPJournal::Count(journal, "ZEPBaseUnknown::QueryInterface")) << ZEPJournal::Describe(journal);
      EXPECT_EQ(0, ZEPJournal::Count(journal, kManagerMade));
      EXPECT_EQ(0, ZEPJournal::Count(journal, "ZEPPLMClientCoreAttrCollection::ZEPPLMClientCoreAttrCollection"));
      // A pointer handed out with a failure is given back at once.
      if (way.queryTakesEffect) {
        EXPECT_EQ((std::vector<std::string>{kEntityQuery, "Release entity"}), CallOrder());
      } else {
        EXPECT_EQ(std::vector<std::string>{kEntityQuery}, CallOrder());
      }
      EXPECT_EQ(before, ZEPSandbox::ReadAttributes(part));
      EXPECT_TRUE(ZEPSandbox::Events().empty());
      ZEPExpectBalancedSince(mark);
    }
  }
  ZEPSandbox::ClearFaults();
}

// ---------------------------------------------------------------- fixed answers

struct FixedCase {
  char const* operation;
  HRESULT expected;
  // Calls with poisoned out-values and reports whether one was written.
  HRESULT (*call)(ZEPIPsiModelAttributes& attributes, ZEPString const& name, bool& oWritten);
};

FixedCase const kFixed[] = {
    {"GetStringMva", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name, bool& oWritten) {
       ZEPListValZEPUnicodeString values;
       values.Append("poison");
       HRESULT hr = attributes.GetStringMva(name, values);
       oWritten = values.Size() != 1 || values[1] != "poison";
       return hr;
     }},
    {"GetBooleanMva", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name, bool& oWritten) {
       ZEPListValZEPBoolean values;
       values.Append(0xCC);
       HRESULT hr = attributes.GetBooleanMva(name, values);
       oWritten = values.Size() != 1 || values[1] != 0xCC;
       return hr;
     }},
    {"GetDoubleMva", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name, bool& oWritten) {
       ZEPRawColldouble values;
       values.Append(-0.125);
       HRESULT hr = attributes.GetDoubleMva(name, values);
       oWritten = values.Size() != 1 || values[1] != -0.125;
       return hr;
     }},
    {"GetIntegerMva", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name, bool& oWritten) {
       ZEPRawCollint values;
       values.Append(0xCCCC);
       HRESULT hr = attributes.GetIntegerMva(name, values);
       oWritten = values.Size() != 1 || values[1] != 0xCCCC;
       return hr;
     }},
    {"SetBinary", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name, bool& oWritten) {
       unsigned char const bytes[] = {1, 2, 3};
       oWritten = false;
       return attributes.SetBinary(name, ZEPBinary(bytes, 3));
     }},
    {"GetBinary", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name, bool& oWritten) {
       unsigned char const bytes[] = {0xCC};
       ZEPBinary value(bytes, 1);
       HRESULT hr = attributes.GetBinary(name, value);
       oWritten = value.GetSize() != 1 || value.GetData()[0] != 0xCC;
       return hr;
     }},
    {"GetDateSva", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name, bool& oWritten) {
       ZEPTime value = Date(123456);
       HRESULT hr = attributes.GetDateSva(name, value);
       oWritten = value != Date(123456);
       return hr;
     }},
    {"GetDateMva", E_INVALIDARG,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const& name, bool& oWritten) {
       ZEPTime value = Date(123456);
       HRESULT hr = attributes.GetDateMva(name, value, 1);
       oWritten = value != Date(123456);
       return hr;
     }},
    {"SetNature", E_FAIL,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const&, bool& oWritten) {
       oWritten = false;
       return attributes.SetNature("Mechanical");
     }},
    {"SetUsage", E_FAIL,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const&, bool& oWritten) {
       oWritten = false;
       return attributes.SetUsage("Assembly");
     }},
    {"SetCustoDiscipline", E_FAIL,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const&, bool& oWritten) {
       oWritten = false;
       return attributes.SetCustoDiscipline("Piping");
     }},
    {"SetDiscipline", E_FAIL,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const&, bool& oWritten) {
       oWritten = false;
       return attributes.SetDiscipline("Piping");
     }},
    {"GetisUptodateProperty", E_FAIL,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const&, bool& oWritten) {
       ZEPUnicodeString value("poison");
       HRESULT hr = attributes.GetisUptodateProperty(value);
       oWritten = value != "poison";
       return hr;
     }},
    {"SetTerminalProperty", E_FAIL,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const&, bool& oWritten) {
       unsigned char const terminal = 1;
       oWritten = false;
       return attributes.SetTerminalProperty(terminal);
     }},
    {"GetTerminalProperty", E_FAIL,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const&, bool& oWritten) {
       unsigned char value = 0xCC;
       HRESULT hr = attributes.GetTerminalProperty(value);
       oWritten = value != 0xCC;
       return hr;
     }},
    {"SetOnceInstanciableProperty", E_FAIL,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const&, bool& oWritten) {
       oWritten = false;
       return attributes.SetOnceInstanciableProperty(1);
     }},
    {"GetOnceInstanciableProperty", E_FAIL,
     [](ZEPIPsiModelAttributes& attributes, ZEPString const&, bool& oWritten) {
       unsigned char value = 0xCC;
       HRESULT hr = attributes.GetOnceInstanciableProperty(value);
       oWritten = value != 0xCC;
       return hr;
     }},
};

using FixedAnswers = PartTest;

// What the product modeler does not support is answered at once: no host
// call, no out-value written, whatever the name.
TEST_F(FixedAnswers, AnswerAtOnceWithoutTouchingAnything) {
  ZEPEPsiModelAttributesPsiAdaptor2* adaptor = MakePart();
  ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
  for (FixedCase const& row : kFixed) {
    for (char const* name : {"V_name", ""}) {
      SCOPED_TRACE(std::string(row.operation) + "('" + name + "')");
      ZEPSandbox::ClearJournal();
      bool written = true;

      EXPECT_HR(row.expected, row.call(*adaptor, name, written));

      EXPECT_FALSE(written);
      EXPECT_TRUE(ZEPSandbox::Journal().empty()) << ZEPJournal::Describe(ZEPSandbox::Journal());
    }
  }
  EXPECT_TRUE(ZEPSandbox::Events().empty());
  ZEPExpectBalancedSince(mark);
}

}  // namespace
