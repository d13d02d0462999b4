// The kit's assertions over what an extension did, as a module developer
// writes them: each takes a right extension's outcome and refuses a wrong
// one's, saying why.

#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPKitFailures.h"
#include "ZEPPsiPCCServices.h"
#include "ZEPSandboxTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace ZEPSandboxTesting;
using ::testing::AllOf;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// What a wrong extension gets wrong.
enum class Fault {
  None,
  WritesTheNegative,    // no clamping
  WritesAReal,          // the real setter on an integer attribute
  LogsTwice,            // its own event beside the library's
  RecordsWhatItWrites,  // not what it received
  SkipsTheService,      // asks for the entity itself, so no failure is traced
};

// The module's class: a negative quantity is written as zero, on an object
// the client core knows (one with a base entity) only. Recording what it
// receives, as the guide's test side does.
template <Fault fault>
class Quantities : public ZEPEPsiModelAttributesPsiAdaptor2 {
 public:
  HRESULT SetIntegerSva(ZEPString const& name, int value) override {
    int const written = fault == Fault::WritesTheNegative ? value : std::max(0, value);
    int const recorded = fault == Fault::RecordsWhatItWrites ? written : value;
    ZEPSandbox::RecordExtensionCall(
        this, std::string("SetIntegerSva(") + name.CastToCharPtr() + ", " + std::to_string(recorded) + ")");
    HRESULT hr = fault == Fault::SkipsTheService ? HasEntity() : HasBaseEntity();
    if (FAILED(hr)) return hr;
    if (fault == Fault::WritesAReal) return SetDoubleSva(name, written);
    hr = ZEPEPsiModelAttributesPsiAdaptor2::SetIntegerSva(name, written);
    if (fault == Fault::LogsTwice) LogModifyAttrEvent();
    return hr;
  }

 private:
  HRESULT HasBaseEntity() {
    ZEPIPLMClientCoreEntity* base = nullptr;
    HRESULT const hr = ZEPPsiPCCServices::GetBaseEntity(ZEPBaseUnknown_var(this), base);
    if (base != nullptr) base->Release();
    return hr;
  }
  HRESULT HasEntity() {
    void* entity = nullptr;
    HRESULT const hr = QueryInterface(ZEPInterfaceTraits<ZEPIPLMClientCoreSpecializedEntity>::Id(), &entity);
    if (entity != nullptr) static_cast<ZEPIPLMClientCoreSpecializedEntity*>(entity)->Release();
    return hr;
  }
};

// A bracket carrying the extension, given -3 through the knowledge entry.
struct Outcome {
  ZEPBaseUnknown_var part;
  ZEPBaseUnknown* extension = nullptr;
  HRESULT result = E_UNEXPECTED;
};

template <Fault fault>
Outcome RunWith(bool knownToTheClientCore) {
  ZEPSandbox::Reset();
  ZEPSandbox::DefineLateType("Bracket", {{"V_quantity", ZEPSandbox::AttributeKind::Integer, false}});
  ZEPSandbox::ComponentOptions options;
  options.specializedEntity = knownToTheClientCore;
  Outcome outcome;
  outcome.part = ZEPSandbox::CreateComponent(
      "Bracket", {ZEPSandbox::MakeExtension<Quantities<fault>, ZEPIPsiModelAttributes>("Quantities")}, options);
  outcome.extension = ZEPSandbox::FindExtension(outcome.part, "Quantities");
  ZEPIPsiModelAttributes_var attributes = outcome.part;
  ZEPIValue_var minusThree = ZEPSandbox::MakeInteger(-3);
  ZEPSandbox::ClearJournal();
  outcome.result = attributes->InitialSetValue("V_quantity", minusThree);
  return outcome;
}

class ZEPSandboxMatchersExtensionTest : public ZEPSandboxTest {};

