// Whole runs of zep-sandbox on large generated scenarios, through
// ZEPCli::RunCommandLine as the program runs them: reading, setup, steps,
// the expectations and the text report (or --json).
//
//   scenario.list/<n>          a knowledge list of n integers given to one
//                              multi-valued attribute by InitialSetValue
//   scenario.many/<n>          n late types, n objects, n values, 100
//                              steps, each writing one value to one object,
//                              and each object's attribute expected
//   scenario.chain/<n>         n named values, each naming the next, the
//                              last an integer that one step writes
//   scenario.list.json/<n>     the list with --json
//   scenario.list.journal-all.json/<n>
//                              the list with --journal-all --json: some 14
//                              journal entries an item, written out as the
//                              step runs
//
// Each run is made in a child process of its own, so that its peak memory
// (`peak_MiB`, the child's maximum resident size, ru_maxrss) is that run's
// alone; the time is the wall time of the child from fork to exit. The
// report goes to a stream that only counts it (`report_MiB`), so the memory
// is the run's, not the report's. The scenario is written to a temporary
// file before the timing starts. A child is held to 4 GiB and two minutes of
// processor time.

#include "ZEPSandboxCli.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZEP_BENCH_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEP_BENCH_ADDRESS_SANITIZER 1
#endif
#endif

namespace {

std::string const kModelAttributes = R"("extensions": ["ZEPEPsiModelAttributesPsiAdaptor2"])";

std::string ListScenario(long items) {
  std::string text =
      R"({"lateTypes": [{"name": "Part", "attributes": [{"name": "V_sizes", "kind": "integer", "multi": true}]}],
 "objects": [{"name": "part", "lateType": "Part", )" +
      kModelAttributes + R"(}],
 "values": {"sizes": {"list": [)";
  for (long i = 0; i < items; ++i)
    text += (i == 0 ? "" : ", ") + std::string("{\"integer\": ") + std::to_string(i) + "}";
  text += R"(]}},
 "steps": [{"call": "InitialSetValue", "object": "part", "attribute": "V_sizes", "value": "sizes",
            "expect": {"result": "S_OK"}}]}
)";
  return text;
}

std::string ManyScenario(long count) {
  std::string types;
  std::string objects;
  std::string values;
  std::string steps;
  for (long i = 0; i < count; ++i) {
    std::string const n = std::to_string(i);
    std::string const comma = i == 0 ? "" : ",\n  ";
    types += comma + R"({"name": "T)" + n + R"(", "attributes": [{"name": "V_count", "kind": "integer"}]})";
    objects += comma + R"({"name": "o)" + n + R"(", "lateType": "T)" + n + "\", " + kModelAttributes + "}";
    values += comma + "\"v" + n + R"(": {"integer": )" + n + "}";
  }
  long const every = count < 100 ? 1 : count / 100;
  std::string expected;
  for (long i = 0; i < count; ++i) {
    std::string const n = std::to_string(i);
    bool const written = i % every == 0;
    if (written) {
      steps += std::string(steps.empty() ? "" : ",\n  ") + R"({"call": "InitialSetValue", "object": "o)" + n +
               R"(", "attribute": "V_count", "value": "v)" + n + "\"}";
    }
    expected += (i == 0 ? "\"o" : ",\n  \"o") + n + R"(": {"V_count": )" + (written ? n : "null") + "}";
  }
  return "{\"lateTypes\": [" + types + "],\n \"objects\": [" + objects + "],\n \"values\": {" + values +
         "},\n \"steps\": [" + steps + "],\n \"expect\": {\"attributes\": {" + expected + "}}}\n";
}

std::string ChainScenario(long names) {
  std::string values;
  for (long i = 0; i < names; ++i) values += "\"v" + std::to_string(i) + "\": \"v" + std::to_string(i + 1) + "\",\n  ";
  values += "\"v" + std::to_string(names) + "\": {\"integer\": 1}";
  return R"({"lateTypes": [{"name": "Part", "attributes": [{"name": "V_count", "kind": "integer"}]}],
 "objects": [{"name": "part", "lateType": "Part", )" +
         kModelAttributes + "}],\n \"values\": {" + values + R"(},
 "steps": [{"call": "InitialSetValue", "object": "part", "attribute": "V_count", "value": "v0",
            "expect": {"result": "S_OK"}}]}
)";
}

