#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPPsiPCCServices.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace {

char const kMethodName[] = "ZEPPsiPCCServices::GetBaseEntity";
// Expected for each way the first step can go wrong: a failing code, or a success that brought no
// pointer.
char const kQueryFailed[] = "QueryInterface on ZEPIPLMClientCoreSpecializedEntity has Failed";
char const kClientCoreFailed[] = "GetBaseEntity has Failed";

// An HRESULT is a failure when its top bit is set: 0x80040201 has it, 0x0004000A does not. Neither
// is the E_INVALIDARG that the service answers itself, so when the client core is made to return
// one of them, its coming back shows that the code was passed through.
HRESULT const kClientCoreFailure = static_cast<HRESULT>(0x80040201u);
HRESULT const kPositiveCode = static_cast<HRESULT>(0x0004000Au);

// Not null, but no object either: it may be compared and never dereferenced or released. The rows
// that use it expect a refusal with the pointer unchanged.
ZEPIPLMClientCoreEntity* PoisonedEntity() {
  return reinterpret_cast<ZEPIPLMClientCoreEntity*>(static_cast<std::uintptr_t>(0xCCCCCCCCCCCCCCCCull));
}

// With takesEffect the real query still runs and only its code is replaced, so a row can pair a
// failing code with a filled pointer that holds a reference. Without it, S_OK can be returned with
// no pointer.
ZEPSandbox::Fault QueryFault(HRESULT code, bool takesEffect) {
  return ZEPSandbox::Fault{"ZEPBaseUnknown::QueryInterface", "ZEPIPLMClientCoreSpecializedEntity", 1, code,
                           takesEffect};
}

// The same choice for the second step: a failing code with the base entity written, or a success
// code with the caller's pointer left alone.
ZEPSandbox::Fault ClientCoreFault(HRESULT code, bool takesEffect) {
  return ZEPSandbox::Fault{"ZEPIPLMClientCoreSpecializedEntity::GetBaseEntity", "", 1, code, takesEffect};
}

// What the caller's base-entity pointer holds after the call.
enum class Afterwards { AsItCame, Null, BaseEntity };

struct BaseEntityCase {
  // Also the name of the generated test, so it must be unique and made of letters, digits and
  // underscores only.
  char const* name;
  // The part is created in these rows too, but an empty handle is passed in its place.
  bool emptyHandle;
  bool poisonedOnEntry;
  bool hasSpecializedEntity;
  // Owner of the part's type. The service presents the "PRODUCT" key, so another name here makes
  // the client core refuse it.
  char const* modeler;
  // Injected after the part has been created. With an empty list, the outcome comes from the
  // arguments, the component and its modeler alone.
  std::vector<ZEPSandbox::Fault> faults;
  HRESULT expected;
  std::vector<std::string> traceTexts;
  // The service's host calls in order: "query", "base entity", "trace",
  // "release" (of the specialized entity), "release base entity".
  std::vector<std::string> calls;
  Afterwards afterwards;
  // References on the specialized entity that the call left behind.
  long specializedEntityHeld;
};

