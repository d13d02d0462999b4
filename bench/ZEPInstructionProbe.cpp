// Runs one benchmark operation for callgrind:
//
//   zep-bench-probe <operation> <count> <repeat>
//
// Makes the scene (with `count` list items), runs the operation `repeat`
// times to reach its steady state, then `repeat` times more inside
// ZEPBenchMeasured, the only function whose instructions bench/instructions
// has callgrind collect. Answers 2 for a wrong command line, 1 when the
// operation answers other than it is expected to.

#include "ZEPBenchOperations.h"
#include "ZEPBenchScene.h"
#include "ZEPSandbox.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

// The first result other than `expected`, or `expected`.
extern "C" __attribute__((noinline, visibility("default"))) HRESULT ZEPBenchMeasured(ZEPBench::Operation operation,
                                                                                     ZEPBench::Scene& scene, int repeat,
                                                                                     HRESULT expected) {
  HRESULT answered = expected;
  for (int i = 0; i < repeat; ++i) {
    HRESULT hr = operation(scene);
    benchmark::DoNotOptimize(hr);
    if (hr != expected && answered == expected) answered = hr;
  }
  return answered;
}

int main(int argc, char** argv) {
  ZEPBench::NamedOperation const named = argc == 4 ? ZEPBench::FindOperation(argv[1]) : ZEPBench::NamedOperation{};
  int const count = argc == 4 ? std::atoi(argv[2]) : 0;
  int const repeat = argc == 4 ? std::atoi(argv[3]) : 0;
  if (named.operation == nullptr || count < 0 || repeat < 1) {
    std::fprintf(stderr, "usage: %s <operation> <count> <repeat>\noperations:", argv[0]);
    for (std::string const& name : ZEPBench::OperationNames()) std::fprintf(stderr, " %s", name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
  }

  ZEPBench::ResetSandbox();
  std::unique_ptr<ZEPBench::Scene> scene = ZEPBench::MakeScene(count);
  for (int i = 0; i < repeat; ++i) {
    HRESULT hr = named.operation(*scene);
    if (hr != named.expected) {
      std::fprintf(stderr, "%s answered %s, not %s\n", argv[1], ZEPSandbox::DescribeResult(hr).c_str(),
                   ZEPSandbox::DescribeResult(named.expected).c_str());
      return 1;
    }
  }
  HRESULT hr = ZEPBenchMeasured(named.operation, *scene, repeat, named.expected);
  if (hr != named.expected) {
    std::fprintf(stderr, "%s answered %s while measured, not %s\n", argv[1], ZEPSandbox::DescribeResult(hr).c_str(),
                 ZEPSandbox::DescribeResult(named.expected).c_str());
    return 1;
  }
  return 0;
}
