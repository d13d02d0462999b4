// Every host operation whose code a module passes on, maps or tests can be
// made to answer, through an injected fault, a positive code with and without
// effect and a failure after effect: the answer is the code injected, whole,
// in the return and the journal, and the work is done exactly when the fault
// takes effect (a getter then writes its out-value, a query delivers its
// pointer, a fetch its item).

#include "ClientCoreTestSupport.h"

#include "ZEPCkePLMCoreServices.h"
#include "ZEPCkeTypeProtectedServices.h"
#include "ZEPGlobalFunctions.h"
#include "ZEPIInstance.h"
#include "ZEPIList.h"
#include "ZEPIPLMClientCoreEntity.h"
#include "ZEPIType.h"
#include "ZEPITypeDictionary.h"
#include "ZEPPLMClientCoreAttrCollection.h"
#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPPLMCommonPrivateEventServices.h"
#include "ZEPString.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace {

using namespace ClientCoreTest;
using ZEPSandbox::AttributeScalar;

// Crosses a table of host operations with a table of answers and runs one GoogleTest case for each
// pair. Each case gets a new fixture that seeds attributes and poisons out-values, then injects a
// fault for the row's operation, clears the journal and makes the call. It then checks the
// returned code, the effect and the journal entry against the row. The rows reach the fixture
// through lambdas taking it by reference, so its name must be declared before the row type. A row
// works only if its effect is absent before the call.
class FaultAnswers;

// One host operation: the journal's name for it, how to call it on the
// fixture's part (answering its code), and whether its work was done.
struct Operation {
  // Becomes part of the test's name, so it must differ between rows: GoogleTest refuses duplicate
  // names in a suite.
  char const* name;
  // Used both to inject the fault and to pick out journal entries by exact comparison, so it must
  // be spelled as the journal writes it.
  char const* operation;
  // Returns long rather than HRESULT so that a code from an operation answering a long is compared
  // without narrowing.
  std::function<long(FaultAnswers&)> call;
  // Must be false before the call. Otherwise the answers without effect would fail even though the
  // operation did nothing.
  std::function<bool(FaultAnswers&)> tookEffect;
};

struct Answer {
  char const* name;
  long code;
  bool takesEffect;
};

// The printed names of a row's two halves, so that a test's name shows its
// operation and answer rather than the bytes of the structures.
void PrintTo(Operation const& operation, std::ostream* out) {
  *out << operation.name;
}

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of Answer.
void PrintTo(Answer const& answer, std::ostream* out) {
  *out << answer.name;
}

// The positive codes count as success yet differ from S_OK, which separates a caller testing for
// success from one comparing with S_OK. E_FAIL after effect covers work done although the code
// says failure.
Answer const kAnswers[] = {
    {"S_FALSE with effect", S_FALSE, true}, {"S_FALSE without effect", S_FALSE, false},
    {"0x00000002 with effect", 2, true},    {"0x00000002 without effect", 2, false},
    {"E_FAIL after effect", E_FAIL, true},
};

class FaultAnswers : public Fixture, public ::testing::WithParamInterface<std::tuple<Operation, Answer>> {
 protected:
  // The manager is built from members of the base fixture, which exist by then. Seeding happens
  // before the fault is injected, so it cannot use the fault up. The attributes that the append
  // rows expect to end with a single value, such as V_flags, are not seeded here.
  FaultAnswers() : manager(entity, productKey) {
    ZEPSandbox::WriteAttribute(part, "V_flag", {AttributeScalar{Flag(1)}});
    ZEPSandbox::WriteAttribute(part, "V_count", {AttributeScalar{41}});
    ZEPSandbox::WriteAttribute(part, "V_mass", {AttributeScalar{2.5}});
    ZEPSandbox::WriteAttribute(part, "V_name", {AttributeScalar{std::string("old")}});
    ZEPSandbox::WriteAttribute(part, "V_counts", {AttributeScalar{1}, AttributeScalar{2}, AttributeScalar{3}});
    ZEPSandbox::WriteAttribute(part, "V_dates", {AttributeScalar{DateValue{100}}});
    ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline");
  }
  // Only a GetBaseEntity row fills this raw pointer, and its reference must be given back even
  // when the injected code was a failure.
  ~FaultAnswers() override {
    if (base != nullptr) base->Release();
  }

