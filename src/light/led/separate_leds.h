// SPDX-License-Identifier: MIT
// The LED writer for three separate LED class devices, red, green and blue, one channel at a time.
#ifndef QORLIGHT_SRC_LIGHT_LED_SEPARATE_LEDS_H
#define QORLIGHT_SRC_LIGHT_LED_SEPARATE_LEDS_H

#include <cstdint>

#include "light/led/led_control.h"

namespace qorlight::led {

/// LED channel numbers, named in log messages as spelled here.
enum LedChannel : int32_t {
  G_RED_LED = 1,
  G_GREEN_LED = 2,
  G_BLUE_LED = 3,
};

/// Sets one channel, blinking when the times blink (`blinks`), else steady. Writes, in this order:
/// - the default build: `brightness` to its brightness file, then, when blinking, `on_time` to
///   delay_on and `off_time` to delay_off;
/// - a build that selects triggers (`kSelectsTrigger`): for a brightness of at least 1, "none"
///   to its trigger file, then the brightness, then, when blinking, "timer" to the trigger file
///   and the two times as above, so that the LED shows the new level from the moment the call
///   returns. A brightness below 1 is written alone.
/// Stops at the first failed write and returns -1 after logging that file's record (the records of
/// `LightObj::turn_on_light`); -1 with "set bright control parameter err" for a channel other
/// than 1, 2 and 3, writing nothing. Else returns 0.
int32_t set_bright_control(int32_t channel, int32_t brightness, int32_t on_time, int32_t off_time);

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_SEPARATE_LEDS_H
