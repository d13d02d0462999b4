/*
 * Checks how the adaptor answers client core notifications: an attribute change logs one event for
 * the part's implementation, deletion in context is accepted, and the rest reach the base. The
 * fixture builds a part carrying a recording subclass of the adaptor, then clears the journal so
 * that each test sees just its own calls. Tests drive the adaptor directly, inject faults to steer
 * the host's answers, and compare the result with the journal and the event list. A last test,
 * without the fixture, pins the virtual table order.
 */
#include "ZEPPrdPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"
#include "ZEPVirtualSlot.h"

#include "ZEPPLMModelerEventActionType.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr char const kActionAdaptorName[] = "ZEPPrdPLMClientCoreInformSEOnActionAdaptor";

// An adaptor that records the flag its implementation is asked for with.
class ImplementationRecordingAdaptor : public ZEPPrdPLMClientCoreInformSEOnActionAdaptor {
 public:
  // Mutable because GetImpl is const and still has to record.
  mutable std::vector<int> flags;

  ZEPBaseUnknown* GetImpl(int flag) const override {
    flags.push_back(flag);
    // The base's answer is passed on unchanged, so recording does not alter which object the event
    // names.
    return ZEPPrdPLMClientCoreInformSEOnActionAdaptor::GetImpl(flag);
  }
};

class ActionAdaptorTest : public ZEPSandboxTest {
 protected:
  void SetUp() override {
    ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {{"V_name", ZEPSandbox::AttributeKind::String, false}}));
    // The recording subclass is registered under the real adaptor's name, and the lookup below
    // uses the same name to get it back.
    part = ZEPSandbox::CreateComponent(
        "Part", {ZEPSandbox::MakeExtension<ImplementationRecordingAdaptor, ZEPPLMClientCoreInformSEOnActionAdaptor>(
                    kActionAdaptorName)});
    adaptor = ZEPSandbox::FindExtensionAs<ImplementationRecordingAdaptor>(part, kActionAdaptorName);
    // A fatal failure in SetUp keeps the test body from running, so the tests can use the pointer
    // without checking it.
    ASSERT_NE(nullptr, adaptor);
    ZEPSandbox::ClearJournal();
  }

  ZEPBaseUnknown_var part;
  // A plain pointer that no test releases; part holds the component it belongs to.
  ImplementationRecordingAdaptor* adaptor = nullptr;
};

// One event per notification, naming the part's implementation (its late
// type and label), never the adaptor; the attribute's name is not read.
TEST_F(ActionAdaptorTest, AttributeModificationLogsTheImplementation) {
  std::string const label = ZEPSandbox::LabelOf(part);
  for (char const* attribute : {"V_name", "", "V_undeclared"}) {
    SCOPED_TRACE(attribute);
    ZEPSandbox::ClearJournal();
    // The count is taken anew for each attribute, since events logged for earlier ones may still
    // be in the list.
    std::size_t const before = ZEPSandbox::Events().size();
    adaptor->flags.clear();

    EXPECT_HR(S_OK, adaptor->AfterAttributeModification(attribute));

    // Exactly one request, with flag 0; the flags were cleared above, so a second request would
    // show as a longer list.
    EXPECT_EQ(std::vector<int>{0}, adaptor->flags);
    std::vector<ZEPSandbox::Event> const events = ZEPSandbox::Events();
    ASSERT_EQ(before + 1, events.size());
    EXPECT_THAT(events.back(), ZEPSandboxTesting::IsEvent("Product", "Part", label, ZEPPLMModelerEventModifyAttribute));
    std::vector<ZEPSandbox::JournalEntry> const journal = ZEPJournal::Calls(ZEPSandbox::Journal());
    // The whole sequence is compared, so an added host call, such as a lookup of the attribute,
    // would fail here. The event service must also be destroyed before the notification returns.
    std::vector<std::string> const expected = {
        "ZEPBaseUnknown::GetImpl",
        "ZEPPLMCommonPrivateEventServices::ZEPPLMCommonPrivateEventServices(Product)",
        "ZEPPLMCommonPrivateEventServices::LogPLMEvent(Product)",
        "ZEPPLMCommonPrivateEventServices::~ZEPPLMCommonPrivateEventServices(Product)",
    };
    EXPECT_EQ(expected, ZEPJournal::Steps(journal)) << ZEPJournal::Describe(journal);
  }
}

