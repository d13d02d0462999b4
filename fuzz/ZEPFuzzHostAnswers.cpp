// Fuzz target of the operations that pass a host's answer on: the typed
// single-valued getters and setters, the base-entity service, the action
// notifications and the instance extension. Each input is one call on a part
// of a drawn late type, with the host's answers drawn too: positive success
// codes with and without effect, failures after effect, a query that says
// success and delivers nothing or fails and hands one out. What each answer
// leads to is worked out from the behaviour and checked exactly: the result,
// the out-value, the writes, the events, the trace lines, the host calls in
// order and the references.

#include "ZEPFuzzHostAnswers.h"
#include "ZEPFuzzSeconds.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ZEPFuzz {
namespace {

using Kind = ZEPSandbox::AttributeKind;

char const kQuery[] = "ZEPBaseUnknown::QueryInterface";
char const kEntityFace[] = "ZEPIPLMClientCoreSpecializedEntity";
char const kClientCoreBaseEntity[] = "ZEPIPLMClientCoreSpecializedEntity::GetBaseEntity";
char const kLog[] = "ZEPPLMCommonPrivateEventServices::LogPLMEvent";
char const kFindType[] = "ZEPITypeDictionary::FindTypeByName";
char const kBeforeDelete[] = "ZEPPLMClientCoreInformSEOnActionAdaptor::BeforeDelete";

// The manager operation of each typed accessor, in Call's order.
char const* const kManagerOperations[] = {
    "ZEPPLMClientCoreAttrMgr::GetBoolean", "ZEPPLMClientCoreAttrMgr::GetInteger", "ZEPPLMClientCoreAttrMgr::GetDouble",
    "ZEPPLMClientCoreAttrMgr::GetString",  "ZEPPLMClientCoreAttrMgr::SetBoolean", "ZEPPLMClientCoreAttrMgr::SetInteger",
    "ZEPPLMClientCoreAttrMgr::SetDouble",  "ZEPPLMClientCoreAttrMgr::SetString",  "ZEPPLMClientCoreAttrMgr::SetDate"};

char const* const kNames[] = {"V_flag",   "V_count", "V_length",  "V_name",       "V_date",      "V_TreeOrder",
                              "V_counts", "",        "V_missing", "V_TreeOrderX", "v_treeorder", "V_TreeOrde"};
char const* const kLateTypeParts[] = {"PCCMem", "OSM_", "PCC", "Mem", "OSM", "Part", "Bolt", "_"};
char const* const kTexts[] = {"", "x", "Mechanical", "1700000000", "V_count", "a longer text"};
HRESULT const kCodes[] = {S_OK, S_FALSE, 2, 0x7FFFFFFF, E_FAIL, E_INVALIDARG, E_NOINTERFACE, E_UNEXPECTED};

template <class Item, std::size_t N>
Item const& Pick(FuzzedDataProvider& data, Item const (&choices)[N]) {
  return choices[data.ConsumeIntegralInRange<std::size_t>(0, N - 1)];
}

ZEPSandbox::Fault DrawFault(FuzzedDataProvider& data) {
  char const* const operations[] = {kQuery,
                                    kManagerOperations[0],
                                    kManagerOperations[1],
                                    kManagerOperations[2],
                                    kManagerOperations[3],
                                    kManagerOperations[4],
                                    kManagerOperations[5],
                                    kManagerOperations[6],
                                    kManagerOperations[7],
                                    kManagerOperations[8],
                                    kClientCoreBaseEntity,
                                    kLog,
                                    kFindType,
                                    kBeforeDelete};
  ZEPSandbox::Fault fault;
  fault.operation = Pick(data, operations);
  // Only the entity is asked for by a raw query here; a handle's query is
  // the host's own and keeps what a failure hands out.
  if (fault.operation == kQuery) fault.argument = kEntityFace;
  fault.nth = data.ConsumeIntegralInRange<int>(0, 1);
  fault.code = data.ConsumeBool() ? Pick(data, kCodes) : data.ConsumeIntegral<HRESULT>();
  fault.takesEffect = data.ConsumeBool();
  return fault;
}

Input Decode(FuzzedDataProvider& data) {
  Input input;
  input.call = static_cast<Call>(data.ConsumeIntegralInRange<int>(0, static_cast<int>(Call::RefusedAtOnce)));
  int const parts = data.ConsumeIntegralInRange<int>(1, 4);
  for (int i = 0; i < parts; ++i) input.lateType += Pick(data, kLateTypeParts);
  input.name = Pick(data, kNames);
  input.faces.specializedEntity = data.ConsumeIntegralInRange<int>(0, 7) != 0;
  input.faces.baseEntity = data.ConsumeIntegralInRange<int>(0, 7) != 0;
  input.typeDictionary = data.ConsumeIntegralInRange<int>(0, 7) != 0;
  input.emptyHandle = data.ConsumeIntegralInRange<int>(0, 7) == 0;
  input.presetPointer = data.ConsumeIntegralInRange<int>(0, 7) == 0;
  input.presetTypes = data.ConsumeIntegralInRange<int>(0, 2);
  input.context = data.ConsumeIntegral<short>();
  input.refusedAtOnce = data.ConsumeIntegralInRange<int>(0, 16);
  input.boolean = data.ConsumeIntegral<unsigned char>();
  input.integer = data.ConsumeIntegral<int>();
  input.real = data.ConsumeFloatingPoint<double>();
  input.text = Pick(data, kTexts);
  input.seconds = data.ConsumeIntegralInRange<long long>(kEarliestSeconds, kLatestSeconds);
  if (data.ConsumeBool()) input.start.push_back({"V_flag", {static_cast<unsigned char>(data.ConsumeBool())}});
  if (data.ConsumeBool()) input.start.push_back({"V_count", {data.ConsumeIntegral<int>()}});
  if (data.ConsumeBool()) input.start.push_back({"V_length", {data.ConsumeFloatingPoint<double>()}});
  if (data.ConsumeBool()) input.start.push_back({"V_name", {std::string(Pick(data, kTexts))}});
  if (data.ConsumeBool()) input.start.push_back({"V_date", {ZEPSandbox::DateValue{data.ConsumeIntegral<int>()}}});
  int const faults = data.ConsumeIntegralInRange<int>(0, 3);
  for (int i = 0; i < faults; ++i) input.faults.push_back(DrawFault(data));
  return input;
}

}  // namespace

