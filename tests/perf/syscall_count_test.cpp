// SPDX-License-Identifier: MIT
// System calls per library call, from a trace of every system call the driver makes (strace -f,
// no filter): what happens between a call's two markers is all the call does in the kernel.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "led_tree/led_file_ops.h"
#include "led_tree/led_modes.h"
#include "led_tree/trigger_list.h"
#include "scenarios.h"

namespace qorlight::bench {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMarkerBegin = "/qorlight-perf-marker/begin/";
constexpr const char* kMarkerEnd = "/qorlight-perf-marker/end/";

using Calls = std::vector<std::string>;

// The first quoted argument of a strace line, as strace prints it; "" when there is none.
std::string first_string(const std::string& line) {
  const std::size_t open = line.find('"');
  if (open == std::string::npos) {
    return "";
  }
  std::size_t close = open + 1;
  while (close < line.size() && line[close] != '"') {
    close += line[close] == '\\' ? 2 : 1;
  }
  return line.substr(open + 1, close - open - 1);
}

// "12345 openat(AT_FDCWD, \"sys/...\", ...) = 3" as "openat sys/...": the system call's name
// and its first string (the path of a file call, the bytes of a write).
std::string describe(const std::string& line) {
  const std::size_t name_start = line.find_first_not_of("0123456789 ");
  const std::size_t name_end = line.find('(', name_start);
  std::string call = line.substr(name_start, name_end - name_start);
  const std::string text = first_string(line);
  return text.empty() ? call : call + " " + text;
}

// Every marked call of `perf_driver trace`, by "<scenario>/<writer>".
std::map<std::string, Calls> trace_driver() {
  std::string directory = (fs::temp_directory_path() / "qorlight-strace-XXXXXX").string();
  if (::mkdtemp(directory.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a directory from " << directory;
    return {};
  }
  const std::string output = directory + "/trace";
  // LeakSanitizer cannot run under ptrace; the count does not need it.
  const std::string command = "ASAN_OPTIONS=detect_leaks=0 " + std::string(QORLIGHT_STRACE) +
                              " -f -qq -s 256 -o '" + output + "' '" + QORLIGHT_PERF_DRIVER +
                              "' trace";
  const int status = std::system(command.c_str());
  EXPECT_EQ(status, 0) << command;

  std::map<std::string, Calls> calls;
  std::ifstream trace(output);
  std::string marked;
  for (std::string line; std::getline(trace, line);) {
    const std::string text = first_string(line);
    if (text.rfind(kMarkerBegin, 0) == 0) {
      marked = text.substr(std::string(kMarkerBegin).size());
      calls[marked];
    } else if (text.rfind(kMarkerEnd, 0) == 0) {
      marked.clear();
    } else if (!marked.empty()) {
      calls[marked].push_back(describe(line));
    }
  }
  fs::remove_all(directory);
  return calls;
}

// What writing `writes` costs at least: open, write, close per file, in order.
Calls floor_calls(const std::vector<LedWrite>& writes) {
  Calls calls;
  for (const LedWrite& write : writes) {
    calls.push_back("openat " + write.path);
    calls.push_back("write " + write.text);
    calls.push_back("close");
  }
  return calls;
}

// The mode of the library under test, named by its build. A mode that discovers its LEDs has the
// way of writing of those its tree holds, which it finds in the first call that writes: every
// marked call but "first_call" comes after it.
constexpr const testing::LedMode& kMode = testing::led_mode_named(QORLIGHT_LED_MODE_NAME);

struct CountCase {
  const char* scenario;
  const char* writer;
  /// By the mode's way of writing (led_kind.h): separate LEDs without and with triggers, a
  /// multicolor LED, a single LED; each of the last three where flash mode 2 blinks, then where it
  /// breathes.
  std::size_t separate;
  std::size_t separate_triggers;
  std::size_t multicolor;
  std::size_t single;
  std::size_t separate_breathing;
  std::size_t multicolor_breathing;
  std::size_t single_breathing;

  std::size_t of_mode() const {
    const bool breathing = kMode.has(led::kBreathing);
    if (kMode.kind == led::LedKind::kMulticolor) {
      return breathing ? multicolor_breathing : multicolor;
    }
    if (kMode.kind == led::LedKind::kSingle) {
      return breathing ? single_breathing : single;
    }
    if (!kMode.has(led::kTriggers)) {
      return separate;
    }
    return breathing ? separate_breathing : separate_triggers;
  }
};

class SystemCallCountTest : public ::testing::TestWithParam<CountCase> {
 protected:
  static void SetUpTestSuite() { traced = new std::map<std::string, Calls>(trace_driver()); }
  static void TearDownTestSuite() {
    delete traced;
    traced = nullptr;
  }

  static std::map<std::string, Calls>* traced;
};

std::map<std::string, Calls>* SystemCallCountTest::traced = nullptr;

// The library against its own plan, and the floor against the same plan, which proves that the
// benchmark's floor writes exactly the files and bytes of the case it is compared with.
TEST_P(SystemCallCountTest, MakesExactlyTheOpenWriteCloseOfEachFile) {
  const CountCase& count = GetParam();
  const Scenario* scenario = find_scenario(count.scenario);
  ASSERT_NE(scenario, nullptr);
  const auto found = traced->find(std::string(count.scenario) + "/" + count.writer);
  ASSERT_NE(found, traced->end()) << "no marked call in the trace";

  EXPECT_EQ(found->second.size(), count.of_mode());
  EXPECT_EQ(found->second, floor_calls(scenario->writes));
}

// Whether the name of the LED class device `device` ends in a function of an indicator's, as
// "red:status" does and the sibling LEDs' "status-led:red" does not.
bool has_indicator_function(const std::string& device) {
  const std::string function = device.substr(device.rfind(':') + 1);
  return function == "status" || function == "indicator" || function == "charging";
}

// The newline that ends `content`, as strace shows it escaped.
std::string traced(std::string_view content) {
  content.remove_suffix(1);
  return std::string(content) + "\\n";
}

// What a build that discovers its LEDs reads first in the process's first call that writes: the
// listing of the LED class directory (its open, the read of its entries, the read of its end and
// its close), then the multi_index of each device of the mode: of those whose name ends in an
// indicator's function in the order of their names, of sibling LEDs in channel order (looked at
// only as no such function gives three). Only a multicolor LED has the file. Then, for a single
// LED, its trigger, whole; for the LEDs of an RGB indicator, in channel order, whether each has a
// trigger file. The other LEDs of the tree, whose functions are no indicator's, are not read.
Calls discovery_reads() {
  if (!kMode.has(led::kDiscover)) {
    return {};
  }
  Calls calls = {"openat " + std::string(testing::kLedDirectory), "getdents64", "getdents64",
                 "close"};
  std::vector<std::string> devices(kMode.leds.begin(), kMode.leds.end());
  if (has_indicator_function(devices.front())) {
    std::sort(devices.begin(), devices.end());
  }
  devices.erase(std::unique(devices.begin(), devices.end()), devices.end());
  for (const std::string& device : devices) {
    calls.push_back("openat " + testing::led_path(device + "/multi_index"));
    if (kMode.kind == led::LedKind::kMulticolor) {
      calls.insert(calls.end(),
                   {"read " + traced(testing::led_mode_multi_index(kMode)), "read", "close"});
    }
  }
  if (kMode.kind == led::LedKind::kSingle) {
    calls.insert(calls.end(), {"openat " + testing::led_path(devices.front() + "/trigger"),
                               "read " + traced(testing::kIdleTriggerList), "read", "close"});
    return calls;
  }
  const std::size_t picked = kMode.kind == led::LedKind::kMulticolor ? 1 : kMode.leds.size();
  for (std::size_t device = 0; device < picked; ++device) {
    calls.push_back("access " + testing::led_path(std::string(kMode.leds[device]) + "/trigger"));
  }
  return calls;
}

// Whether `call` is one the C library makes as it sees fit while discovery runs: setting up the
// directory stream (fstat, fcntl) and growing the heap for what discovery allocates.
bool is_c_library_bookkeeping(const std::string& call) {
  const std::string name = call.substr(0, call.find(' '));
  for (const char* bookkeeping :
       {"newfstatat", "fstat", "statx", "fcntl", "brk", "mmap", "munmap"}) {
    if (name == bookkeeping) {
      return true;
    }
  }
  return false;
}

// A build that reads each LED's maximum reads it in the process's first call that lights the
// LED, before that LED's first write: one open, read and close, once (the benchmark's LEDs have
// 255). A build that discovers its LEDs makes its discovery reads before all of them. Every later
// call makes exactly the writes above.
TEST(FirstCallTest, ReadsEachLedsMaximumOnceBeforeItsWrites) {
  const std::map<std::string, Calls> traced = trace_driver();
  const auto found = traced.find("turn_on_steady/first_call");
  ASSERT_NE(found, traced.end()) << "no marked first call in the trace";
  Calls expected;
  std::vector<std::string> leds_read;
  for (const LedWrite& write : find_scenario("turn_on_steady")->writes) {
    const std::string led = fs::path(write.path).parent_path().string();
    if (kMode.max_brightness == 0 &&
        std::find(leds_read.begin(), leds_read.end(), led) == leds_read.end()) {
      leds_read.push_back(led);
      expected.insert(expected.end(),
                      {"openat " + led + "/max_brightness", "read 255\\n", "close"});
    }
    expected.insert(expected.end(), {"openat " + write.path, "write " + write.text, "close"});
  }
  const Calls& calls = found->second;
  ASSERT_GE(calls.size(), expected.size()) << ::testing::PrintToString(calls);
  const auto lighting = calls.end() - static_cast<std::ptrdiff_t>(expected.size());
  EXPECT_EQ(Calls(lighting, calls.end()), expected);
  Calls before(calls.begin(), lighting);
  if (kMode.has(led::kDiscover)) {
    before.erase(std::remove_if(before.begin(), before.end(), is_c_library_bookkeeping),
                 before.end());
  }
  EXPECT_EQ(before, discovery_reads());
}

INSTANTIATE_TEST_SUITE_P(
    Calls, SystemCallCountTest,
    ::testing::Values(CountCase{"turn_on_steady", "library", 9, 18, 9, 6, 18, 9, 6},
                      CountCase{"turn_on_steady", "floor", 9, 18, 9, 6, 18, 9, 6},
                      CountCase{"turn_on_blinking", "library", 27, 45, 18, 15, 45, 18, 15},
                      CountCase{"turn_on_blinking", "floor", 27, 45, 18, 15, 45, 18, 15},
                      // A breath: brightness, trigger and pattern per LED; multicolor with its
                      // intensities. Where mode 2 blinks, the blink's.
                      CountCase{"turn_on_breathing", "library", 27, 45, 18, 15, 27, 12, 9},
                      CountCase{"turn_on_breathing", "floor", 27, 45, 18, 15, 27, 12, 9},
                      CountCase{"turn_on_multi", "library", 9, 18, 9, 6, 18, 9, 6},
                      CountCase{"turn_on_multi", "floor", 9, 18, 9, 6, 18, 9, 6},
                      CountCase{"turn_off", "library", 9, 9, 3, 3, 9, 3, 3},
                      CountCase{"turn_off", "floor", 9, 9, 3, 3, 9, 3, 3},
                      // No system call at all: no LED file, and the log's echo is off.
                      CountCase{"get_info", "library", 0, 0, 0, 0, 0, 0, 0},
                      CountCase{"turn_on_refused", "library", 0, 0, 0, 0, 0, 0, 0}),
    [](const ::testing::TestParamInfo<CountCase>& info) {
      return std::string(info.param.scenario) + "_" + info.param.writer;
    });

}  // namespace
}  // namespace qorlight::bench