// The log's answer is the notification's, a failure or a positive code.
TEST_F(ActionAdaptorTest, AttributeModificationAnswersTheLog) {
  struct Case {
    HRESULT code;
    bool takesEffect;
  };
  // The code and the effect vary independently. E_INVALIDARG with true expects one more event
  // despite the failure, while S_FALSE with false expects none although the code counts as
  // success. An adaptor that turned every success into S_OK would fail on the row with 2.
  Case const cases[] = {{E_FAIL, false}, {E_ACCESSDENIED, false}, {E_INVALIDARG, true},
                        {S_FALSE, true}, {S_FALSE, false},        {2, true}};
  for (Case const& row : cases) {
    SCOPED_TRACE(ZEPSandbox::DescribeResult(row.code));
    std::size_t const before = ZEPSandbox::Events().size();
    ASSERT_HR(S_OK, ZEPSandbox::InjectFault(
                        {"ZEPPLMCommonPrivateEventServices::LogPLMEvent", "", 1, row.code, row.takesEffect}));

    EXPECT_HR(row.code, adaptor->AfterAttributeModification("V_name"));

    EXPECT_EQ(before + (row.takesEffect ? 1 : 0), ZEPSandbox::Events().size());
  }
}

// Deletion in context is accepted whatever the context, without asking the
// host anything (the base would refuse it).
TEST_F(ActionAdaptorTest, DeletionInContextIsAccepted) {
  using Notification = HRESULT (ZEPPLMClientCoreInformSEOnActionAdaptor::*)(short);
  struct Case {
    char const* name;
    Notification notification;
  };
  Case const notifications[] = {
      {"BeforeDeleteInContext", &ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeDeleteInContext},
      {"CheckBeforeDeleteInContext", &ZEPPLMClientCoreInformSEOnActionAdaptor::CheckBeforeDeleteInContext},
  };
  // Calls go through the base type, as the client core would make them; a pointer to a virtual
  // member still dispatches to the adaptor's override.
  ZEPPLMClientCoreInformSEOnActionAdaptor* base = adaptor;
  for (Case const& row : notifications) {
    // Zero, both signs and the two limits of short, so an answer that depended on the context's
    // truth or sign would show up.
    for (short context : {short{0}, short{1}, short{-1}, short{SHRT_MIN}, short{SHRT_MAX}}) {
      SCOPED_TRACE(std::string(row.name) + "(" + std::to_string(context) + ")");
      EXPECT_HR(S_OK, (base->*row.notification)(context));
    }
  }
  // SetUp left the journal empty and nothing clears it here, so this covers all ten calls, two
  // notifications with five contexts each.
  EXPECT_TRUE(ZEPSandbox::Journal().empty()) << ZEPJournal::Describe(ZEPSandbox::Journal());
  EXPECT_TRUE(ZEPSandbox::Events().empty());
}

// Every other notification is the client core's own, reached unchanged.
TEST_F(ActionAdaptorTest, OtherNotificationsReachTheBase) {
  struct Case {
    char const* operation;
    std::function<HRESULT(ZEPPrdPLMClientCoreInformSEOnActionAdaptor&)> notify;
  };
  // Overloads with and without the mode share an operation name, so both are listed to reach each
  // of them.
  Case const cases[] = {
      {"BeforeDelete", [](auto& a) { return a.BeforeDelete(); }},
      {"BeforeSynchronize", [](auto& a) { return a.BeforeSynchronize("Vault", 1); }},
      {"BeforeSynchronize", [](auto& a) { return a.BeforeSynchronize("Vault"); }},
      {"BeforeBreak", [](auto& a) { return a.BeforeBreak("Link", 2); }},
      {"BeforeBreak", [](auto& a) { return a.BeforeBreak("Link"); }},
      {"AfterDuplicate", [](auto& a) { return a.AfterDuplicate(nullptr); }},
      {"AfterReplace", [](auto& a) { return a.AfterReplace(nullptr); }},
      {"BeforeReplace", [](auto& a) { return a.BeforeReplace(); }},
  };
  for (Case const& row : cases) {
    SCOPED_TRACE(row.operation);
    std::string const operation = std::string("ZEPPLMClientCoreInformSEOnActionAdaptor::") + row.operation;
    // Needed for each row because the count below is by name: without it the second
    // BeforeSynchronize row would find 4 calls instead of 2.
    ZEPSandbox::ClearJournal();
    ASSERT_HR(S_OK, ZEPSandbox::InjectFault({operation, "", 1, E_NOTIMPL, false}));

    // The injected code proves the answer comes from the base's own operation.
    EXPECT_HR(E_NOTIMPL, row.notify(*adaptor));
    // The fault applied to the first call alone, so this one shows the base's ordinary answer.
    EXPECT_HR(S_OK, row.notify(*adaptor));

    std::vector<ZEPSandbox::JournalEntry> const journal = ZEPJournal::Calls(ZEPSandbox::Journal());
    EXPECT_EQ(2, ZEPJournal::Count(journal, operation)) << ZEPJournal::Describe(journal);
  }
  EXPECT_TRUE(ZEPSandbox::Events().empty());
}

