// SPDX-License-Identifier: MIT
// A console reporter that adds the ratios the measurements exist for.
#ifndef QORLIGHT_BENCH_RATIO_REPORTER_H
#define QORLIGHT_BENCH_RATIO_REPORTER_H

#include <benchmark/benchmark.h>

#include <vector>

namespace qorlight::bench {

/// Keeps every group of runs until the whole run is over (with random interleaving, groups arrive
/// in any order), then prints them in registration order as the console reporter does, and a
/// summary. Benchmarks are named "<case>/<writer>". On the median line (on the only line without
/// repetitions):
///  - each "<case>/library" gets x_floor and x_ofstream, its real time over the median real time
///    of "<case>/floor" and "<case>/ofstream", when those were run;
///  - each "<name>/threads:<n>" gets x_1_thread, its items per second over those of
///    "<name>/threads:1".
class RatioReporter final : public benchmark::ConsoleReporter {
 public:
  using ConsoleReporter::ConsoleReporter;

  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

 private:
  std::vector<std::vector<Run>> groups_;
};

}  // namespace qorlight::bench

#endif  // QORLIGHT_BENCH_RATIO_REPORTER_H
