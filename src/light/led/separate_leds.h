// SPDX-License-Identifier: MIT
// Driving three separate LED class devices, red, green and blue, one channel at a time: the
// build's own (fixed_separate_leds.cpp) or the ones discovery found (discovered_leds.cpp).
#ifndef QORLIGHT_SRC_LIGHT_LED_SEPARATE_LEDS_H
#define QORLIGHT_SRC_LIGHT_LED_SEPARATE_LEDS_H

#include <array>
#include <cstdint>

#include "light/led/led_control.h"
#include "light/led/led_file_tables.h"
#include "light/led/led_maximum.h"

namespace qorlight::led {

/// LED channel numbers, named in log messages as spelled here.
enum LedChannel : int32_t {
  G_RED_LED = 1,
  G_GREEN_LED = 2,
  G_BLUE_LED = 3,
};

/// Three separate LEDs and how they are written. Not thread-safe: the light operations that
/// reach them hold the light lock.
struct SeparateLeds {
  /// Red, green and blue, in channel order.
  std::array<ChannelFiles, 3> files;
  /// Whether each lit channel selects its kernel trigger ("none" before its brightness, then
  /// "timer" to blink), for LED drivers that offer delay_on and delay_off only while the timer
  /// trigger is active; `set_bright_control` has the order.
  bool selects_trigger;
  /// Each LED's maximum, in channel order.
  std::array<LedMaximum, 3> maxima;
};

/// The separate LEDs of this build variant (the LED file table, led_files.h); defined only in the
/// variants that drive separate LEDs they name.
SeparateLeds& fixed_separate_leds();

/// Sets one channel of `leds`, blinking when the times blink (`blinks`), else steady. Writes, in
/// this order:
/// - LEDs that do not select triggers: `brightness` to its brightness file, then, when blinking,
///   `on_time` to delay_on and `off_time` to delay_off;
/// - LEDs that select triggers: for a brightness of at least 1, "none" to its trigger file, then
///   the brightness, then, when blinking, "timer" to the trigger file and the two times as above,
///   so that the LED shows the new level from the moment the call returns. A brightness below 1
///   is written alone.
/// Stops at the first failed write and returns -1 after logging that file's record (the records of
/// `LightObj::turn_on_light`); -1 with "set bright control parameter err" for a channel other
/// than 1, 2 and 3, writing nothing. Else returns 0.
int32_t set_bright_control(const SeparateLeds& leds, int32_t channel, int32_t brightness,
                           int32_t on_time, int32_t off_time);

/// `set_brightness_and_delay` (led_control.h) on `leds`: each channel's level of its color byte
/// on that LED's maximum, red, green, then blue; a failed maximum read or channel logs the
/// channel's operate record ("operate G_RED_LED error") and ends the call with -1.
int32_t show_on_separate_leds(SeparateLeds& leds, uint32_t color, int32_t on_time,
                              int32_t off_time);

/// `turn_off_leds` (led_control.h) on `leds`.
int32_t darken_separate_leds(const SeparateLeds& leds);

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_SEPARATE_LEDS_H
