// SPDX-License-Identifier: MIT
// The LED writer: what the light operations call to show a color or to darken the LEDs. Each
// build has one writer, chosen at configure time (cmake/QorlightLedMode.cmake): three separate
// LED class devices it names (fixed_separate_leds.cpp), one multicolor LED class device it names
// (fixed_multicolor_led.cpp), or whichever of the two it discovers (discovered_leds.cpp). Each
// runs on the caller's thread and takes no lock: the light operations hold the light lock.
#ifndef QORLIGHT_SRC_LIGHT_LED_LED_CONTROL_H
#define QORLIGHT_SRC_LIGHT_LED_LED_CONTROL_H

#include <cstdint>

namespace qorlight::led {

/// The color bits of a color 0x00RRGGBB; a color without any is black.
inline constexpr uint32_t kRgbMask = 0xFFFFFF;

/// Whether a color with these times blinks: both at least 1. Otherwise it is steady.
constexpr bool blinks(int32_t on_time, int32_t off_time) { return on_time >= 1 && off_time >= 1; }

/// Shows the color 0x00RRGGBB (the top byte is ignored), blinking when the times blink (`blinks`),
/// else steady. Returns 0, or -1 at the first file that could not be written, after logging the
/// file's record and then the LED's: the records, and what stays written, are those of
/// `LightObj::turn_on_light`.
///
/// In a build that discovers its LEDs, the first call looks for them first (led_discovery.h) and
/// keeps what it found for the life of the process; while nothing qualifies, each call returns -1
/// after logging "no RGB indicator LED found", writing nothing. Only that call allocates.
///
/// What is written, in order:
/// - three separate LEDs: red, green, then blue, each channel whole (see `set_bright_control`);
/// - a multicolor LED, for a color that is not black: "none" to trigger, the three bytes in
///   multi_index order to multi_intensity ("255 0 128"), 255 to brightness; then, when blinking,
///   "timer" to trigger and the times to delay_on and delay_off. For black, 0 to brightness alone,
///   which also ends any blinking.
int32_t set_brightness_and_delay(uint32_t color, int32_t on_time, int32_t off_time);

/// Writes 0 to every brightness file (each of three separate LEDs whatever the others give, or the
/// multicolor LED's one). Returns 0, or -1 after logging the record of `LightObj::turn_off_light`
/// for each file that could not be written. Discovers the LEDs first as
/// `set_brightness_and_delay` does.
int32_t turn_off_leds();

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_LED_CONTROL_H
