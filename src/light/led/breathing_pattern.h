// SPDX-License-Identifier: MIT
// The pattern that plays a breathing flash (flash.h) on the kernel's pattern trigger, and where a
// fade can show at all. The trigger takes "brightness duration" pairs and goes from each
// brightness to the next over the duration, recomputing the level every 50 ms: a ramp of d ms
// lasts about d + 50 ms, and one of a single step jumps.
#ifndef QORLIGHT_SRC_LIGHT_LED_BREATHING_PATTERN_H
#define QORLIGHT_SRC_LIGHT_LED_BREATHING_PATTERN_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "light/led/flash.h"

namespace qorlight::led {

/// The trigger's step, by which each ramp it plays is longer than written.
inline constexpr int32_t kPatternStep = 50;

/// The longest ramp of a breath: longer on times hold the peak instead.
inline constexpr int32_t kLongestRamp = 1000;

/// The shortest on time that fades: its ramps of 150 ms are written as 100, two steps each.
inline constexpr int32_t kShortestFade = 300;

/// The lowest peak that fades: below 2 there is no level between dark and the peak.
inline constexpr int32_t kLowestFadingPeak = 2;

/// Whether `breathing` fades on an LED whose peak is `peak`; else the LED blinks it.
constexpr bool fades(const Breathing& breathing, int32_t peak) {
  return breathing.on_time >= kShortestFade && peak >= kLowestFadingPeak;
}

/// The longest pattern: "0 950 2147483647 2147481647 2147483647 950 0 2147483647".
inline constexpr std::size_t kMaxPatternLength = 55;

/// A pattern as text, kept on the stack.
struct PatternText {
  std::array<char, kMaxPatternLength> chars{};
  std::size_t length = 0;

  std::string_view view() const { return {chars.data(), length}; }
};

/// The pattern of `breathing` at the peak `peak` (a separate LED's level, a multicolor LED's
/// maximum): "0 {r-50} {peak} {h} {peak} {r-50} 0 {off_time}", where each ramp r is
/// min(on_time / 2, 1000) rounded down to a multiple of 50 and the hold h is on_time - 2r, its pair
/// "{peak} {h}" left out when it is 0. Each ramp is written a step shorter than it plays, so that
/// the kernel's period is on_time + off_time: on 3000, off 2000 and peak 255 give
/// "0 950 255 1000 255 950 0 2000". For a `breathing` that `fades`; allocates nothing. Defined
/// only where the build breathes (breathing_pattern.cpp).
PatternText pattern_text(const Breathing& breathing, int32_t peak);

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_BREATHING_PATTERN_H
