#include "ZEPBenchOperations.h"

#include "ZEPBenchDirect.h"
#include "ZEPSandbox.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>

namespace ZEPBench {
namespace {

// The adaptor as the host reaches it: through its interface pointer, which
// the optimiser may not see through, so each call stays a virtual call.
ZEPIPsiModelAttributes* Attributes(Scene& scene) {
  ZEPIPsiModelAttributes* attributes = scene.attributes;
  benchmark::DoNotOptimize(attributes);
  return attributes;
}

ZEPBaseUnknown* Self(Scene& scene) {
  ZEPBaseUnknown* self = scene.attributes;
  benchmark::DoNotOptimize(self);
  return self;
}

std::vector<ComparedOperation> const kCompared = {
    {"write.boolean", [](Scene& s) { return Attributes(s)->SetBooleanSva(kBoolean, s.boolean); },
     [](Scene& s) { return DirectWriteBoolean(Self(s), kBoolean, s.boolean); }},
    {"write.integer", [](Scene& s) { return Attributes(s)->SetIntegerSva(kInteger, s.integer); },
     [](Scene& s) { return DirectWriteInteger(Self(s), kInteger, s.integer); }},
    {"write.real", [](Scene& s) { return Attributes(s)->SetDoubleSva(kReal, s.real); },
     [](Scene& s) { return DirectWriteReal(Self(s), kReal, s.real); }},
    {"write.string", [](Scene& s) { return Attributes(s)->SetStringSva(kString, s.text); },
     [](Scene& s) { return DirectWriteString(Self(s), kString, s.text); }},
    {"write.date", [](Scene& s) { return Attributes(s)->SetDateSva(kDate, s.date); },
     [](Scene& s) { return DirectWriteDate(Self(s), kDate, s.date); }},
    {"initial.boolean", [](Scene& s) { return Attributes(s)->InitialSetValue(kBoolean, s.booleanValue); },
     [](Scene& s) { return DirectInitialSetValue(Self(s), kBoolean, s.booleanValue); }},
    {"initial.integer", [](Scene& s) { return Attributes(s)->InitialSetValue(kInteger, s.integerValue); },
     [](Scene& s) { return DirectInitialSetValue(Self(s), kInteger, s.integerValue); }},
    {"initial.real", [](Scene& s) { return Attributes(s)->InitialSetValue(kReal, s.realValue); },
     [](Scene& s) { return DirectInitialSetValue(Self(s), kReal, s.realValue); }},
    {"initial.string", [](Scene& s) { return Attributes(s)->InitialSetValue(kString, s.stringValue); },
     [](Scene& s) { return DirectInitialSetValue(Self(s), kString, s.stringValue); }},
    {"initial.date", [](Scene& s) { return Attributes(s)->InitialSetValue(kDate, s.dateValue); },
     [](Scene& s) { return DirectInitialSetValue(Self(s), kDate, s.dateValue); }},
};

bool SameEntry(ZEPSandbox::JournalEntry const& left, ZEPSandbox::JournalEntry const& right) {
  return left.operation == right.operation && left.object == right.object && left.argument == right.argument &&
         left.detail == right.detail && left.result == right.result;
}

void PrintJournal(char const* heading, std::vector<ZEPSandbox::JournalEntry> const& journal) {
  std::fprintf(stderr, "  %s:\n", heading);
  for (ZEPSandbox::JournalEntry const& entry : journal) {
    std::fprintf(stderr, "    %s %s %s=%s -> %s\n", entry.operation.c_str(), entry.object.c_str(),
                 entry.argument.c_str(), entry.detail.c_str(),
                 entry.result ? ZEPSandbox::DescribeResult(*entry.result).c_str() : "");
  }
}

// Journals one call of `operation` on a scene that has already run it once,
// so that first-use work (the parameter dictionary) is out of the way.
std::vector<ZEPSandbox::JournalEntry> Journaled(Operation operation, Scene& scene, HRESULT& oResult) {
  ZEPSandbox::ClearJournal();
  oResult = operation(scene);
  return ZEPSandbox::Journal();
}

bool VerifyCompared(ComparedOperation const& compared) {
  ResetSandbox();
  std::unique_ptr<Scene> scene = MakeScene(0);
  ZEPSandbox::SetJournalEnabled(true);
  compared.adaptor(*scene);
  compared.direct(*scene);
  HRESULT adaptorResult = E_FAIL;
  HRESULT directResult = E_FAIL;
  std::vector<ZEPSandbox::JournalEntry> const adaptor = Journaled(compared.adaptor, *scene, adaptorResult);
  std::vector<ZEPSandbox::JournalEntry> const direct = Journaled(compared.direct, *scene, directResult);

  bool same = adaptorResult == S_OK && directResult == S_OK && adaptor.size() == direct.size();
  for (std::size_t i = 0; same && i < adaptor.size(); ++i) same = SameEntry(adaptor[i], direct[i]);
  if (!same) {
    std::fprintf(stderr, "bench: %s: the written-out form does not make the adaptor's host calls (%s, %s)\n",
                 compared.name, ZEPSandbox::DescribeResult(adaptorResult).c_str(),
                 ZEPSandbox::DescribeResult(directResult).c_str());
    PrintJournal("through the adaptor", adaptor);
    PrintJournal("written out", direct);
  }
  return same;
}

// The list operations and the nature must write what they are given, or
// they would time a refusal.
bool VerifyWrites() {
  ResetSandbox();
  constexpr int kCount = 16;
  std::unique_ptr<Scene> scene = MakeScene(kCount);
  bool good = true;
  struct Write {
    char const* name;
    Operation operation;
    char const* attribute;
    std::size_t values;
  };
  for (Write const& write :
       {Write{"list.dispatch", &DispatchList, "V_integers", kCount},
        Write{"list.replace", &ReplaceList, "V_integers", kCount}, Write{"nature", &SetNature, "V_nature", 1}}) {
    ZEPSandbox::WriteAttribute(scene->part, "V_integers", {-1, -2, -3});
    HRESULT hr = write.operation(*scene);
    std::optional<std::vector<ZEPSandbox::AttributeScalar>> values =
        ZEPSandbox::ReadAttribute(scene->part, write.attribute);
    if (hr != S_OK || !values || values->size() != write.values) {
      std::fprintf(stderr, "bench: %s answered %s and left %zu values in %s\n", write.name,
                   ZEPSandbox::DescribeResult(hr).c_str(), values ? values->size() : 0, write.attribute);
      good = false;
    }
  }
  return good;
}

}  // namespace

std::vector<ComparedOperation> const& ComparedOperations() {
  return kCompared;
}

HRESULT DispatchList(Scene& scene) {
  return Attributes(scene)->InitialSetValue(kIntegers, scene.integerList);
}

HRESULT ReplaceList(Scene& scene) {
  return Attributes(scene)->SetIntegerMva(kIntegers, scene.integers);
}

HRESULT SetNature(Scene& scene) {
  ZEPPrdPsiPLMPropertiesForApplicationAdaptor* properties = scene.properties;
  benchmark::DoNotOptimize(properties);
  return properties->SetNatureValue(scene.natureValue);
}

HRESULT WriteInteger(Scene& scene) {
  return Attributes(scene)->SetIntegerSva(kInteger, scene.integer);
}

Operation FindOperation(std::string const& name) {
  for (ComparedOperation const& compared : kCompared) {
    if (name == std::string(compared.name) + ".adaptor") return compared.adaptor;
    if (name == std::string(compared.name) + ".direct") return compared.direct;
  }
  if (name == "list.dispatch") return &DispatchList;
  if (name == "list.replace") return &ReplaceList;
  if (name == "nature") return &SetNature;
  return nullptr;
}

std::vector<std::string> OperationNames() {
  std::vector<std::string> names;
  for (ComparedOperation const& compared : kCompared) {
    names.push_back(std::string(compared.name) + ".adaptor");
    names.push_back(std::string(compared.name) + ".direct");
  }
  for (char const* name : {"list.dispatch", "list.replace", "nature"}) names.push_back(name);
  return names;
}

bool VerifyDirectForms() {
  bool good = true;
  for (ComparedOperation const& compared : kCompared) good = VerifyCompared(compared) && good;
  good = VerifyWrites() && good;
  ResetSandbox();
  return good;
}

}  // namespace ZEPBench
