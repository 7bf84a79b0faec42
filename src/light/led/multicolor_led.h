// SPDX-License-Identifier: MIT
// Driving one multicolor LED class device: the color goes to multi_intensity, one intensity per
// sub-LED, and brightness scales them all, so a whole color is one update of one device. The
// device is the build's own (fixed_multicolor_led.cpp) or the one discovery found
// (discovered_leds.cpp).
#ifndef QORLIGHT_SRC_LIGHT_LED_MULTICOLOR_LED_H
#define QORLIGHT_SRC_LIGHT_LED_MULTICOLOR_LED_H

#include <array>
#include <cstdint>

#include "light/led/led_file_tables.h"
#include "light/led/led_maximum.h"

namespace qorlight::led {

/// A multicolor LED. Not thread-safe: the light operations that reach it hold the light lock.
struct MulticolorLed {
  MulticolorFiles files;
  /// Where each intensity of multi_intensity sits in a color 0x00RRGGBB, in the device's
  /// multi_index order (16 for red, 8 for green, 0 for blue).
  std::array<unsigned, 3> intensity_shifts;
  LedMaximum maximum;
};

/// `set_brightness_and_delay` (led_control.h) on `led`, logging "operate G_RGB_LED error" after
/// the record of the file that failed.
int32_t show_on_multicolor_led(MulticolorLed& led, uint32_t color, int32_t on_time,
                               int32_t off_time);

/// `turn_off_leds` (led_control.h) on `led`.
int32_t darken_multicolor_led(const MulticolorLed& led);

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_MULTICOLOR_LED_H
