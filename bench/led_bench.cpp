// SPDX-License-Identifier: MIT
// The library's calls side by side with the system-call floor and the ofstream writer, on an LED
// tree on tmpfs, plus turn-on throughput from several threads. See docs/performance.md.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <atomic>
#include <exception>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "led_tree/led_tree.h"
#include "ratio_reporter.h"
#include "scenarios.h"
#include "writers.h"
#include "zelog/zelog_test.h"

namespace qorlight::bench {
namespace {

// Repetitions interleaved at random across benchmarks, so that a slow phase of the machine
// spreads over every case instead of tilting one ratio; a few seconds in all.
const char* const kDefaultFlags[] = {
    "--benchmark_repetitions=21",
    "--benchmark_min_time=0.01",
    "--benchmark_enable_random_interleaving=true",
    "--benchmark_display_aggregates_only=true",
};

constexpr int kMaxThreads = 8;
// Enough calls that starting the threads costs a few percent of an iteration at most.
constexpr int kCallsPerThread = 50;

// One call of `scenario` by `call` per iteration.
void single_calls(benchmark::State& state, const Scenario* scenario, WriterCall call) {
  for (auto _ : state) {
    if (!call(*scenario)) {
      state.SkipWithError("a call failed");
      break;
    }
  }
}

// Each iteration starts state.range(0) threads that make kCallsPerThread calls of `call` each and
// joins them, so that the time is the wall-clock time of all the calls. (Benchmark's own
// Threads() averages the threads' times instead, which overstates the aggregate rate whenever a
// lock lets some threads finish early.) The rate counter is calls per second.
template <typename Call>
void calls_from_threads(benchmark::State& state, const Call& call) {
  const auto threads = static_cast<int>(state.range(0));
  std::atomic<bool> failed{false};
  for (auto _ : state) {
    std::vector<std::thread> workers;
    workers.reserve(static_cast<std::size_t>(threads));
    for (int thread = 0; thread < threads; ++thread) {
      workers.emplace_back([&call, &failed] {
        for (int count = 0; count < kCallsPerThread; ++count) {
          if (!call()) {
            failed = true;
          }
        }
      });
    }
    for (std::thread& worker : workers) {
      worker.join();
    }
  }
  if (failed) {
    state.SkipWithError("a call failed");
  }
  state.SetItemsProcessed(state.iterations() * threads * kCallsPerThread);
}

void library_calls_from_threads(benchmark::State& state, const Scenario* scenario) {
  const WriterCall call = writer_call("library");
  calls_from_threads(state, [scenario, call] { return call(*scenario); });
}

// The floor's writes under one process-wide lock, as the library holds its own: what the
// threads' figures cost without any of the library's code.
void locked_floor_writes_from_threads(benchmark::State& state, const Scenario* scenario) {
  static std::mutex lock;
  calls_from_threads(state, [scenario] {
    const std::lock_guard<std::mutex> guard(lock);
    return write_with_syscalls(scenario->writes);
  });
}

// Every library call once before any measurement, as a device's light service made them long
// before: the one-time work (the light object, the first maxima reads, and in a build that
// discovers its LEDs the discovery) stays out of the figures. False when a call failed.
bool warm_up() {
  const WriterCall call = writer_call("library");
  for (const Scenario& scenario : scenarios()) {
    if (!call(scenario)) {
      std::cerr << "led_bench: the warm-up call " << scenario.name << " failed\n";
      return false;
    }
  }
  return true;
}

void register_benchmarks() {
  for (const Scenario& scenario : scenarios()) {
    // The floor and the ofstream writer print above the library line they are compared with.
    for (const char* writer : {"floor", "ofstream", "library"}) {
      if (scenario.writes.empty() && std::string(writer) != "library") {
        continue;
      }
      benchmark::RegisterBenchmark((scenario.name + "/" + writer).c_str(), single_calls, &scenario,
                                   writer_call(writer));
    }
  }
  const Scenario* steady = find_scenario("turn_on_steady");
  benchmark::RegisterBenchmark("turn_on_steady/locked_floor_threads",
                               locked_floor_writes_from_threads, steady)
      ->ArgName("threads")
      ->RangeMultiplier(2)
      ->Range(1, kMaxThreads)
      ->UseRealTime();
  benchmark::RegisterBenchmark("turn_on_steady/library_threads", library_calls_from_threads, steady)
      ->ArgName("threads")
      ->RangeMultiplier(2)
      ->Range(1, kMaxThreads)
      ->UseRealTime();
}

// The defaults first, so that any flag on the command line overrides them.
std::vector<std::string> arguments_with_defaults(int argc, char** argv) {
  std::vector<std::string> arguments{argv[0]};
  arguments.insert(arguments.end(), std::begin(kDefaultFlags), std::end(kDefaultFlags));
  arguments.insert(arguments.end(), argv + 1, argv + argc);
  return arguments;
}

int run(int argc, char** argv) {
  std::vector<std::string> arguments = arguments_with_defaults(argc, argv);
  std::vector<char*> pointers;
  pointers.reserve(arguments.size());
  for (std::string& argument : arguments) {
    pointers.push_back(argument.data());
  }
  int count = static_cast<int>(pointers.size());
  benchmark::Initialize(&count, pointers.data());
  if (benchmark::ReportUnrecognizedArguments(count, pointers.data())) {
    return 1;
  }

  ZeLogTestSetEcho(false);
  const testing::LedTree tree(led_mode(), testing::tmpfs_directory());
  std::cout << "LED mode: " << led_mode().name << "; LED tree: " << tree.root().string() << "\n";
  if (!warm_up()) {
    return 1;
  }
  register_benchmarks();
  RatioReporter reporter(::isatty(STDOUT_FILENO) != 0 ? RatioReporter::OO_Color
                                                      : RatioReporter::OO_None);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}

}  // namespace
}  // namespace qorlight::bench

int main(int argc, char** argv) {
  try {
    return qorlight::bench::run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << "led_bench: " << error.what() << "\n";
    return 1;
  }
}
