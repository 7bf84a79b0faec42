// SPDX-License-Identifier: MIT
#include "ratio_reporter.h"

#include <algorithm>
#include <cstdio>
#include <iomanip>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>

namespace qorlight::bench {
namespace {

using Run = benchmark::BenchmarkReporter::Run;

constexpr const char* kItemsPerSecond = "items_per_second";
constexpr const char* kThreadsArgument = "threads:";
// Compared with a run's whole argument string, so "threads:16" does not match it.
constexpr const char* kOneThread = "threads:1";
// Above this coefficient of variation the medians move by more than the differences measured.
constexpr double kSteadyVariation = 0.05;

// The line a figure is read from: the median of the repetitions, or the only run there is.
bool is_figure(const Run& run) {
  if (run.error_occurred) {
    return false;
  }
  // With 21 repetitions the single runs fail the second test and only the "median" aggregate
  // counts. A lone run has no aggregates and stands for itself.
  return run.run_type == Run::RT_Aggregate ? run.aggregate_name == "median" : run.repetitions <= 1;
}

// "turn_on_steady/floor" as {"turn_on_steady", "floor"}.
std::pair<std::string, std::string> case_and_writer(const Run& run) {
  const std::string& name = run.run_name.function_name;
  // Splits at the last slash, so "a/b/floor" gives {"a/b", "floor"}. A name without a slash gets
  // an empty writer, which matches none of the writers compared below.
  const std::size_t slash = name.rfind('/');
  if (slash == std::string::npos) {
    return {name, ""};
  }
  return {name.substr(0, slash), name.substr(slash + 1)};
}

// The denominators of the ratios, keyed by function name.
struct Figures {
  std::map<std::string, double> real_time;        // by name, runs without arguments
  std::map<std::string, double> one_thread_rate;  // items per second of "threads:1", by name
};

Figures collect(const std::vector<std::vector<Run>>& groups) {
  Figures figures;
  for (const std::vector<Run>& group : groups) {
    for (const Run& run : group) {
      if (!is_figure(run)) {
        continue;
      }
      // Runs with arguments stay out because they share one function name: "threads:1" and
      // "threads:8" would overwrite each other under the same key.
      if (run.run_name.args.empty()) {
        figures.real_time[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
      const auto rate = run.counters.find(kItemsPerSecond);
      if (run.run_name.args == kOneThread && rate != run.counters.end()) {
        figures.one_thread_rate[run.run_name.function_name] = rate->second.value;
      }
    }
  }
  return figures;
}

// Leaves the counter out when the denominator was not run or is zero, so a filtered run or a case
// without a floor simply shows no ratio. A numerator of 502 over 500 gives 1.004.
void add_ratio(Run& run, const char* counter, double numerator,
               const std::map<std::string, double>& denominators, const std::string& key) {
  const auto found = denominators.find(key);
  if (found != denominators.end() && found->second > 0) {
    run.counters[counter] = benchmark::Counter(numerator / found->second);
  }
}

void add_ratios(Run& run, const Figures& figures) {
  const auto [name, writer] = case_and_writer(run);
  // A starts-with test: rfind from position 0 can only match at the very beginning.
  if (run.run_name.args.rfind(kThreadsArgument, 0) == 0) {
    const auto rate = run.counters.find(kItemsPerSecond);
    if (rate != run.counters.end()) {
      // Rates are compared, not times, because an iteration makes more calls the more threads it
      // has. 300000 items per second over 200000 with one thread gives 1.5; the one-thread line
      // itself gets 1.
      add_ratio(run, "x_1_thread", rate->second.value, figures.one_thread_rate,
                run.run_name.function_name);
    }
  } else if (writer == "library") {
    // Time over time, so a value above 1 means that the library took longer.
    add_ratio(run, "x_floor", run.GetAdjustedRealTime(), figures.real_time, name + "/floor");
    add_ratio(run, "x_ofstream", run.GetAdjustedRealTime(), figures.real_time, name + "/ofstream");
  }
}

// "  turn_on_steady/library x_floor 1.004  x_ofstream 0.902\n", or "" for a run without ratios.
std::string summary_line(const Run& run) {
  // Reads back the counters that add_ratios stored, so it finds nothing before that has run.
  std::string ratios;
  for (const char* counter : {"x_floor", "x_ofstream", "x_1_thread"}) {
    const auto found = run.counters.find(counter);
    if (found != run.counters.end()) {
      char figure[32];
      const int length = std::snprintf(figure, sizeof figure, "%.3f", found->second.value);
      ratios +=
          std::string("  ") + counter + " " + (length > 0 ? std::string(figure) : std::string("?"));
    }
  }
  if (ratios.empty()) {
    return "";
  }
  const std::string& args = run.run_name.args;
  return "  " + run.run_name.function_name + (args.empty() ? "" : "/" + args) + ratios + "\n";
}

// The coefficient of variation of the group's real times; 0 without repetitions.
double variation_of(const std::vector<Run>& group) {
  for (const Run& run : group) {
    // A percentage aggregate keeps its value, a fraction, as the accumulated time.
    if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "cv") {
      return run.real_accumulated_time;
    }
  }
  return 0.0;
}

}  // namespace

// Only stores a copy; printing waits for Finalize, because a denominator may arrive after the run
// that needs it.
void RatioReporter::ReportRuns(const std::vector<Run>& runs) { groups_.push_back(runs); }

void RatioReporter::Finalize() {
  // Orders by family, then by instance within the family. The sort is stable, so groups with equal
  // indices keep their order of arrival. front() needs every stored group to hold at least one
  // run.
  std::stable_sort(groups_.begin(), groups_.end(), [](const auto& left, const auto& right) {
    return std::make_pair(left.front().family_index, left.front().per_family_instance_index) <
           std::make_pair(right.front().family_index, right.front().per_family_instance_index);
  });
  // Must see all the groups before the loop below adds the first ratio.
  const Figures figures = collect(groups_);
  std::string summary;
  std::pair<double, std::string> largest_variation{0.0, ""};
  for (std::vector<Run>& group : groups_) {
    for (Run& run : group) {
      if (is_figure(run)) {
        // Changes the stored run itself, so that summary_line finds the ratios and the console
        // reporter below prints them as counters.
        add_ratios(run, figures);
        const std::string line = summary_line(run);
        const std::string writer = case_and_writer(run).second;
        // Only the runs a ratio is made of can make a ratio unreliable.
        if ((!line.empty() || writer == "floor" || writer == "ofstream") &&
            variation_of(group) > largest_variation.first) {
          // The comparison is strict and starts at 0, so runs without repetitions, whose variation
          // is 0, never get here.
          largest_variation = {variation_of(group), run.run_name.str()};
        }
        summary += line;
      }
    }
    ConsoleReporter::ReportRuns(group);
  }
  if (!summary.empty()) {
    GetOutputStream() << "\nmedian ratios (library over floor and ofstream; threads over one):\n"
                      << summary;
  }
  const auto& [variation, run] = largest_variation;
  // The variation is a fraction: 0.062 is reported as 6.2%, while exactly 0.05 gives no warning.
  if (variation > kSteadyVariation) {
    std::ostringstream warning;
    warning << "largest variation behind a ratio " << std::fixed << std::setprecision(1)
            << variation * 100 << "% (" << run
            << "): the machine was busy, so the ratios can be off by several percent\n";
    GetOutputStream() << warning.str();
  }
  ConsoleReporter::Finalize();
}

}  // namespace qorlight::bench
