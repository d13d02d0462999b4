// Every exported operation, on its main paths (the private and protected
// steps through the public operations that call them), with the 1st, 2nd,
// ... k-th allocation of the process failing, until the operation completes
// with none failing. At each k the operation either answers success, and
// then the object holds what an undisturbed call leaves (an event the host
// could not log is the one thing it may lack); or it answers a failure code
// or lets the host's std::bad_alloc pass. No reference it took is still
// held, beyond what the host keeps of what it did (a value a knowledge
// instance took). An operation that makes one change of the host's, or
// none, then leaves the object as it was; one that makes several (a write
// and then its event, a list's removals, a value and then its instance
// record) may leave the ones the host made before the failure, as its own
// documented failures after effect do. Either way the same call made again
// with memory back answers what an undisturbed call answers and leaves what
// it leaves.

#include "ZEPAllocationFailure.h"
#include "ZEPEPsiModelAttributesPsiAdaptor2.h"
#include "ZEPIPsiModelAttributes.h"
#include "ZEPListValZEPIType_var.h"
#include "ZEPPrdInstanceExtensionAdapter.h"
#include "ZEPPrdPLMClientCoreInformSEOnActionAdaptor.h"
#include "ZEPPrdPsiPLMPropertiesForApplicationAdaptor.h"
#include "ZEPPsiPCCServices.h"
#include "ZEPRawCollint.h"
#include "ZEPSandbox.h"
#include "ZEPSandboxTest.h"
#include "ZEPTime.h"

#include <gtest/gtest.h>
#include <cctype>

#include <functional>
#include <map>
#include <new>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using ZEPSandbox::AttributeKind;

constexpr char kModelAttributes[] = "ZEPEPsiModelAttributesPsiAdaptor2";
constexpr char kProperties[] = "ZEPPrdPsiPLMPropertiesForApplicationAdaptor";
constexpr char kInstanceAdapter[] = "ZEPPrdInstanceExtensionAdapter";
constexpr char kActionAdaptor[] = "ZEPPrdPLMClientCoreInformSEOnActionAdaptor";

// No operation here makes more allocations than this; a sweep that reaches
// it has found an operation that never completes.
constexpr long kMostAllocations = 2000;

// A product part with every kind of attribute, single and multi-valued,
// carrying the library's four extensions, and the values the calls take.
struct Part {
  ZEPBaseUnknown_var object;
  ZEPIPsiModelAttributes_var modelAttributes;
  ZEPPrdPsiPLMPropertiesForApplicationAdaptor* properties = nullptr;
  ZEPPrdInstanceExtensionAdapter* instanceAdapter = nullptr;
  ZEPPrdPLMClientCoreInformSEOnActionAdaptor* actionAdaptor = nullptr;
  std::map<std::string, ZEPIValue_var> values;
};

