// SPDX-License-Identifier: MIT
#include "light/led/breathing_pattern.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstddef>

namespace qorlight::led {

PatternText pattern_text(const Breathing& breathing, int32_t peak) {
  const int32_t ramp = std::min(breathing.on_time / 2, kLongestRamp) / kPatternStep * kPatternStep;
  const int32_t hold = breathing.on_time - 2 * ramp;
  const int32_t written_ramp = ramp - kPatternStep;
  // The trigger's "brightness duration" pairs: up from dark, the hold at the peak, down again,
  // then dark for the off time.
  std::array<int32_t, 8> values{};
  std::size_t count = 0;
  const auto pair = [&](int32_t brightness, int32_t duration) {
    values[count++] = brightness;
    values[count++] = duration;
  };
  pair(0, written_ramp);
  if (hold > 0) {
    pair(peak, hold);
  }
  pair(peak, written_ramp);
  pair(0, breathing.off_time);

  PatternText text;
  char* const begin = text.chars.data();
  char* const end = begin + text.chars.size();
  char* next = begin;
  for (std::size_t i = 0; i < count; ++i) {
    if (next != begin) {
      *next++ = ' ';
    }
    next = std::to_chars(next, end, values[i]).ptr;
  }
  text.length = static_cast<std::size_t>(next - begin);
  return text;
}

}  // namespace qorlight::led