// The client core's eleven notifications follow ZEPBaseUnknown's slots in
// the base's order; the adaptor's three replace the base's in place.
TEST(ActionAdaptorVirtualTable, DeclaredOrder) {
  using ZEPVirtualSlot::Of;
  using Base = ZEPPLMClientCoreInformSEOnActionAdaptor;
  using Adaptor = ZEPPrdPLMClientCoreInformSEOnActionAdaptor;
  // QueryInterface is overloaded, and the typed pointer selects the version taking an IID.
  HRESULT (ZEPBaseUnknown::*queryById)(IID const&, void**) = &ZEPBaseUnknown::QueryInterface;
  // These three known positions check the slot measurement itself before the notifications rely on
  // it.
  ASSERT_EQ(0, Of(queryById));
  ASSERT_EQ(10, Of(&ZEPBaseUnknown::GetMetaObject));
  ASSERT_EQ(ZEPVirtualSlot::kBaseUnknownSlots - 1, Of(&ZEPBaseUnknown::ChangeComponentState));

  // Each overload has its own slot, and the parameter list in the pointer's type picks which one
  // is measured.
  HRESULT (Base::*synchronizeWithMode)(ZEPUnicodeString const&, int) = &Base::BeforeSynchronize;
  HRESULT (Base::*synchronize)(ZEPUnicodeString const&) = &Base::BeforeSynchronize;
  HRESULT (Base::*breakWithMode)(ZEPUnicodeString const&, int) = &Base::BeforeBreak;
  HRESULT (Base::*breakLink)(ZEPUnicodeString const&) = &Base::BeforeBreak;
  // With the eighteen slots of ZEPBaseUnknown numbered 0 to 17, first is 18 and BeforeReplace, the
  // eleventh notification, sits in slot 28.
  std::ptrdiff_t const first = ZEPVirtualSlot::kBaseUnknownSlots;
  EXPECT_EQ(first + 0, Of(&Adaptor::BeforeDelete));
  EXPECT_EQ(first + 1, Of(&Adaptor::BeforeDeleteInContext));
  EXPECT_EQ(first + 2, Of(&Adaptor::CheckBeforeDeleteInContext));
  EXPECT_EQ(first + 3, Of(synchronizeWithMode));
  EXPECT_EQ(first + 4, Of(synchronize));
  EXPECT_EQ(first + 5, Of(breakWithMode));
  EXPECT_EQ(first + 6, Of(breakLink));
  EXPECT_EQ(first + 7, Of(&Adaptor::AfterAttributeModification));
  EXPECT_EQ(first + 8, Of(&Adaptor::AfterDuplicate));
  EXPECT_EQ(first + 9, Of(&Adaptor::AfterReplace));
  EXPECT_EQ(first + 10, Of(&Adaptor::BeforeReplace));
  // Equal slots show true overrides. A declaration whose signature differed from the base's would
  // get a new slot behind the inherited ones, and calls through the base would miss it.
  EXPECT_EQ(Of(&Base::BeforeDeleteInContext), Of(&Adaptor::BeforeDeleteInContext));
  EXPECT_EQ(Of(&Base::CheckBeforeDeleteInContext), Of(&Adaptor::CheckBeforeDeleteInContext));
  EXPECT_EQ(Of(&Base::AfterAttributeModification), Of(&Adaptor::AfterAttributeModification));
}

}  // namespace