std::vector<ZEPSandbox::AttributeDeclaration> const& HostAnswersAttributes() {
  static std::vector<ZEPSandbox::AttributeDeclaration> const declared = {
      {"V_flag", Kind::Boolean, false}, {"V_count", Kind::Integer, false}, {"V_length", Kind::Real, false},
      {"V_name", Kind::String, false},  {"V_date", Kind::Date, false},     {"V_TreeOrder", Kind::Real, false},
      {"V_counts", Kind::Integer, true}};
  return declared;
}

std::vector<std::string> const& ProductTypes() {
  static std::vector<std::string> const types = {"Part", "Bolt", "PCCMem", "PartBolt", "Mem"};
  return types;
}

char const* ManagerOperation(Call call) {
  return kManagerOperations[static_cast<int>(call)];
}

ZEPSandbox::Fault const* Fired(Input const& input, char const* operation) {
  for (ZEPSandbox::Fault const& fault : input.faults) {
    if (fault.operation == operation) return &fault;
  }
  return nullptr;
}

bool Done(Input const& input, char const* operation) {
  ZEPSandbox::Fault const* fault = Fired(input, operation);
  return fault == nullptr || fault->takesEffect;
}

std::string Describe(Input const& input, Journal const& journal) {
  std::string text = "  call " + std::to_string(static_cast<int>(input.call)) + " on late type \"" + input.lateType +
                     "\", name \"" + input.name + "\", faces entity " + std::to_string(input.faces.specializedEntity) +
                     " base " + std::to_string(input.faces.baseEntity) + "\n";
  return text + DescribeFaultsAndJournal(input.faults, journal);
}

}  // namespace ZEPFuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  ZEPSandbox::SetTraceEcho(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
  FuzzedDataProvider provider(data, size);
  ZEPFuzz::Check(ZEPFuzz::Decode(provider));
  return 0;
}
