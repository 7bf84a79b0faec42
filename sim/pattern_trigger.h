// SPDX-License-Identifier: MIT
// The kernel's pattern trigger as the simulator shows it: the pattern file's content as the
// kernel takes and shows it, and how the kernel plays it (ledtrig-pattern.c). A pattern is pairs
// of a brightness and a duration in ms; pair i runs from its brightness to the next pair's (the
// last to the first's, over and over): held where the two are equal, else a ramp, recomputed
// every 50 ms, which lasts its duration rounded down to a multiple of 50, plus 50.
#ifndef QORLIGHT_SIM_PATTERN_TRIGGER_H
#define QORLIGHT_SIM_PATTERN_TRIGGER_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "led_tree/led_file_ops.h"

namespace qorlight::sim {

/// One pair of a pattern.
struct PatternStep {
  int32_t brightness;
  uint32_t duration;  ///< ms

  bool operator==(const PatternStep& other) const {
    return brightness == other.brightness && duration == other.duration;
  }
};

/// The steps of a pattern file's `content` as the kernel takes them: decimal numbers separated
/// by spaces (a line end after the last), an even count of at least 4, no brightness below 0 and
/// each duration of 32 bits. None for anything else, the empty content among it (the file as the
/// pattern trigger makes it, before a pattern is written).
std::optional<std::vector<PatternStep>> pattern_steps(std::string_view content);

/// The steps of the pattern file `file`, read whole as an ordinary file; none for anything else.
std::optional<std::vector<PatternStep>> pattern_steps(const testing::LedFile& file);

/// The pattern file's content as the kernel shows `steps`: its numbers separated by spaces, a
/// line end after the last ("0 950 255 1000\n").
std::string shown_pattern(const std::vector<PatternStep>& steps);

/// How the kernel plays a pattern, once round: the time the LED is lit (every pair but those
/// that hold brightness 0) and dark, and the brightest level it reaches.
struct PatternPlay {
  int64_t lit_time;   ///< ms
  int64_t dark_time;  ///< ms
  int32_t peak;
};

/// How the kernel plays `steps`, as `pattern_steps` gives them.
PatternPlay played(const std::vector<PatternStep>& steps);

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_PATTERN_TRIGGER_H
