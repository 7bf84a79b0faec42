// SPDX-License-Identifier: MIT
// The library calls the measurements look at, each with the exact LED writes it makes (from the
// library's own LED writer: write_plan.h), so that the floor and the ofstream writer can write
// the same files and bytes without the library.
#ifndef QORLIGHT_BENCH_SCENARIOS_H
#define QORLIGHT_BENCH_SCENARIOS_H

#include <cstdint>
#include <string>
#include <vector>

#include "led_tree/led_modes.h"

namespace qorlight::bench {

/// One file write: the file as the sim variant names it and the text it is given.
struct LedWrite {
  std::string path;
  std::string text;
};

/// One kind of library call.
struct Scenario {
  std::string name;
  /// Makes the call once and returns the library's status. Not thread-safe for "get_info",
  /// whose record list is shared by every call.
  int32_t (*call_library)();
  int32_t expected_status;
  /// What one call writes, in order; empty when it writes no LED file.
  std::vector<LedWrite> writes;
};

/// Every scenario: "turn_on_steady", "turn_on_blinking", "turn_on_breathing" (flash mode 2, a
/// breath where the mode breathes, else the blink of mode 1), "turn_on_multi", "turn_off" (all on
/// the battery light and writing LED files), "get_info" (into a reserved list) and
/// "turn_on_refused" (light 3: status -2 and two log records, no file).
const std::vector<Scenario>& scenarios();

/// The LED mode of the library the program is linked with, the mode of its simulated LED tree.
const testing::LedMode& led_mode();

/// The scenario called `name`, or nullptr.
const Scenario* find_scenario(const std::string& name);

}  // namespace qorlight::bench

#endif  // QORLIGHT_BENCH_SCENARIOS_H