// The scenario in a file of its own, removed when this goes.
class ScenarioFile {
 public:
  explicit ScenarioFile(std::string const& text) {
    char pattern[] = "/tmp/zep-bench-scenario-XXXXXX";
    int descriptor = mkstemp(pattern);
    if (descriptor < 0) return;
    close(descriptor);
    _path = pattern;
    std::ofstream(_path, std::ios::binary) << text;
  }
  ~ScenarioFile() {
    if (!_path.empty()) std::remove(_path.c_str());
  }
  ScenarioFile(ScenarioFile const&) = delete;
  ScenarioFile& operator=(ScenarioFile const&) = delete;
  std::string const& Path() const { return _path; }

 private:
  std::string _path;
};

// Counts what is written to it and keeps none of it.
class CountingBuffer : public std::streambuf {
 public:
  unsigned long long Count() const { return _count; }

 protected:
  int_type overflow(int_type c) override {
    if (!traits_type::eq_int_type(c, traits_type::eof())) ++_count;
    return traits_type::not_eof(c);
  }
  std::streamsize xsputn(char const*, std::streamsize count) override {
    _count += static_cast<unsigned long long>(count);
    return count;
  }

 private:
  unsigned long long _count = 0;
};

// Runs the command line in a child; its exit code, or -1 when it did not
// exit. The child's report is counted, its size passed back through a pipe.
int RunInChild(std::vector<std::string> const& arguments, long& peakKiB, unsigned long long& reportBytes) {
  int sizes[2];
  if (pipe(sizes) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    close(sizes[0]);
    // A run that goes wrong fails alone rather than take the machine's
    // memory or an hour: past 4 GiB an allocation fails (the run exits 2),
    // past two minutes of processor time the child is killed.
#ifndef ZEP_BENCH_ADDRESS_SANITIZER  // the sanitizer's shadow memory needs the address space
    rlimit const memory{4UL << 30, 4UL << 30};
    setrlimit(RLIMIT_AS, &memory);
#endif
    rlimit const processor{120, 120};
    setrlimit(RLIMIT_CPU, &processor);
    CountingBuffer counted;
    std::ostream out(&counted);
    std::ostringstream err;
    int code = ZEPCli::RunCommandLine(arguments, out, err);
    if (code != ZEPCli::kExitSuccess) std::fputs(err.str().c_str(), stderr);
    unsigned long long const count = counted.Count();
    if (write(sizes[1], &count, sizeof count) != static_cast<ssize_t>(sizeof count)) code = -1;
    std::fflush(nullptr);
    _exit(code);
  }
  close(sizes[1]);
  int status = 0;
  rusage usage{};
  bool const waited = child >= 0 && wait4(child, &status, 0, &usage) == child;
  reportBytes = 0;
  if (waited && read(sizes[0], &reportBytes, sizeof reportBytes) != static_cast<ssize_t>(sizeof reportBytes)) {
    reportBytes = 0;
  }
  close(sizes[0]);
  if (!waited) return -1;
  peakKiB = usage.ru_maxrss;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void WholeRun(benchmark::State& state, std::function<std::string(long)> const& scenario,
              std::vector<std::string> const& options) {
  ScenarioFile const file(scenario(state.range(0)));
  if (file.Path().empty()) {
    state.SkipWithError("cannot write the scenario");
    return;
  }
  std::vector<std::string> arguments = options;
  arguments.push_back(file.Path());
  long peakKiB = 0;
  unsigned long long reportBytes = 0;
  for (auto _ : state) {
    if (RunInChild(arguments, peakKiB, reportBytes) != ZEPCli::kExitSuccess) {
      state.SkipWithError("the run did not exit 0");
      return;
    }
  }
  state.counters["peak_MiB"] = static_cast<double>(peakKiB) / 1024.0;
  state.counters["report_MiB"] = static_cast<double>(reportBytes) / (1024.0 * 1024.0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void Register(char const* name, std::function<std::string(long)> const& scenario,
              std::vector<std::string> const& options, std::vector<long> const& sizes) {
  benchmark::internal::Benchmark* registered = benchmark::RegisterBenchmark(
      name, [scenario, options](benchmark::State& state) { WholeRun(state, scenario, options); });
  for (long size : sizes) registered->Arg(size);
  registered->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
  Register("scenario.list", ListScenario, {}, {10'000, 100'000, 1'000'000});
  Register("scenario.list.json", ListScenario, {"--json"}, {100'000, 1'000'000});
  // Beside the run above without a journal: the goal is a peak at most 3
  // times its peak (docs/performance.md).
  Register("scenario.list.journal-all.json", ListScenario, {"--journal-all", "--json"}, {100'000, 1'000'000});
  Register("scenario.many", ManyScenario, {}, {10'000, 100'000});
  Register("scenario.chain", ChainScenario, {}, {20'000, 1'000'000});
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
