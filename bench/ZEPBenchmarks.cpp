// Wall-time benchmarks of the adaptor library on the sandbox host:
//
//   write.<kind>/adaptor|direct     a single-valued write through the adaptor,
//                                   and the same host calls written out
//   initial.<kind>/adaptor|direct   InitialSetValue with a single value
//   list.dispatch.<kind>/<n>        InitialSetValue with a list of n integers,
//                                   texts, dates, or of integers and reals
//                                   (refused: not uniform)
//   list.replace.<kind>/<n>         SetIntegerMva, SetStringMva with n values
//                                   over n
//   nature                          SetNatureValue with a string value
//   separate.objects/threads:<t>    t threads, each writing its own object
//
// The written-out forms are checked first to make the adaptor's host calls
// (ZEPBench::VerifyDirectForms); --verify-only stops after that check.
// --start-at=<ns> waits, once set up, until that CLOCK_REALTIME instant, so
// that several processes started apart can run their benchmarks together.

#include "ZEPBenchOperations.h"
#include "ZEPBenchScene.h"

#include <benchmark/benchmark.h>
#include <sched.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using ZEPBench::Operation;
using ZEPBench::Scene;

// Every run starts from an empty sandbox, the event log included, which
// keeps every event it is given.
void RunOperation(benchmark::State& state, Operation operation, int count, HRESULT expected = S_OK) {
  ZEPBench::ResetSandbox();
  std::unique_ptr<Scene> scene = ZEPBench::MakeScene(count);
  if (operation(*scene) != expected) {
    state.SkipWithError("the operation did not answer as expected");
    return;
  }
  for (auto _ : state) {
    HRESULT hr = operation(*scene);
    benchmark::DoNotOptimize(hr);
  }
  state.SetItemsProcessed(state.iterations() * (count > 0 ? count : 1));
  if (count > 0) state.SetComplexityN(count);
  scene.reset();
  ZEPBench::ResetSandbox();
}

// One object per thread, made before the threads start.
std::vector<std::unique_ptr<Scene>> gScenes;

void MakeScenes(benchmark::State const& state) {
  ZEPBench::ResetSandbox();
  gScenes.clear();
  for (int thread = 0; thread < state.threads(); ++thread) gScenes.push_back(ZEPBench::MakeScene(0));
}

void DropScenes(benchmark::State const&) {
  gScenes.clear();
  ZEPBench::ResetSandbox();
}

void SeparateObjects(benchmark::State& state) {
  Scene& scene = *gScenes[static_cast<std::size_t>(state.thread_index())];
  ZEPBench::WriteInteger(scene);
  for (auto _ : state) {
    HRESULT hr = ZEPBench::WriteInteger(scene);
    benchmark::DoNotOptimize(hr);
  }
  state.SetItemsProcessed(state.iterations());
}

int UsableCores() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return CPU_COUNT(&set);
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

void RegisterBenchmarks() {
  for (ZEPBench::ComparedOperation const& compared : ZEPBench::ComparedOperations()) {
    Operation const adaptor = compared.adaptor;
    Operation const direct = compared.direct;
    benchmark::RegisterBenchmark((std::string(compared.name) + "/adaptor").c_str(),
                                 [adaptor](benchmark::State& state) { RunOperation(state, adaptor, 0); });
    benchmark::RegisterBenchmark((std::string(compared.name) + "/direct").c_str(),
                                 [direct](benchmark::State& state) { RunOperation(state, direct, 0); });
  }
  for (ZEPBench::ListOperation const& list : ZEPBench::ListOperations()) {
    Operation const measured = list.operation;
    HRESULT const expected = list.expected;
    benchmark::RegisterBenchmark(list.name,
                                 [measured, expected](benchmark::State& state) {
                                   RunOperation(state, measured, static_cast<int>(state.range(0)), expected);
                                 })
        ->RangeMultiplier(4)
        ->Range(16, 65536)
        ->Complexity(benchmark::oN);
  }
  benchmark::RegisterBenchmark("nature", [](benchmark::State& state) { RunOperation(state, &ZEPBench::SetNature, 0); });

  // A fixed count per thread bounds the event log, which grows by one event
  // per write.
  benchmark::internal::Benchmark* separate = benchmark::RegisterBenchmark("separate.objects", &SeparateObjects)
                                                 ->Setup(&MakeScenes)
                                                 ->Teardown(&DropScenes)
                                                 ->Iterations(200000)
                                                 ->UseRealTime();
  int const cores = UsableCores();
  for (int threads = 1; threads < cores; threads *= 2) separate->Threads(threads);
  separate->Threads(cores);
}

// Whole nanoseconds since the epoch; false for anything else.
bool ParseInstant(char const* text, timespec& instant) {
  char* end = nullptr;
  errno = 0;
  long long const nanoseconds = std::strtoll(text, &end, 10);
  if (end == text || *end != '\0' || errno != 0 || nanoseconds < 0) return false;
  instant.tv_sec = static_cast<time_t>(nanoseconds / 1000000000);
  instant.tv_nsec = static_cast<long>(nanoseconds % 1000000000);
  return true;
}

void WaitUntil(timespec const& instant) {
  while (clock_nanosleep(CLOCK_REALTIME, TIMER_ABSTIME, &instant, nullptr) == EINTR) {
  }
}

}  // namespace

int main(int argc, char** argv) {
  bool verifyOnly = false;
  bool waits = false;
  timespec start{};
  char const kStartAt[] = "--start-at=";
  int kept = 1;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--verify-only") == 0) {
      verifyOnly = true;
    } else if (std::strncmp(argv[i], kStartAt, sizeof kStartAt - 1) == 0) {
      waits = ParseInstant(argv[i] + sizeof kStartAt - 1, start);
      if (!waits) {
        std::fprintf(stderr, "ZEPBenchmarks: %s is not a count of nanoseconds since the epoch\n", argv[i]);
        return 2;
      }
    } else {
      argv[kept++] = argv[i];
    }
  }
  argc = kept;

  if (!ZEPBench::VerifyDirectForms()) return 1;
  if (verifyOnly) return 0;

  RegisterBenchmarks();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  if (waits) WaitUntil(start);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
