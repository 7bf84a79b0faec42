// SPDX-License-Identifier: MIT
// Makes the benchmark's calls one at a time, for tools that watch a whole process.
//
//   perf_driver trace
//     The process's first call that lights the LEDs (after a get_info), a steady turn-on between
//     the markers of "turn_on_steady/first_call"; then, for every scenario and writer ("library",
//     and "floor" where the scenario writes files): one warm-up call, then one call between two
//     marker system calls, access("/qorlight-perf-marker/begin/<scenario>/<writer>") and the same
//     with "end", so that a system-call trace shows exactly what one call does.
//   perf_driver repeat <scenario> <writer> <count>
//     One warm-up call, then <count> calls inside repeat_calls(), the function to collect
//     instruction counts in (valgrind --tool=callgrind --toggle-collect=...repeat_calls*).
//
// Runs in a fresh LED tree on tmpfs with the log's echo off. Exits 1 when a call fails.
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "led_tree/led_tree.h"
#include "qorlight/qorlight.h"
#include "scenarios.h"
#include "writers.h"
#include "zelog/zelog_test.h"

namespace qorlight::bench {
namespace {

constexpr const char* kMarkerDirectory = "/qorlight-perf-marker/";

void mark(const char* edge, const Scenario& scenario, const std::string& writer) {
  const std::string marker =
      kMarkerDirectory + std::string(edge) + "/" + scenario.name + "/" + writer;
  // Fails with ENOENT by design: only the call itself shows in the trace.
  static_cast<void>(::access(marker.c_str(), F_OK));
}

bool trace_every_call() {
  // The process's first call that lights the LEDs, the light object already made: where a build
  // that reads each LED's maximum reads it. It is the first that writes too, where a build that
  // discovers its LEDs finds them.
  std::vector<QorLightInfo> lights;
  lights.reserve(8);
  if (get_info(lights) != kStatusSuccess) {
    std::fprintf(stderr, "perf_driver: get_info failed\n");
    return false;
  }
  const Scenario& first = *find_scenario("turn_on_steady");
  mark("begin", first, "first_call");
  const bool first_succeeded = first.call_library() == first.expected_status;
  mark("end", first, "first_call");
  if (!first_succeeded) {
    std::fprintf(stderr, "perf_driver: the first call failed\n");
    return false;
  }
  for (const Scenario& scenario : scenarios()) {
    for (const std::string writer : {"library", "floor"}) {
      if (writer == "floor" && scenario.writes.empty()) {
        continue;
      }
      const WriterCall call = writer_call(writer);
      bool succeeded = call(scenario);
      mark("begin", scenario, writer);
      succeeded &= call(scenario);
      mark("end", scenario, writer);
      if (!succeeded) {
        std::fprintf(stderr, "perf_driver: %s/%s failed\n", scenario.name.c_str(), writer.c_str());
        return false;
      }
    }
  }
  return true;
}

__attribute__((noinline)) bool repeat_calls(const Scenario& scenario, WriterCall call, long count) {
  bool succeeded = true;
  for (long done = 0; done < count; ++done) {
    succeeded &= call(scenario);
  }
  return succeeded;
}

int run(int argc, char** argv) {
  ZeLogTestSetEcho(false);
  const testing::LedTree tree(led_mode(), testing::tmpfs_directory());
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "trace" && argc == 2) {
    return trace_every_call() ? 0 : 1;
  }
  if (mode == "repeat" && argc == 5) {
    const Scenario* scenario = find_scenario(argv[2]);
    const WriterCall call = writer_call(argv[3]);
    const long count = std::stol(argv[4]);
    if (scenario != nullptr && call != nullptr && call(*scenario) &&
        repeat_calls(*scenario, call, count)) {
      return 0;
    }
    std::fprintf(stderr, "perf_driver: %s/%s failed\n", argv[2], argv[3]);
    return 1;
  }
  std::fprintf(stderr,
               "usage: perf_driver trace\n"
               "       perf_driver repeat <scenario> <library|floor|ofstream> <count>\n");
  return 2;
}

}  // namespace
}  // namespace qorlight::bench

int main(int argc, char** argv) {
  try {
    return qorlight::bench::run(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "perf_driver: %s\n", error.what());
    return 1;
  }
}
