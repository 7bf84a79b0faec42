// SPDX-License-Identifier: MIT
// The LED writer: what the light operations call to show a color or to darken the LEDs. Each
// build has one, chosen at configure time (cmake/QorlightLedMode.cmake): for three separate LED
// class devices, one multicolor LED class device or one single-color LED class device that it
// names, the writer of their kind on the build's table of constants (fixed_leds.cpp), or for
// whichever of the three it discovers, on the table that discovery fills in
// (discovered_leds.cpp). It runs on the caller's thread under the light lock
// (include/qorlight/light_obj.h).
#ifndef QORLIGHT_SRC_LIGHT_LED_LED_CONTROL_H
#define QORLIGHT_SRC_LIGHT_LED_LED_CONTROL_H

#include <cstdint>

#include "light/led/flash.h"

namespace qorlight::led {

/// The color bits of a color 0x00RRGGBB; a color without any is black.
inline constexpr uint32_t kRgbMask = 0xFFFFFF;

/// Shows the color 0x00RRGGBB (the top byte is ignored) with `flash`. Returns 0, or -1 at the
/// first file that could not be written, after logging the file's record and then the LED's: the
/// records, and what stays written, are those of `LightObj::turn_on_light`. The files and their
/// order are the writer's: `show_on_separate_leds` (separate_leds.h), `show_on_multicolor_led`
/// (multicolor_led.h) or `show_on_single_led` (single_led.h).
///
/// In a build that discovers its LEDs, the first call looks for them first (led_discovery.h) and
/// keeps what it found for the life of the process; while nothing qualifies, each call returns -1
/// after logging "no RGB indicator LED found", writing nothing. Only that call allocates.
int32_t set_brightness_and_delay(uint32_t color, const Flash& flash);

/// Writes 0 to every brightness file (each of three separate LEDs whatever the others give, or the
/// one of a multicolor or single LED). Returns 0, or -1 after logging the record of
/// `LightObj::turn_off_light` for each file that could not be written. Discovers the LEDs first as
/// `set_brightness_and_delay` does.
int32_t turn_off_leds();

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_LED_CONTROL_H
