// SPDX-License-Identifier: MIT
#include "light/led/breathing_pattern.h"

#include <algorithm>
#include <charconv>

namespace qorlight::led {

PatternText pattern_text(const Breathing& breathing, int32_t peak) {
  const int32_t ramp = std::min(breathing.on_time / 2, kLongestRamp) / kPatternStep * kPatternStep;
  const int32_t hold = breathing.on_time - 2 * ramp;
  const int32_t written_ramp = ramp - kPatternStep;
  PatternText text;
  char* const end = text.chars.data() + text.chars.size();
  char* next = text.chars.data();
  const auto append = [&](int32_t value) {
    if (next != text.chars.data()) {
      *next++ = ' ';
    }
    next = std::to_chars(next, end, value).ptr;
  };
  append(0);
  append(written_ramp);
  append(peak);
  if (hold > 0) {
    append(hold);
    append(peak);
  }
  append(written_ramp);
  append(0);
  append(breathing.off_time);
  text.length = static_cast<std::size_t>(next - text.chars.data());
  return text;
}

}  // namespace qorlight::led
