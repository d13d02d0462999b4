/*
 * Pairs adaptor calls with their written-out forms in one table, keeps the list operations in
 * another, and hands both out whole or by name. Verification goes over the same tables: it
 * rebuilds the sandbox, makes a fresh Scene, runs an operation and compares journals or stored
 * attribute values. The sandbox and its journal are shared by the whole process, so ResetSandbox
 * must come before MakeScene, and results must be read before the next reset.
 */
#include "ZEPBenchOperations.h"

#include "ZEPBenchDirect.h"
#include "ZEPSandbox.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace ZEPBench {
namespace {

// The adaptor as the host reaches it: through its interface pointer, which
// the optimiser may not see through, so each call stays a virtual call.
ZEPIPsiModelAttributes* Attributes(Scene& scene) {
  ZEPIPsiModelAttributes* attributes = scene.attributes;
  benchmark::DoNotOptimize(attributes);
  return attributes;
}

// The same object as Attributes gives, as the base pointer that the written-out forms query for
// the entity and name in the event.
ZEPBaseUnknown* Self(Scene& scene) {
  ZEPBaseUnknown* self = scene.attributes;
  benchmark::DoNotOptimize(self);
  return self;
}

// Lambdas without captures convert to the plain function pointers of Operation. The two forms in a
// row must take the same attribute name and the same scene field, because VerifyCompared expects
// equal journals from them.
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
    // An entry may carry no result, which prints as nothing after the arrow.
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
  // ResetSandbox leaves the journal off; without this both journals would be empty and compare as
  // equal.
  ZEPSandbox::SetJournalEnabled(true);
  compared.adaptor(*scene);
  // The written-out knowledge entry keeps its dictionary in a static of its own, so it needs a
  // first run apart from the adaptor's.
  compared.direct(*scene);
  HRESULT adaptorResult = E_FAIL;
  HRESULT directResult = E_FAIL;
  std::vector<ZEPSandbox::JournalEntry> const adaptor = Journaled(compared.adaptor, *scene, adaptorResult);
  std::vector<ZEPSandbox::JournalEntry> const direct = Journaled(compared.direct, *scene, directResult);

