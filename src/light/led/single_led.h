// SPDX-License-Identifier: MIT
// Driving one LED class device of one color, as a phone whose only notification LED is white has
// it: a color shows at the level of its brightest byte, so that any light is seen, with the writes
// of one channel of separate LEDs (separate_leds.h). As the other writers, these are templates on
// the LED's table: the build's own, a table of constants (led_files.h, fixed_leds.cpp), or the one
// discovery found (discovered_leds.cpp).
//
// A table `Led` has what the one-channel write of separate_leds.h takes, for one LED at index 0:
//   kKind             (static constexpr LedKind) kSingle, by which led_writers.h picks these
//   kSelectsTriggers  (static constexpr bool) whether the lit LED gets its kernel trigger, "none"
//                     and "timer", as separate LEDs that select triggers do
//   kMaxBrightness    (static constexpr int32_t) the LED's maximum, or 0 where it is read
//   led_files, delay_on_files, delay_off_files
//                     arrays of one: its brightness, delay_on and delay_off file
//   kBreathes         (static constexpr bool) whether flash mode 2 breathes
//   trigger_files     where kSelectsTriggers: an array of one, its trigger file, null where it has
//                     none (a kernel built without LED triggers)
//   pattern_files     where kBreathes: an array of one, its pattern file
//   max_brightness_files, maxima
//                     where kMaxBrightness is 0: arrays of one, its max_brightness file and
//                     `LedMaximum`
// Every writer runs under the light lock (include/qorlight/light_obj.h).
#ifndef QORLIGHT_SRC_LIGHT_LED_SINGLE_LED_H
#define QORLIGHT_SRC_LIGHT_LED_SINGLE_LED_H

#include <algorithm>
#include <cstdint>

#include "light/led/flash.h"
#include "light/led/led_maximum.h"
#include "light/led/logged_writes.h"
#include "light/led/separate_leds.h"

namespace qorlight::led {

/// `set_brightness_and_delay` (led_control.h) on `led`: the level of the color's brightest byte
/// on the LED's maximum (`level_of(max(r, g, b), max)`), written as one channel of separate LEDs
/// is (`write_channel`, separate_leds.h), the maximum read first, where the table reads it, for a
/// color that is not black. A failed maximum read or write logs its record (the file's, or "read
/// max_brightness_file error"), then "operate G_MONO_LED error", and ends the call with -1; a
/// breath that blinks for want of a pattern trigger logs "pattern trigger not available,
/// blinking" at info level; else returns 0.
template <typename Led>
int32_t show_on_single_led(Led& led, uint32_t color, const Flash& flash) {
  const uint32_t byte = std::max({(color >> 16) & 0xFFU, (color >> 8) & 0xFFU, color & 0xFFU});
  int32_t max = 0;
  const LedWrites written = byte != 0 && !separate_leds_detail::maximum_of(led, 0, max)
                                ? LedWrites::kFailed
                                : write_channel(led, 0, level_of(byte, max), flash);
  return status_of_led_writes<Led::kBreathes>(written, "operate G_MONO_LED error");
}

/// `turn_off_leds` (led_control.h) on `led`: 0 to its brightness file.
template <typename Led>
int32_t darken_single_led(const Led& led) {
  return darken_separate_leds(led);
}

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_SINGLE_LED_H