 public:
  using Fixture::entity;
  using Fixture::part;
  using Fixture::productKey;

  // Compares the whole list, so a surplus or misplaced value fails as well as a missing one.
  bool Holds(std::string const& attribute, Scalars const& values) const { return Values(attribute) == values; }

  ZEPPLMClientCoreAttrMgr manager;
  // Out-values, poisoned so that a write shows.
  unsigned char flag = 9;
  // Shared by GetInteger, which should deliver 41, and GetSize, which should deliver 3; -1 can be
  // mistaken for neither.
  int integer = -1;
  double real = -1.0;
  ZEPUnicodeString text = "poison";
  ZEPIValue_var item;
  ZEPIType_var type;
  ZEPIPLMClientCoreEntity* base = nullptr;  // counted
  // Kept as a flag because the QueryInterface row releases the pointer before the effect is
  // checked.
  bool faceDelivered = false;
};

// The collection lives only for the one operation, so the effect is read from the attribute after
// the collection is gone.
long Collection(FaultAnswers& test, char const* attribute, std::function<HRESULT(ZEPPLMClientCoreAttrCollection&)> op) {
  ZEPPLMClientCoreAttrCollection collection(test.manager, attribute, 1);
  return op(collection);
}

// Runs when the suite is registered, before a fixture exists. The row lambdas therefore capture
// nothing and get the fixture as their argument.
std::vector<Operation> Operations() {
  using T = FaultAnswers;
  return {
      {"GetBoolean", "ZEPPLMClientCoreAttrMgr::GetBoolean", [](T& t) { return t.manager.GetBoolean("V_flag", t.flag); },
       [](T& t) { return t.flag == 1; }},
      {"GetInteger", "ZEPPLMClientCoreAttrMgr::GetInteger",
       [](T& t) { return t.manager.GetInteger("V_count", t.integer); }, [](T& t) { return t.integer == 41; }},
      {"GetDouble", "ZEPPLMClientCoreAttrMgr::GetDouble", [](T& t) { return t.manager.GetDouble("V_mass", t.real); },
       [](T& t) { return t.real == 2.5; }},
      {"GetString", "ZEPPLMClientCoreAttrMgr::GetString", [](T& t) { return t.manager.GetString("V_name", t.text); },
       [](T& t) { return t.text == "old"; }},
      {"SetBoolean", "ZEPPLMClientCoreAttrMgr::SetBoolean", [](T& t) { return t.manager.SetBoolean("V_flag", 0); },
       [](T& t) { return t.Holds("V_flag", {AttributeScalar{Flag(0)}}); }},
      {"SetInteger", "ZEPPLMClientCoreAttrMgr::SetInteger", [](T& t) { return t.manager.SetInteger("V_count", 7); },
       [](T& t) { return t.Holds("V_count", {AttributeScalar{7}}); }},
      {"SetDouble", "ZEPPLMClientCoreAttrMgr::SetDouble", [](T& t) { return t.manager.SetDouble("V_mass", 0.5); },
       [](T& t) { return t.Holds("V_mass", {AttributeScalar{0.5}}); }},
      {"SetString", "ZEPPLMClientCoreAttrMgr::SetString", [](T& t) { return t.manager.SetString("V_name", "new"); },
       [](T& t) { return t.Holds("V_name", {AttributeScalar{std::string("new")}}); }},
      {"SetDate", "ZEPPLMClientCoreAttrMgr::SetDate",
       [](T& t) { return t.manager.SetDate("V_created", TimeAt(86400)); },
       [](T& t) { return t.Holds("V_created", {AttributeScalar{DateValue{86400}}}); }},
      {"QueryInterface", "ZEPBaseUnknown::QueryInterface",
       [](T& t) {
         void* face = nullptr;
         HRESULT hr = t.part->QueryInterface(IID_ZEPIInstance, &face);
         t.faceDelivered = face != nullptr;
         // Tests the pointer and not the code: with E_FAIL after effect a counted pointer is still
         // delivered, and skipping the release would leak it.
         if (face != nullptr) static_cast<ZEPIInstance*>(face)->Release();
         return hr;
       },
       [](T& t) { return t.faceDelivered; }},
      {"GetSize", "ZEPPLMClientCoreAttrCollection::GetSize",
       [](T& t) { return Collection(t, "V_counts", [&t](auto& c) { return c.GetSize(t.integer); }); },
       [](T& t) { return t.integer == 3; }},
      {"AppendBoolean", "ZEPPLMClientCoreAttrCollection::AppendBoolean",
       [](T& t) { return Collection(t, "V_flags", [](auto& c) { return c.AppendBoolean(1); }); },
       [](T& t) { return t.Holds("V_flags", {AttributeScalar{Flag(1)}}); }},
      {"AppendInteger", "ZEPPLMClientCoreAttrCollection::AppendInteger",
       [](T& t) { return Collection(t, "V_counts", [](auto& c) { return c.AppendInteger(4); }); },
       [](T& t) {
         // The new value goes behind the three seeded ones: 1, 2, 3 becomes 1, 2, 3, 4.
         return t.Holds("V_counts", {AttributeScalar{1}, AttributeScalar{2}, AttributeScalar{3}, AttributeScalar{4}});
       }},
      {"AppendDouble", "ZEPPLMClientCoreAttrCollection::AppendDouble",
       [](T& t) { return Collection(t, "V_masses", [](auto& c) { return c.AppendDouble(1.5); }); },
       [](T& t) { return t.Holds("V_masses", {AttributeScalar{1.5}}); }},
      {"AppendString", "ZEPPLMClientCoreAttrCollection::AppendString",
       [](T& t) { return Collection(t, "V_names", [](auto& c) { return c.AppendString("a"); }); },
       [](T& t) { return t.Holds("V_names", {AttributeScalar{std::string("a")}}); }},
      {"Remove", "ZEPPLMClientCoreAttrCollection::Remove",
       [](T& t) { return Collection(t, "V_counts", [](auto& c) { return c.Remove(1); }); },
       [](T& t) {
         // Positions count from 1, so Remove(1) drops the first value and leaves 2, 3.
         return t.Holds("V_counts", {AttributeScalar{2}, AttributeScalar{3}});
       }},
      {"InsertDate", "ZEPPLMClientCoreAttrCollection::InsertDate",
       [](T& t) { return Collection(t, "V_dates", [](auto& c) { return c.InsertDate(1, TimeAt(50)); }); },
       [](T& t) {
         // Inserting at position 1 puts 50 ahead of the seeded 100.
         return t.Holds("V_dates", {AttributeScalar{DateValue{50}}, AttributeScalar{DateValue{100}}});
       }},
      {"SetNamedValue", "ZEPIInstance::SetNamedValue",
       [](T& t) { return ZEPIInstance_var(t.part)->SetNamedValue("Size", ZEPSandbox::MakeInteger(5)); },
       [](T& t) { return ZEPSandbox::InstanceValues(t.part).count("Size") == 1; }},
      {"SetNamedListValue", "ZEPIInstance::SetNamedListValue",
       [](T& t) {
         // The check for this row looks only for the name among the instance's values, not at the
         // list stored under it.
         return ZEPIInstance_var(t.part)->SetNamedListValue("Sizes",
                                                            ZEPSandbox::MakeList({ZEPSandbox::MakeInteger(5)}));
       },
       [](T& t) { return ZEPSandbox::InstanceValues(t.part).count("Sizes") == 1; }},
      {"RetrieveDisciplineTypeFromAttributeValue",
       "ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue",
       [](T& t) { return ZEPCkeTypeProtectedServices::RetrieveDisciplineTypeFromAttributeValue("Mechanical", t.type); },
       [](T& t) { return t.type != nullptr; }},
      {"FindTypeByName", "ZEPITypeDictionary::FindTypeByName",
       [](T& t) { return ZEPGlobalFunctions::GetTypeDictionary()->FindTypeByName("Real", t.type); },
       [](T& t) { return t.type != nullptr; }},
      {"LogPLMEvent", "ZEPPLMCommonPrivateEventServices::LogPLMEvent",
       [](T& t) {
         ZEPPLMCommonPrivateEventServices events("Product");
         // The effect check wants exactly one event in the log, so nothing before this call may
         // have logged one.
         return events.LogPLMEvent(t.part, ZEPPLMModelerEventModifyAttribute);
       },
       [](T&) { return ZEPSandbox::Events().size() == 1; }},
      {"GetItem", "ZEPIList::GetItem",
       [](T& t) {
         ZEPIList_var list(ZEPSandbox::MakeList({ZEPSandbox::MakeInteger(5)}));
         // The item is kept in the fixture because the list is local to this call.
         return list->GetItem(1, t.item);
       },
       [](T& t) { return t.item != nullptr; }},
      {"GetBaseEntity", "ZEPIPLMClientCoreSpecializedEntity::GetBaseEntity",
       [](T& t) { return t.entity->GetBaseEntity(t.productKey, t.base); }, [](T& t) { return t.base != nullptr; }},
      {"AddDisciplineOntoObject", "ZEPCkePLMCoreServices::AddDisciplineOntoObject",
       [](T& t) {
         return ZEPCkePLMCoreServices::AddDisciplineOntoObject(t.entity, t.productKey, "MechanicalDiscipline", 0);
       },
       [](T& t) { return ZEPSandbox::DisciplineOf(t.part) == "MechanicalDiscipline"; }},
  };
}

