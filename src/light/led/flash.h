// SPDX-License-Identifier: MIT
// How a lit color flashes, as the light operations hand it to the LED writer: one value, derived
// once from the request. Header-only, so that the simulator, which links the library without its
// internals, tells a request's flash as the library does.
#ifndef QORLIGHT_SRC_LIGHT_LED_FLASH_H
#define QORLIGHT_SRC_LIGHT_LED_FLASH_H

#include <cstdint>
#include <variant>

#include "light/led/led_kind.h"
#include "qorlight/types.h"

namespace qorlight::led {

/// The color shows without a break.
struct Steady {};

/// The color shows for `on_time` ms, then the LEDs are dark for `off_time` ms, over and over;
/// both are at least 1.
struct Blinking {
  int32_t on_time;
  int32_t off_time;
};

/// Over `on_time` ms the color rises from dark to its level, holds and falls back to dark, then
/// the LEDs are dark for `off_time` ms, over and over, played by the kernel's pattern trigger
/// (breathing_pattern.h); both are at least 1. Where a ramp cannot show, or the kernel has no
/// pattern trigger, the LED blinks with the same times instead (`blink_of`).
struct Breathing {
  int32_t on_time;
  int32_t off_time;
};

using Flash = std::variant<Steady, Blinking, Breathing>;

/// Whether the flash mode `flash_mode` of a request blinks: modes 1 and 2 do; mode 0 is steady.
constexpr bool flash_mode_blinks(int32_t flash_mode) { return flash_mode == 1 || flash_mode == 2; }

/// The flash that `effect` asks for of a build whose LED mode has the flags `flags` (led_kind.h):
/// for a mode that blinks, when both times are at least 1, `Breathing` with its times for mode 2
/// where `flags` hold `kBreathing`, else `Blinking` with them (mode 2 blinks exactly as mode 1);
/// else `Steady`. The light operations refuse a blinking mode with a time below 1 before they get
/// here (`LightObj::turn_on_light`).
inline Flash flash_of(const QorLightFlashEffect& effect, LedFlags flags) {
  if (!flash_mode_blinks(effect.flash_mode) || effect.on_time < 1 || effect.off_time < 1) {
    return Steady{};
  }
  if (effect.flash_mode == 2 && has_flag(flags, kBreathing)) {
    return Breathing{effect.on_time, effect.off_time};
  }
  return Blinking{effect.on_time, effect.off_time};
}

/// The blink of `breathing` where it is not faded: its times, as mode 1 blinks them.
constexpr Blinking blink_of(const Breathing& breathing) {
  return {breathing.on_time, breathing.off_time};
}

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_FLASH_H
