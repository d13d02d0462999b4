// Runs one benchmark operation for callgrind:
//
//   zep-bench-probe <operation> <count> <repeat>
//
// Makes the scene (with `count` list items), runs the operation `repeat`
// times to reach its steady state, then `repeat` times more inside
// ZEPBenchMeasured, the only function whose instructions bench/instructions
// has callgrind collect. Answers 2 for a wrong command line, 1 when the
// operation is refused.

#include "ZEPBenchOperations.h"
#include "ZEPBenchScene.h"
#include "ZEPSandbox.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" __attribute__((noinline, visibility("default"))) HRESULT ZEPBenchMeasured(ZEPBench::Operation operation,
                                                                                     ZEPBench::Scene& scene,
                                                                                     int repeat) {
  HRESULT worst = S_OK;
  for (int i = 0; i < repeat; ++i) {
    HRESULT hr = operation(scene);
    benchmark::DoNotOptimize(hr);
    if (hr != S_OK) worst = hr;
  }
  return worst;
}

int main(int argc, char** argv) {
  ZEPBench::Operation operation = argc == 4 ? ZEPBench::FindOperation(argv[1]) : nullptr;
  int const count = argc == 4 ? std::atoi(argv[2]) : 0;
  int const repeat = argc == 4 ? std::atoi(argv[3]) : 0;
  if (operation == nullptr || count < 0 || repeat < 1) {
    std::fprintf(stderr, "usage: %s <operation> <count> <repeat>\noperations:", argv[0]);
    for (std::string const& name : ZEPBench::OperationNames()) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }

  ZEPBench::ResetSandbox();
  std::unique_ptr<ZEPBench::Scene> scene = ZEPBench::MakeScene(count);
  for (int i = 0; i < repeat; ++i) {
    HRESULT hr = operation(*scene);
    if (hr != S_OK) {
      std::fprintf(stderr, "%s answered %s\n", argv[1], ZEPSandbox::DescribeResult(hr).c_str());
      return 1;
    }
  }
  HRESULT hr = ZEPBenchMeasured(operation, *scene, repeat);
  if (hr != S_OK) {
    std::fprintf(stderr, "%s answered %s while measured\n", argv[1], ZEPSandbox::DescribeResult(hr).c_str());
    return 1;
  }
  return 0;
}