std::vector<BaseEntityCase> const kCases = {
    {"EmptyHandle", true, false, true, "PRODUCT", {}, E_INVALIDARG, {}, {}, Afterwards::AsItCame, 0},
    {"EmptyHandleWithPoisonedPointer", true, true, true, "PRODUCT", {}, E_INVALIDARG, {}, {}, Afterwards::AsItCame, 0},
    // The object is not touched when the pointer is refused.
    {"PointerNotNullOnEntry", false, true, true, "PRODUCT", {}, E_INVALIDARG, {}, {}, Afterwards::AsItCame, 0},
    {"NoSpecializedEntity",
     false,
     false,
     false,
     "PRODUCT",
     {},
     E_INVALIDARG,
     {kQueryFailed},
     {"query", "trace"},
     Afterwards::AsItCame,
     0},
    {"QueryFails",
     false,
     false,
     true,
     "PRODUCT",
     {QueryFault(E_NOINTERFACE, false)},
     E_INVALIDARG,
     {kQueryFailed},
     {"query", "trace"},
     Afterwards::AsItCame,
     0},
    // A failed query that handed out a pointer anyway is given back once,
    // after the trace line.
    {"QueryFailsAfterFillingThePointer",
     false,
     false,
     true,
     "PRODUCT",
     {QueryFault(E_FAIL, true)},
     E_INVALIDARG,
     {kQueryFailed},
     {"query", "trace", "release"},
     Afterwards::AsItCame,
     0},
    {"QuerySucceedsWithoutPointer",
     false,
     false,
     true,
     "PRODUCT",
     {QueryFault(S_OK, false)},
     E_INVALIDARG,
     {kQueryFailed},
     {"query", "trace"},
     Afterwards::AsItCame,
     0},
    {"QueryAnswersPositiveWithoutPointer",
     false,
     false,
     false,
     "PRODUCT",
     {QueryFault(S_FALSE, true)},
     E_INVALIDARG,
     {kQueryFailed},
     {"query", "trace"},
     Afterwards::AsItCame,
     0},
    // Only the client core's code comes back: the query's own positive code
    // is not the answer.
    {"QueryAnswersPositiveWithPointer",
     false,
     false,
     true,
     "PRODUCT",
     {QueryFault(kPositiveCode, true)},
     S_OK,
     {},
     {"query", "base entity", "release"},
     Afterwards::BaseEntity,
     0},
    {"ClientCoreFails",
     false,
     false,
     true,
     "PRODUCT",
     {ClientCoreFault(kClientCoreFailure, false)},
     kClientCoreFailure,
     {kClientCoreFailed},
     {"query", "base entity", "trace", "release"},
     Afterwards::AsItCame,
     0},
    // The client core's own refusal of the product key for another modeler's
    // object comes back as it is.
    {"ClientCoreRefusesTheKey",
     false,
     false,
     true,
     "OTHER",
     {},
     E_ACCESSDENIED,
     {kClientCoreFailed},
     {"query", "base entity", "trace", "release"},
     Afterwards::AsItCame,
     0},
    // The caller, told of the failure, gets null: the base entity the client
    // core wrote anyway is released once, before the specialized entity.
    {"ClientCoreFailsAfterWritingTheEntity",
     false,
     false,
     true,
     "PRODUCT",
     {ClientCoreFault(kClientCoreFailure, true)},
     kClientCoreFailure,
     {kClientCoreFailed},
     {"query", "base entity", "release base entity", "trace", "release"},
     Afterwards::Null,
     0},
    {"ClientCoreAnswersPositive",
     false,
     false,
     true,
     "PRODUCT",
     {ClientCoreFault(kPositiveCode, true)},
     kPositiveCode,
     {},
     {"query", "base entity", "release"},
     Afterwards::BaseEntity,
     0},
    {"ClientCoreAnswersSFalse",
     false,
     false,
     true,
     "PRODUCT",
     {ClientCoreFault(S_FALSE, true)},
     S_FALSE,
     {},
     {"query", "base entity", "release"},
     Afterwards::BaseEntity,
     0},
    // A success that wrote nothing is still the client core's answer: no
    // trace, the pointer as it came in.
    {"ClientCoreAnswersPositiveWithoutTheEntity",
     false,
     false,
     true,
     "PRODUCT",
     {ClientCoreFault(kPositiveCode, false)},
     kPositiveCode,
     {},
     {"query", "base entity", "release"},
     Afterwards::AsItCame,
     0},
    {"Success",
     false,
     false,
     true,
     "PRODUCT",
     {},
     S_OK,
     {},
     {"query", "base entity", "release"},
     Afterwards::BaseEntity,
     0},
};