  // Equal results are not enough: two refusals could match entry by entry while no write was made.
  // The sizes are compared first, so direct[i] stays in range in the loop.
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

HRESULT DispatchIntegers(Scene& scene) {
  return Attributes(scene)->InitialSetValue(kIntegers, scene.integerList);
}

HRESULT DispatchTexts(Scene& scene) {
  return Attributes(scene)->InitialSetValue(kTexts, scene.textList);
}

HRESULT DispatchDates(Scene& scene) {
  return Attributes(scene)->InitialSetValue(kDates, scene.dateList);
}

// The items alternate integer and real, and a list must be of one kind, so this is refused with
// E_INVALIDARG. That needs at least two items: with a count of 1 the list is a lone integer and
// uniform.
HRESULT DispatchMixed(Scene& scene) {
  return Attributes(scene)->InitialSetValue(kIntegers, scene.mixedList);
}

HRESULT ReplaceIntegers(Scene& scene) {
  return Attributes(scene)->SetIntegerMva(kIntegers, scene.integers);
}

HRESULT ReplaceTexts(Scene& scene) {
  return Attributes(scene)->SetStringMva(kTexts, scene.texts);
}

// Each date appended at the back, then the oldest value removed from the
// front while an old one is left: once the old values are as many as the
// new, the edits alternate between the two ends.
HRESULT ReplaceThroughTheEnds(Scene& scene) {
  // MakeScene makes this collection for a count above 0 alone, so a scene made with 0 must not be
  // passed here.
  ZEPPLMClientCoreAttrCollection* dates = scene.datedDates.get();
  benchmark::DoNotOptimize(dates);
  int old = 0;
  HRESULT hr = dates->GetSize(old);
  if (FAILED(hr)) return hr;
  // The size is tracked here rather than asked again after each edit. With 2 old and 16 new dates,
  // the first two rounds append at 3 and remove at 1, leaving size 2; the other 14 append at 3 to
  // 16.
  int size = old;
  for (ZEPTime const& time : scene.times) {
    hr = dates->InsertDate(size + 1, time);
    if (FAILED(hr)) return hr;
    ++size;
    if (old == 0) continue;
    hr = dates->Remove(1);
    if (FAILED(hr)) return hr;
    --old;
    --size;
  }
  // Runs when the old values outnumbered the new ones: with 5 old and 3 new, 2 old ones are still
  // at the front.
  for (; old > 0; --old) {
    hr = dates->Remove(1);
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

// The rows keep the addresses of names defined in ZEPBenchScene.cpp and read no string while this
// table is initialised, since the order of initialisation across source files is not fixed.
std::vector<ListOperation> const kLists = {
    {"list.dispatch.integers", &DispatchIntegers, S_OK, &kIntegers, &Scene::part},
    {"list.dispatch.texts", &DispatchTexts, S_OK, &kTexts, &Scene::part},
    {"list.dispatch.dates", &DispatchDates, S_OK, &kDates, &Scene::part},
    {"list.dispatch.mixed", &DispatchMixed, E_INVALIDARG, &kIntegers, &Scene::part},
    {"list.replace.integers", &ReplaceIntegers, S_OK, &kIntegers, &Scene::part},
    {"list.replace.texts", &ReplaceTexts, S_OK, &kTexts, &Scene::part},
    {"list.ends.dates", &ReplaceThroughTheEnds, S_OK, &kDates, &Scene::dated},
};

using Values = std::vector<ZEPSandbox::AttributeScalar>;

// What the scene's lists hold, as the sandbox stores it, by attribute.
Values ListValues(ZEPString const& attribute, int count) {
  // Must follow MakeScene item by item: for i = 3 it gives 3, "text 3" or kFirstDate + 3, by
  // attribute.
  Values values;
  for (int i = 1; i <= count; ++i) {
    if (attribute == kIntegers) values.emplace_back(i);
    if (attribute == kTexts) values.emplace_back("text " + std::to_string(i));
    if (attribute == kDates) values.emplace_back(ZEPSandbox::DateValue{kFirstDate + i});
  }
  return values;
}

// Old values of the attribute's kind, fewer than the lists' items.
Values OldValues(ZEPString const& attribute) {
  if (attribute == kTexts) return {std::string("old 1"), std::string("old 2")};
  if (attribute == kDates) return {ZEPSandbox::DateValue{1}, ZEPSandbox::DateValue{2}};
  // Items count up from 1, so a negative value left behind cannot pass for a new one.
  return {-1, -2};
}

// Each list operation, run twice over old values as it is measured, must
// answer what it is expected to and leave in its attribute exactly the
// list's values (the old ones when it is refused); the nature must be
// written. Otherwise they would time other work.
bool VerifyWrites() {
  constexpr int kCount = 16;
  bool good = true;
  auto check = [&good](char const* name, HRESULT hr, HRESULT expected, std::optional<Values> const& values,
                       Values const& wanted, char const* attribute) {
    if (hr == expected && values && *values == wanted) return;
    std::fprintf(stderr, "bench: %s answered %s (expected %s) and left %zu values in %s, not the %zu expected\n", name,
                 ZEPSandbox::DescribeResult(hr).c_str(), ZEPSandbox::DescribeResult(expected).c_str(),
                 values ? values->size() : 0, attribute, wanted.size());
    good = false;
  };
  for (ListOperation const& list : kLists) {
    ResetSandbox();
    std::unique_ptr<Scene> scene = MakeScene(kCount);
    char const* attribute = list.attribute->CastToCharPtr();
    Values const old = OldValues(*list.attribute);
    // list.object binds tighter than .*, so this takes from the scene the member that the row
    // names: the part or the dated object.
    ZEPBaseUnknown* object = (*scene).*list.object;
    ZEPSandbox::WriteAttribute(object, attribute, old);
    HRESULT hr = list.operation(*scene);
    // For a list that is accepted, the first run replaces 2 old values with 16 and the second 16
    // with 16. An unexpected first answer stops there, so that it is the one reported.
    if (hr == list.expected) hr = list.operation(*scene);
    check(list.name, hr, list.expected, ZEPSandbox::ReadAttribute(object, attribute),
          SUCCEEDED(list.expected) ? ListValues(*list.attribute, kCount) : old, attribute);
  }
  ResetSandbox();
  std::unique_ptr<Scene> scene = MakeScene(0);
  HRESULT const hr = SetNature(*scene);
  check("nature", hr, S_OK, ZEPSandbox::ReadAttribute(scene->part, "V_nature"), {std::string("mechanical")},
        "V_nature");
  return good;
}

}  // namespace

std::vector<ComparedOperation> const& ComparedOperations() {
  return kCompared;
}

std::vector<ListOperation> const& ListOperations() {
  return kLists;
}

HRESULT SetNature(Scene& scene) {
  ZEPPrdPsiPLMPropertiesForApplicationAdaptor* properties = scene.properties;
  benchmark::DoNotOptimize(properties);
  return properties->SetNatureValue(scene.natureValue);
}

HRESULT WriteInteger(Scene& scene) {
  return Attributes(scene)->SetIntegerSva(kInteger, scene.integer);
}

// A compared operation is known by its two suffixed names alone: "write.integer" without
// ".adaptor" or ".direct" finds nothing.
NamedOperation FindOperation(std::string const& name) {
  for (ComparedOperation const& compared : kCompared) {
    if (name == std::string(compared.name) + ".adaptor") return {compared.adaptor, S_OK};
    if (name == std::string(compared.name) + ".direct") return {compared.direct, S_OK};
  }
  for (ListOperation const& list : kLists) {
    if (name == list.name) return {list.operation, list.expected};
  }
  if (name == "nature") return {&SetNature, S_OK};
  return {};
}

// Builds the names by the same rules as FindOperation matches them; a new suffix or fixed name has
// to go into both.
std::vector<std::string> OperationNames() {
  std::vector<std::string> names;
  for (ComparedOperation const& compared : kCompared) {
    names.push_back(std::string(compared.name) + ".adaptor");
    names.push_back(std::string(compared.name) + ".direct");
  }
  for (ListOperation const& list : kLists) names.push_back(list.name);
  names.push_back("nature");
  return names;
}

bool VerifyDirectForms() {
  bool good = true;
  // The check stands left of &&, so a failure does not keep the later operations from being
  // checked and reported.
  for (ComparedOperation const& compared : kCompared) good = VerifyCompared(compared) && good;
  good = VerifyWrites() && good;
  ResetSandbox();
  return good;
}

}  // namespace ZEPBench
