// SPDX-License-Identifier: MIT
// The LED writer of a build that names its LEDs: the writer of their kind on the build's table of
// constants (led_files.h).
#include "light/led/led_control.h"
#include "light/led/led_files.h"
#include "light/led/led_writers.h"

namespace qorlight::led {

FixedLeds& fixed_leds() {
  static FixedLeds leds;  // constant-initialised, so without a guard
  return leds;
}

int32_t set_brightness_and_delay(uint32_t color, const Flash& flash) {
  return show_on_leds(fixed_leds(), color, flash);
}

int32_t turn_off_leds() { return darken_leds(fixed_leds()); }

}  // namespace qorlight::led