// Found by googletest through the type's namespace, so it must stay beside the struct. A failure
// then shows the row's name instead of the raw bytes of the object.
void PrintTo(BaseEntityCase const& c, std::ostream* out) {
  *out << c.name;
}

class ZEPPsiPCCServicesTest : public ZEPSandboxTest, public ::testing::WithParamInterface<BaseEntityCase> {};

// The service's own calls, as named in BaseEntityCase::calls; anything else
// it called shows under its journal name so that the difference is visible.
std::vector<std::string> ServiceCalls(std::vector<ZEPSandbox::JournalEntry> const& journal,
                                      std::string const& specializedEntity, std::string const& baseEntity) {
  std::vector<std::string> calls;
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    if (entry.operation == "ZEPBaseUnknown::QueryInterface") {
      calls.push_back(entry.argument == "ZEPIPLMClientCoreSpecializedEntity" ? "query" : "query " + entry.argument);
    } else if (entry.operation == "ZEPIPLMClientCoreSpecializedEntity::GetBaseEntity") {
      calls.push_back("base entity");
    } else if (entry.operation == "ZEPFLPAbstractTracesServices::TraError") {
      calls.push_back("trace");
    } else if (entry.operation == "ZEPBaseUnknown::Release") {
      if (entry.object == specializedEntity) {
        calls.push_back("release");
      } else if (entry.object == baseEntity) {
        calls.push_back("release base entity");
      } else {
        calls.push_back("release " + entry.object);
      }
    } else if (entry.operation == "ZEPBaseUnknown::AddRef" || entry.operation == "ZEPFLPTracesStream::operator<<" ||
               entry.operation == "ZEPFLPTracesStream::endl") {
      // References are checked on the ledger, line pieces on the trace lines.
    } else {
      calls.push_back(entry.operation);
    }
  }
  return calls;
}

TEST_P(ZEPPsiPCCServicesTest, FollowsTheFailureTable) {
  BaseEntityCase const& c = GetParam();
  ZEPSandbox::SetTraceEcho(false);
  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {}, c.modeler));
  ZEPSandbox::ComponentOptions options;
  options.specializedEntity = c.hasSpecializedEntity;
  ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("Part", {}, options);
  ASSERT_TRUE(part != nullptr);
  std::string const label = ZEPSandbox::LabelOf(part);
  std::string const specializedEntity = label + "/ZEPIPLMClientCoreSpecializedEntity";

  ZEPBaseUnknown_var const empty;
  ZEPBaseUnknown_var const& object = c.emptyHandle ? empty : part;
  ZEPIPLMClientCoreEntity* const onEntry = c.poisonedOnEntry ? PoisonedEntity() : nullptr;
  ZEPIPLMClientCoreEntity* baseEntity = onEntry;
  for (ZEPSandbox::Fault const& fault : c.faults) ASSERT_HR(S_OK, ZEPSandbox::InjectFault(fault));
  ZEPSandbox::ClearJournal();
  ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();

  HRESULT const hr = ZEPPsiPCCServices::GetBaseEntity(object, baseEntity);

  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();
  std::vector<ZEPSandbox::HeldReference> const held = ZEPSandbox::UnbalancedSince(mark);
  ZEPSandbox::ClearFaults();
  EXPECT_HR(c.expected, hr);
  EXPECT_EQ(c.calls, ServiceCalls(journal, specializedEntity, label + "/ZEPIPLMClientCoreEntity"))
      << ZEPJournal::Describe(journal);

  std::vector<::testing::Matcher<ZEPSandbox::TraceLine const&>> lines;
  for (std::string const& text : c.traceTexts) lines.push_back(ZEPSandboxTesting::IsTraceLine(kMethodName, text));
  EXPECT_THAT(ZEPSandbox::TraceLines(), ::testing::ElementsAreArray(lines));

  if (c.afterwards == Afterwards::AsItCame) {
    EXPECT_EQ(onEntry, baseEntity);
  } else if (c.afterwards == Afterwards::Null) {
    EXPECT_EQ(nullptr, baseEntity);
  } else {
    ASSERT_NE(nullptr, baseEntity);
    EXPECT_EQ(label + "/ZEPIPLMClientCoreEntity", ZEPSandbox::LabelOf(baseEntity));
  }

  // The service takes no reference of its own: what is left is the client
  // core's reference on the base entity, handed to the caller on success.
  long baseEntityHeld = 0;
  long specializedEntityHeld = 0;
  for (ZEPSandbox::HeldReference const& reference : held) {
    if (reference.object == label + "/ZEPIPLMClientCoreEntity") {
      baseEntityHeld = reference.references;
    } else if (reference.object == specializedEntity) {
      specializedEntityHeld = reference.references;
    } else {
      ADD_FAILURE() << "the call left " << reference.references << " references on " << reference.object;
    }
  }
  EXPECT_EQ(c.afterwards == Afterwards::BaseEntity ? 1 : 0, baseEntityHeld);
  EXPECT_EQ(c.specializedEntityHeld, specializedEntityHeld);

  if (c.afterwards == Afterwards::BaseEntity) baseEntity->Release();
  for (long i = 0; i < specializedEntityHeld; ++i) {
    void* face = nullptr;
    ASSERT_HR(S_OK, part->QueryInterface(IID_ZEPIPLMClientCoreSpecializedEntity, &face));
    static_cast<ZEPBaseUnknown*>(face)->Release();
    static_cast<ZEPBaseUnknown*>(face)->Release();
  }
}