void MakePart(Part& part) {
  ZEPSandbox::Reset();
  ZEPSandbox::SetTraceEcho(false);
  ASSERT_HR(S_OK, ZEPSandbox::DefineLateType("Part", {{"V_name", AttributeKind::String, false},
                                                      {"V_flag", AttributeKind::Boolean, false},
                                                      {"V_mass", AttributeKind::Real, false},
                                                      {"V_count", AttributeKind::Integer, false},
                                                      {"V_when", AttributeKind::Date, false},
                                                      {"V_names", AttributeKind::String, true},
                                                      {"V_flags", AttributeKind::Boolean, true},
                                                      {"V_masses", AttributeKind::Real, true},
                                                      {"V_counts", AttributeKind::Integer, true},
                                                      {"V_dates", AttributeKind::Date, true},
                                                      {"V_nature", AttributeKind::String, false},
                                                      {"V_usage", AttributeKind::String, false},
                                                      {"V_discipline", AttributeKind::String, false}}));
  ASSERT_HR(S_OK, ZEPSandbox::DefineProductType("Part"));
  ASSERT_HR(S_OK, ZEPSandbox::DefineDisciplineType("Mechanical", "MechanicalDiscipline"));
  part.object = ZEPSandbox::CreateComponent(
      "Part",
      {ZEPSandbox::MakeExtension<ZEPEPsiModelAttributesPsiAdaptor2, ZEPIPsiModelAttributes>(kModelAttributes),
       ZEPSandbox::MakeExtension<ZEPPrdPsiPLMPropertiesForApplicationAdaptor>(kProperties),
       ZEPSandbox::MakeExtension<ZEPPrdInstanceExtensionAdapter, ZEPKweInstanceExtensionAdapter>(kInstanceAdapter),
       ZEPSandbox::MakeExtension<ZEPPrdPLMClientCoreInformSEOnActionAdaptor, ZEPPLMClientCoreInformSEOnActionAdaptor>(
           kActionAdaptor)});
  ASSERT_TRUE(part.object != nullptr);
  part.modelAttributes = ZEPIPsiModelAttributes_var(part.object);
  part.properties = ZEPSandbox::FindExtensionAs<ZEPPrdPsiPLMPropertiesForApplicationAdaptor>(part.object, kProperties);
  part.instanceAdapter = ZEPSandbox::FindExtensionAs<ZEPPrdInstanceExtensionAdapter>(part.object, kInstanceAdapter);
  part.actionAdaptor =
      ZEPSandbox::FindExtensionAs<ZEPPrdPLMClientCoreInformSEOnActionAdaptor>(part.object, kActionAdaptor);
  ASSERT_TRUE(!!part.modelAttributes && part.properties && part.instanceAdapter && part.actionAdaptor);
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part.object, "V_name", {std::string("kept")}));
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part.object, "V_count", {4}));
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part.object, "V_names", {std::string("old")}));
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part.object, "V_counts", {10, 20}));
  ASSERT_HR(S_OK, ZEPSandbox::WriteAttribute(part.object, "V_dates",
                                             {ZEPSandbox::DateValue{0}, ZEPSandbox::DateValue{86400}}));

  part.values["integer"] = ZEPSandbox::MakeInteger(7);
  part.values["real"] = ZEPSandbox::MakeReal(2.5);
  part.values["text"] = ZEPSandbox::MakeString("bracket");
  part.values["boolean"] = ZEPSandbox::MakeBoolean(1);
  part.values["date"] = ZEPSandbox::MakeDate("172800");
  part.values["integers"] =
      ZEPSandbox::MakeList({ZEPSandbox::MakeInteger(1), ZEPSandbox::MakeInteger(2), ZEPSandbox::MakeInteger(3)});
  part.values["texts"] = ZEPSandbox::MakeList({ZEPSandbox::MakeString("a"), ZEPSandbox::MakeString("b")});
  part.values["dates"] = ZEPSandbox::MakeList({ZEPSandbox::MakeDate("3600"), ZEPSandbox::MakeDate("7200")});
  part.values["empty"] = ZEPSandbox::MakeList({});
  part.values["mechanical"] = ZEPSandbox::MakeString("Mechanical");
  part.values["unknown discipline"] = ZEPSandbox::MakeString("Acoustic");
  part.values["nature"] = ZEPSandbox::MakeString("Assembly");
  part.values["usage"] = ZEPSandbox::MakeString("Design");
}

// What the object holds, for comparing before and after.
std::string StateOf(Part const& part) {
  std::ostringstream state;
  for (auto const& [name, values] : ZEPSandbox::ReadAttributes(part.object)) {
    state << name << "=[";
    for (ZEPSandbox::AttributeScalar const& value : values) {
      std::visit(
          [&](auto const& each) {
            using Each = std::decay_t<decltype(each)>;
            if constexpr (std::is_same_v<Each, ZEPSandbox::DateValue>) {
              state << "date " << each.seconds;
            } else if constexpr (std::is_same_v<Each, unsigned char>) {
              state << static_cast<int>(each);
            } else {
              state << each;
            }
          },
          value);
      state << ' ';
    }
    state << "] ";
  }
  for (auto const& [name, value] : ZEPSandbox::InstanceValues(part.object))
    state << "instance " << name << "=" << value << ' ';
  state << "discipline " << ZEPSandbox::DisciplineOf(part.object);
  return state.str();
}

