// SPDX-License-Identifier: MIT
// The LED writer of a build that drives one multicolor LED it names (the LED file table).
#include "light/led/led_control.h"
#include "light/led/led_files.h"
#include "light/led/multicolor_led.h"

namespace qorlight::led {
namespace {

MulticolorLed& fixed_multicolor_led() {
  // Constant-initialised, so without a guard.
  static MulticolorLed led{kMulticolorFiles, kIntensityShifts, LedMaximum{kMaxBrightness}};
  return led;
}

}  // namespace

int32_t set_brightness_and_delay(uint32_t color, int32_t on_time, int32_t off_time) {
  return show_on_multicolor_led(fixed_multicolor_led(), color, on_time, off_time);
}

int32_t turn_off_leds() { return darken_multicolor_led(fixed_multicolor_led()); }

}  // namespace qorlight::led