// Runs the test once for each row and ends its name with the row's name, as in
// FollowsTheFailureTable/EmptyHandle, so that a failure or a filter points at the row and not at
// an index.
INSTANTIATE_TEST_SUITE_P(BaseEntity, ZEPPsiPCCServicesTest, ::testing::ValuesIn(kCases),
                         [](::testing::TestParamInfo<BaseEntityCase> const& info) { return info.param.name; });

class ZEPPsiPCCServicesThreadsTest : public ZEPSandboxTest {};

// The service keeps nothing between calls, so calls on several threads at
// once each get their own object's base entity.
TEST_F(ZEPPsiPCCServicesThreadsTest, CallsOnSeveralThreadsAreIndependent) {
  constexpr int kThreads = 4;
  constexpr int kCallsPerThread = 50;
  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {}));
  std::vector<ZEPBaseUnknown_var> parts;
  for (int i = 0; i < kThreads; ++i) parts.push_back(ZEPSandbox::CreateComponent("Part", {}));
  // This test judges by labels and codes and reads no journal, so its 4 x 50 = 200 calls are not
  // recorded.
  ZEPSandbox::SetJournalEnabled(false);

  // One counter for each thread, written by that thread alone, so no lock is needed. The
  // comparison waits until all have been joined.
  std::vector<int> mismatches(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      // Built from the label of the thread's own part, so an entity that belongs to another
      // thread's part counts as a mismatch.
      std::string const expected = ZEPSandbox::LabelOf(parts[t]) + "/ZEPIPLMClientCoreEntity";
      for (int call = 0; call < kCallsPerThread; ++call) {
        ZEPIPLMClientCoreEntity* baseEntity = nullptr;
        HRESULT const hr = ZEPPsiPCCServices::GetBaseEntity(parts[t], baseEntity);
        // The null test stands before the label look-up, which is therefore made only for a real
        // entity.
        if (hr != S_OK || baseEntity == nullptr || ZEPSandbox::LabelOf(baseEntity) != expected) ++mismatches[t];
        if (baseEntity != nullptr) baseEntity->Release();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  // Switched back on only after the join, when no thread is calling the service any more.
  ZEPSandbox::SetJournalEnabled(true);
  EXPECT_EQ(std::vector<int>(kThreads, 0), mismatches);
}

}  // namespace
