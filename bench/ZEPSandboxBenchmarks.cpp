// Wall-time benchmarks of the sandbox host itself, unobserved (journal off,
// no fault injected), as a module's walk meets them:
//
//   list.fetch/held           ZEPIList::GetItem of an item the list holds
//   list.fetch/beyond         GetItem of a position past the items, which a
//                             list with a stated count answers E_INVALIDARG
//   list.walk.stated/<n>      a list of one item stating n: its count read,
//                             then positions 2 to n fetched
//   collection.ends/<n>       an attribute collection of n dates edited at
//                             both ends in turn: a date inserted at the
//                             front, the last one removed, n times over
//
// The walk grows with n and nothing else: its per-item time is that of one
// refused fetch, so a stated INT_MAX costs the fetches and no memory. The
// edits at the ends cost the same per edit at every length.

#include "ZEPIList.h"
#include "ZEPIPLMClientCoreSpecializedEntity.h"
#include "ZEPPLMClientCoreAttrCollection.h"
#include "ZEPPLMClientCoreAttrMgr.h"
#include "ZEPPLMClientCoreKeyCreation.h"
#include "ZEPPLMClientCoreKeyRegistration.h"
#include "ZEPSandbox.h"
#include "ZEPTime.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

ZEPIList_var MakeListStating(int count) {
  ZEPSandbox::Reset();
  ZEPSandbox::SetJournalEnabled(false);
  return ZEPIList_var(ZEPSandbox::MakeList({ZEPSandbox::MakeInteger(1)}, count));
}

void Fetch(benchmark::State& state, int position, HRESULT expected) {
  ZEPIList_var list = MakeListStating(2);
  ZEPIValue_var item;
  if (list->GetItem(position, item) != expected) {
    state.SkipWithError("the fetch did not answer as expected");
    return;
  }
  for (auto _ : state) {
    HRESULT hr = list->GetItem(position, item);
    benchmark::DoNotOptimize(hr);
  }
  state.SetItemsProcessed(state.iterations());
}

void StatedWalk(benchmark::State& state) {
  int const stated = static_cast<int>(state.range(0));
  ZEPIList_var list = MakeListStating(stated);
  ZEPIValue_var item;
  for (auto _ : state) {
    int const count = list->GetItemCount();
    long refused = 0;
    for (int position = 2; position <= count; ++position) refused += list->GetItem(position, item) < 0 ? 1 : 0;
    benchmark::DoNotOptimize(refused);
  }
  state.SetItemsProcessed(state.iterations() * stated);
  state.SetComplexityN(stated);
}

// A modeler of the benchmark's own, so that its key binds whoever else has
// registered one.
void EndsOfACollection(benchmark::State& state) {
  int const count = static_cast<int>(state.range(0));
  ZEPSandbox::Reset();
  ZEPSandbox::SetJournalEnabled(false);
  if (FAILED(ZEPSandbox::DefineLateType("BenchDates", {{"V_dates", ZEPSandbox::AttributeKind::Date, true}}, "BENCH"))) {
    state.SkipWithError("the late type was refused");
    return;
  }
  std::vector<ZEPSandbox::AttributeScalar> dates;
  for (int i = 0; i < count; ++i) dates.emplace_back(ZEPSandbox::DateValue{i});
  ZEPUnicodeString const key = ZEPPLMClientCoreKeyCreation();
  ZEPPLMClientCoreKeyRegistration registration("BENCH", key);
  ZEPBaseUnknown_var part = ZEPSandbox::CreateComponent("BenchDates", {});
  void* face = nullptr;
  if (!part || FAILED(part->QueryInterface(IID_ZEPIPLMClientCoreSpecializedEntity, &face)) ||
      FAILED(ZEPSandbox::WriteAttribute(part, "V_dates", dates))) {
    state.SkipWithError("the object was refused");
    return;
  }
  auto* entity = static_cast<ZEPIPLMClientCoreSpecializedEntity*>(face);
  ZEPPLMClientCoreAttrMgr manager(entity, key);
  entity->Release();
  ZEPPLMClientCoreAttrCollection collection(manager, "V_dates", 1);
  ZEPTime date;
  date.Settime_t(1);
  long refused = 0;
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      refused += FAILED(collection.InsertDate(1, date)) ? 1 : 0;
      refused += FAILED(collection.Remove(count + 1)) ? 1 : 0;
    }
  }
  if (refused != 0) state.SkipWithError("an edit was refused");
  state.SetItemsProcessed(state.iterations() * 2 * count);
  state.SetComplexityN(count);
}

}  // namespace

BENCHMARK_CAPTURE(Fetch, held, 1, S_OK)->Name("list.fetch/held");
BENCHMARK_CAPTURE(Fetch, beyond, 2, E_INVALIDARG)->Name("list.fetch/beyond");
BENCHMARK(StatedWalk)->Name("list.walk.stated")->RangeMultiplier(16)->Range(1 << 8, 1 << 20)->Complexity();
BENCHMARK(EndsOfACollection)->Name("collection.ends")->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Complexity();

BENCHMARK_MAIN();
