// SPDX-License-Identifier: MIT
// The writer of a table of LEDs, chosen by the compiler from the table's kind (led_kind.h): three
// separate LEDs, one multicolor LED or one single-color LED.
#ifndef QORLIGHT_SRC_LIGHT_LED_LED_WRITERS_H
#define QORLIGHT_SRC_LIGHT_LED_LED_WRITERS_H

#include <cstdint>

#include "light/led/flash.h"
#include "light/led/led_kind.h"
#include "light/led/multicolor_led.h"
#include "light/led/separate_leds.h"
#include "light/led/single_led.h"

namespace qorlight::led {

/// `show_on_separate_leds`, `show_on_multicolor_led` or `show_on_single_led`, as `Leds::kKind`
/// says.
template <typename Leds>
int32_t show_on_leds(Leds& leds, uint32_t color, const Flash& flash) {
  if constexpr (Leds::kKind == LedKind::kMulticolor) {
    return show_on_multicolor_led(leds, color, flash);
  } else if constexpr (Leds::kKind == LedKind::kSingle) {
    return show_on_single_led(leds, color, flash);
  } else {
    return show_on_separate_leds(leds, color, flash);
  }
}

/// `darken_separate_leds`, `darken_multicolor_led` or `darken_single_led`, as `Leds::kKind` says.
template <typename Leds>
int32_t darken_leds(const Leds& leds) {
  if constexpr (Leds::kKind == LedKind::kMulticolor) {
    return darken_multicolor_led(leds);
  } else if constexpr (Leds::kKind == LedKind::kSingle) {
    return darken_single_led(leds);
  } else {
    return darken_separate_leds(leds);
  }
}

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_LED_WRITERS_H
