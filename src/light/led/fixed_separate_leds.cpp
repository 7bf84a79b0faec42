// SPDX-License-Identifier: MIT
// The LED writer of a build that drives three separate LEDs it names (the LED file table).
#include "light/led/led_control.h"
#include "light/led/led_files.h"
#include "light/led/separate_leds.h"

namespace qorlight::led {

SeparateLeds& fixed_separate_leds() {
  // Constant-initialised, so without a guard.
  static SeparateLeds leds{
      kChannelFiles,
      kSelectsTrigger,
      {LedMaximum{kMaxBrightness}, LedMaximum{kMaxBrightness}, LedMaximum{kMaxBrightness}}};
  return leds;
}

int32_t set_brightness_and_delay(uint32_t color, int32_t on_time, int32_t off_time) {
  return show_on_separate_leds(fixed_separate_leds(), color, on_time, off_time);
}

int32_t turn_off_leds() { return darken_separate_leds(fixed_separate_leds()); }

}  // namespace qorlight::led
