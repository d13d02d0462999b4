// Wall-time benchmarks of the sandbox host itself, unobserved (journal off,
// no fault injected), as a module's walk meets them:
//
//   list.fetch/held           ZEPIList::GetItem of an item the list holds
//   list.fetch/beyond         GetItem of a position past the items, which a
//                             list with a stated count answers E_INVALIDARG
//   list.walk.stated/<n>      a list of one item stating n: its count read,
//                             then positions 2 to n fetched
//
// The walk grows with n and nothing else: its per-item time is that of one
// refused fetch, so a stated INT_MAX costs the fetches and no memory.

#include "ZEPIList.h"
#include "ZEPSandbox.h"

#include <benchmark/benchmark.h>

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

}  // namespace

BENCHMARK_CAPTURE(Fetch, held, 1, S_OK)->Name("list.fetch/held");
BENCHMARK_CAPTURE(Fetch, beyond, 2, E_INVALIDARG)->Name("list.fetch/beyond");
BENCHMARK(StatedWalk)->Name("list.walk.stated")->RangeMultiplier(16)->Range(1 << 8, 1 << 20)->Complexity();

BENCHMARK_MAIN();