// One call of an exported operation. `output` describes what it wrote into
// an output parameter (a read value, a list of types), which is given back
// before the ledger is checked.
struct Outcome {
  HRESULT hr = S_OK;
  std::string output;
};

struct OperationCase {
  char const* name;
  std::function<Outcome(Part&)> call;
  // One change of the host's at most: a failure leaves the object as it was.
  bool oneChange = false;
};

std::string Text(ZEPUnicodeString const& text) {
  return text.ConvertToChar();
}

Outcome Result(HRESULT hr, std::string output = std::string()) {
  return Outcome{hr, std::move(output)};
}

std::vector<OperationCase> const kOperations = {
    {"SetStringSva", [](Part& p) { return Result(p.modelAttributes->SetStringSva("V_name", "bracket")); }},
    {"SetBooleanSva", [](Part& p) { return Result(p.modelAttributes->SetBooleanSva("V_flag", 1)); }},
    {"SetDoubleSva", [](Part& p) { return Result(p.modelAttributes->SetDoubleSva("V_mass", 2.5)); }},
    {"SetIntegerSva", [](Part& p) { return Result(p.modelAttributes->SetIntegerSva("V_count", 7)); }},
    {"SetDateSva",
     [](Part& p) {
       ZEPTime date;
       date.Settime_t(86400);
       return Result(p.modelAttributes->SetDateSva("V_when", date));
     }},
    {"GetStringSva",
     [](Part& p) {
       ZEPUnicodeString value;
       HRESULT hr = p.modelAttributes->GetStringSva("V_name", value);
       return Result(hr, Text(value));
     },
     true},
    {"GetIntegerSva",
     [](Part& p) {
       int value = 0;
       HRESULT hr = p.modelAttributes->GetIntegerSva("V_count", value);
       return Result(hr, std::to_string(value));
     },
     true},
    {"SetIntegerMva",
     [](Part& p) {
       ZEPRawCollint values;
       if (FAILED(values.Append(1)) || FAILED(values.Append(2)) || FAILED(values.Append(3)))
         return Result(E_OUTOFMEMORY);
       return Result(p.modelAttributes->SetIntegerMva("V_counts", values));
     }},
    {"SetDateMva",
     [](Part& p) {
       ZEPTime date;
       date.Settime_t(5000);
       return Result(p.modelAttributes->SetDateMva("V_dates", date, 2));
     }},
    {"InitialSetValue integer",
     [](Part& p) { return Result(p.modelAttributes->InitialSetValue("V_count", p.values["integer"])); }},
    {"InitialSetValue real",
     [](Part& p) { return Result(p.modelAttributes->InitialSetValue("V_mass", p.values["real"])); }},
    {"InitialSetValue text",
     [](Part& p) { return Result(p.modelAttributes->InitialSetValue("V_name", p.values["text"])); }},
    {"InitialSetValue boolean",
     [](Part& p) { return Result(p.modelAttributes->InitialSetValue("V_flag", p.values["boolean"])); }},
    {"InitialSetValue date",
     [](Part& p) { return Result(p.modelAttributes->InitialSetValue("V_when", p.values["date"])); }},
    {"InitialSetValue integers",
     [](Part& p) { return Result(p.modelAttributes->InitialSetValue("V_counts", p.values["integers"])); }},
    {"InitialSetValue texts",
     [](Part& p) { return Result(p.modelAttributes->InitialSetValue("V_names", p.values["texts"])); }},
    {"InitialSetValue dates",
     [](Part& p) { return Result(p.modelAttributes->InitialSetValue("V_dates", p.values["dates"])); }},
    {"InitialSetValue empty list",
     [](Part& p) { return Result(p.modelAttributes->InitialSetValue("V_counts", p.values["empty"])); }, true},
    {"SetNatureValue", [](Part& p) { return Result(p.properties->SetNatureValue(p.values["nature"])); }},
    {"SetUsageValue", [](Part& p) { return Result(p.properties->SetUsageValue(p.values["usage"])); }},
    {"SetDisciplineValue known",
     [](Part& p) { return Result(p.properties->SetDisciplineValue(p.values["mechanical"])); }},
    {"SetDisciplineValue forced",
     [](Part& p) { return Result(p.properties->SetDisciplineValue(p.values["unknown discipline"])); }},
    {"SetApplicativeParameters",
     [](Part& p) {
       return Result(
           p.properties->SetApplicativeParameters(p.values["mechanical"], p.values["usage"], p.values["nature"]));
     }},
    {"ListSupportedTypes",
     [](Part& p) {
       ZEPListValZEPIType_var types;
       HRESULT hr = p.instanceAdapter->ListSupportedTypes(types);
       std::string output = std::to_string(types.Size());
       for (int position = 1; position <= types.Size(); ++position) {
         output += " " + (types[position] ? Text(types[position]->GetTypeName()) : std::string("null"));
       }
       return Result(hr, output);
     },
     true},
    {"AfterAttributeModification",
     [](Part& p) { return Result(p.actionAdaptor->AfterAttributeModification("V_count")); }, true},
    {"GetBaseEntity",
     [](Part& p) {
       ZEPIPLMClientCoreEntity* entity = nullptr;
       HRESULT hr = ZEPPsiPCCServices::GetBaseEntity(p.object, entity);
       std::string const output = entity != nullptr ? "entity" : "null";
       if (entity != nullptr) entity->Release();
       return Result(hr, output);
     },
     true},
};