TEST_P(FaultAnswers, AnswerTheCodeAndDoTheWorkOnlyWithEffect) {
  Operation const& operation = std::get<0>(GetParam());
  Answer const& answer = std::get<1>(GetParam());
  // The fault is set for the first matching call, counted from the injection. A refused fault
  // stops the test here, since the checks below would then judge an ordinary call.
  ASSERT_HR(S_OK, ZEPSandbox::InjectFault({operation.operation, "", 1, answer.code, answer.takesEffect}));
  ZEPSandbox::ClearJournal();

  long const answered = operation.call(*this);
  // Copied before the effect check runs, so that calls made by the check cannot add entries.
  std::vector<ZEPSandbox::JournalEntry> const journal = ZEPSandbox::Journal();

  EXPECT_HR(answer.code, answered);
  // For GetInteger answering S_FALSE without effect, the integer stays -1, so both sides are
  // false; with effect it becomes 41 and both are true.
  EXPECT_EQ(answer.takesEffect, operation.tookEffect(*this));
  // Entries of other operations are passed over. Comparing the list with a single code also
  // catches a call journaled twice, not at all or without a result.
  std::vector<std::optional<long>> results;
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    if (entry.operation == operation.operation) results.push_back(entry.result);
  }
  EXPECT_EQ(std::vector<std::optional<long>>{answer.code}, results) << ZEPJournal::Describe(journal);
}

std::string RowName(::testing::TestParamInfo<std::tuple<Operation, Answer>> const& info) {
  std::string name = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
  for (char& c : name) {
    // GoogleTest names take only letters, digits and underscores: "GetSize_E_FAIL after effect"
    // becomes "GetSize_E_FAIL_after_effect". The cast is needed because isalnum is undefined for
    // negative char values.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

// Combine pairs each operation with each answer, so a new row in either table is tested against
// the whole other table without further code.
INSTANTIATE_TEST_SUITE_P(EachHostOperation, FaultAnswers,
                         ::testing::Combine(::testing::ValuesIn(Operations()), ::testing::ValuesIn(kAnswers)), RowName);

}  // namespace