// Each assertion passes the right extension and fails the wrong one with a
// message that shows what the wrong one did.
TEST_F(ZEPSandboxMatchersExtensionTest, TakeTheRightExtensionAndRefuseTheWrongOne) {
  struct Row {
    char const* assertion;
    Outcome (*wrong)(bool);
    bool knownToTheClientCore;
    std::function<void(Outcome const&)> check;
    char const* why;  // a part of the wrong one's failure
  } const rows[] = {
      {"EXPECT_HR", &RunWith<Fault::WritesAReal>, true, [](Outcome const& o) { EXPECT_HR(S_OK, o.result); },
       "o.result is E_INVALIDARG 0x80070057 invalid argument, expected S_OK 0x00000000 success"},
      {"HoldsAttribute", &RunWith<Fault::WritesTheNegative>, true,
       [](Outcome const& o) { EXPECT_THAT(o.part, HoldsAttribute("V_quantity", 0)); },
       "whose V_quantity holds { -3 (integer) }, whose element #0 doesn't match"},
      {"AttributeValues", &RunWith<Fault::WritesTheNegative>, true,
       [](Outcome const& o) { EXPECT_THAT(AttributeValues(o.part, "V_quantity"), ElementsAre(0)); },
       "Actual: { -3 (integer) }"},
      {"JournalSteps", &RunWith<Fault::WritesAReal>, true,
       [](Outcome const&) { EXPECT_THAT(JournalSteps(), Contains("ZEPPLMClientCoreAttrMgr::SetInteger(V_quantity)")); },
       "\"ZEPPLMClientCoreAttrMgr::SetDouble(V_quantity)\""},
      {"IsCall", &RunWith<Fault::WritesTheNegative>, true,
       [](Outcome const&) {
         EXPECT_THAT(JournalCalls(), Contains(IsCall("ZEPPLMClientCoreAttrMgr::SetInteger", "V_quantity", "0")));
       },
       " V_quantity=-3 -> S_OK 0x00000000 success"},
      {"AnsweredWith", &RunWith<Fault::WritesAReal>, true,
       [](Outcome const&) {
         EXPECT_THAT(JournalCalls(), Contains(AllOf(IsCall(StartsWith("ZEPPLMClientCoreAttrMgr::Set"), "V_quantity"),
                                                    AnsweredWith(S_OK))));
       },
       " V_quantity=0 -> E_INVALIDARG 0x80070057 invalid argument"},
      {"IsEvent", &RunWith<Fault::LogsTwice>, true,
       [](Outcome const&) { EXPECT_THAT(ZEPSandbox::Events(), ElementsAre(IsEvent("Product", "Quantities", 8))); },
       "which has 2 elements"},
      {"ExtensionCallsOf", &RunWith<Fault::RecordsWhatItWrites>, true,
       [](Outcome const& o) {
         EXPECT_THAT(ExtensionCallsOf(o.extension), ElementsAre("SetIntegerSva(V_quantity, -3)"));
       },
       "Actual: { \"SetIntegerSva(V_quantity, 0)\" }"},
      {"IsExtensionCall", &RunWith<Fault::RecordsWhatItWrites>, true,
       [](Outcome const& o) {
         EXPECT_THAT(ZEPSandbox::ExtensionCalls(),
                     ElementsAre(IsExtensionCall(ZEPSandbox::LabelOf(o.extension), "SetIntegerSva(V_quantity, -3)")));
       },
       "/Quantities.SetIntegerSva(V_quantity, 0)"},
      {"IsTraceLine", &RunWith<Fault::SkipsTheService>, false,
       [](Outcome const&) {
         EXPECT_THAT(ZEPSandbox::TraceLines(),
                     ElementsAre(IsTraceLine("ZEPPsiPCCServices::GetBaseEntity", HasSubstr("has Failed"))));
       },
       "Actual: {}"},
  };
  ZEPSandbox::SetTraceEcho(false);
  for (Row const& row : rows) {
    SCOPED_TRACE(row.assertion);
    {
      Outcome const right = RunWith<Fault::None>(row.knownToTheClientCore);
      std::vector<ZEPKitFailures::Failure> const failures = ZEPKitFailures::FailuresOf([&] { row.check(right); });
      for (ZEPKitFailures::Failure const& failure : failures) ADD_FAILURE() << "the right one: " << failure.message;
    }
    {
      Outcome const wrong = row.wrong(row.knownToTheClientCore);
      std::vector<ZEPKitFailures::Failure> const failures = ZEPKitFailures::FailuresOf([&] { row.check(wrong); });
      ASSERT_EQ(1u, failures.size()) << "the wrong one";
      EXPECT_THAT(failures[0].message, HasSubstr(row.why));
    }
  }
  ZEPSandbox::SetTraceEcho(true);
}

}  // namespace