// The references held, by object, each label with its numbers taken out,
// so that the objects of two fresh parts compare alike.
std::map<std::string, long> Held(std::vector<ZEPSandbox::HeldReference> const& held) {
  std::map<std::string, long> byObject;
  for (ZEPSandbox::HeldReference const& each : held) {
    std::string label;
    for (std::size_t i = 0; i < each.object.size(); ++i) {
      if (each.object[i] == '#') {
        while (i + 1 < each.object.size() && std::isdigit(static_cast<unsigned char>(each.object[i + 1]))) ++i;
        continue;
      }
      label += each.object[i];
    }
    byObject[label] += each.references;
  }
  return byObject;
}

// Whether every reference of `held` is one of `kept` too.
bool HeldWithin(std::map<std::string, long> const& held, std::map<std::string, long> const& kept) {
  for (auto const& [object, references] : held) {
    auto const found = kept.find(object);
    if (references > 0 && (found == kept.end() || found->second < references)) return false;
    if (references < 0) return false;
  }
  return true;
}

// One call on a fresh part: its outcome, whether the armed allocation was
// reached, whether std::bad_alloc came out, and what the part held after.
struct Attempt {
  Outcome outcome;
  bool fired = false;
  bool threw = false;
  std::string before;
  std::string after;
  std::map<std::string, long> held;
  // The same call made again on the same part, with memory back, after a
  // call that failed.
  std::optional<Outcome> again;
  std::string afterAgain;
};

Attempt RunOnce(OperationCase const& operation, long failing) {
  Attempt run;
  Part part;
  MakePart(part);
  run.before = StateOf(part);
  ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
  if (failing > 0) ZEPAllocationFailure::FailAllocation(failing);
  try {
    run.outcome = operation.call(part);
  } catch (std::bad_alloc const&) {
    run.threw = true;
  }
  ZEPAllocationFailure::Disarm();
  run.fired = ZEPAllocationFailure::Fired();
  run.after = StateOf(part);
  run.held = Held(ZEPSandbox::UnbalancedSince(mark));
  ZEPSandbox::TakeLostRecords();
  if (run.threw || FAILED(run.outcome.hr)) {
    run.again = operation.call(part);
    run.afterAgain = StateOf(part);
  }
  return run;
}

void PrintTo(OperationCase const& operation, std::ostream* out) {
  *out << operation.name;
}

class ExportedOperationsSweep : public ZEPSandboxTest, public ::testing::WithParamInterface<OperationCase> {};

TEST_P(ExportedOperationsSweep, AnswersHoldsNothingAndRecovers) {
  if (!ZEPAllocationFailure::InEffect()) GTEST_SKIP() << ZEPAllocationFailure::kNotInEffect;
  OperationCase const& operation = GetParam();
  ZEPSandbox::SetJournalEnabled(false);
  Attempt const undisturbed = RunOnce(operation, 0);
  ASSERT_FALSE(undisturbed.threw);

  long failing = 1;
  for (; failing <= kMostAllocations; ++failing) {
    Attempt const run = RunOnce(operation, failing);
    if (!run.fired) {
      EXPECT_HR(undisturbed.outcome.hr, run.outcome.hr) << "with no allocation failing";
      EXPECT_EQ(undisturbed.after, run.after);
      break;
    }
    SCOPED_TRACE("allocation " + std::to_string(failing) + " failing");
    if (run.threw || FAILED(run.outcome.hr)) {
      char const* const how = run.threw ? "std::bad_alloc passed on" : "answered a failure";
      EXPECT_TRUE(HeldWithin(run.held, undisturbed.held)) << how << ": " << ::testing::PrintToString(run.held);
      if (operation.oneChange) {
        EXPECT_EQ(run.before, run.after) << how;
      }
      ASSERT_TRUE(run.again.has_value());
      EXPECT_HR(undisturbed.outcome.hr, run.again->hr) << "called again with memory back";
      EXPECT_EQ(undisturbed.outcome.output, run.again->output) << "called again with memory back";
      EXPECT_EQ(undisturbed.after, run.afterAgain) << "called again with memory back";
    } else {
      EXPECT_EQ(undisturbed.held, run.held) << "answered success";
      EXPECT_HR(undisturbed.outcome.hr, run.outcome.hr);
      EXPECT_EQ(undisturbed.after, run.after) << "answered success";
      EXPECT_EQ(undisturbed.outcome.output, run.outcome.output) << "answered success";
    }
    if (HasFailure()) break;
  }
  EXPECT_LE(failing, kMostAllocations) << "the operation never completed";
  ZEPSandbox::SetJournalEnabled(true);
}

// The base-entity service after a client core that wrote the base entity and
// then refused: whichever allocation fails (the error trace's among them,
// which can only throw), the entity written is given back and the caller's
// pointer is null, never left on the released entity.
class BaseEntityRefusedAfterWriting : public ZEPSandboxTest {};

TEST_F(BaseEntityRefusedAfterWriting, LeavesTheCallerNullWhateverAllocationFails) {
  if (!ZEPAllocationFailure::InEffect()) GTEST_SKIP() << ZEPAllocationFailure::kNotInEffect;
  ZEPSandbox::SetJournalEnabled(false);
  for (long failing = 1; failing <= kMostAllocations; ++failing) {
    SCOPED_TRACE("allocation " + std::to_string(failing) + " failing");
    Part part;
    MakePart(part);
    ASSERT_HR(S_OK, ZEPSandbox::InjectFault({"ZEPIPLMClientCoreSpecializedEntity::GetBaseEntity", "", 1,
                                             static_cast<HRESULT>(0x80040201u), true}));
    ZEPSandbox::LedgerMark const mark = ZEPSandbox::MarkLedger();
    ZEPIPLMClientCoreEntity* entity = nullptr;
    HRESULT hr = S_OK;
    bool threw = false;
    ZEPAllocationFailure::FailAllocation(failing);
    try {
      hr = ZEPPsiPCCServices::GetBaseEntity(part.object, entity);
    } catch (std::bad_alloc const&) {
      threw = true;
    }
    ZEPAllocationFailure::Disarm();
    bool const fired = ZEPAllocationFailure::Fired();
    ZEPSandbox::TakeLostRecords();
    ZEPSandbox::ClearFaults();
    EXPECT_TRUE(threw || FAILED(hr));
    EXPECT_EQ(nullptr, entity) << (threw ? "std::bad_alloc passed on" : "answered a failure");
    EXPECT_TRUE(ZEPSandbox::UnbalancedSince(mark).empty());
    if (!fired || HasFailure()) break;
  }
  ZEPSandbox::SetJournalEnabled(true);
}

INSTANTIATE_TEST_SUITE_P(EachOperation, ExportedOperationsSweep, ::testing::ValuesIn(kOperations),
                         [](::testing::TestParamInfo<OperationCase> const& info) {
                           std::string name;
                           for (char c : std::string(info.param.name)) name += std::isalnum(c) ? c : '_';
                           return name;
                         });

}  // namespace
