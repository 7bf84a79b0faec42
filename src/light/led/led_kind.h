// SPDX-License-Identifier: MIT
// How a build writes its LEDs: the kind of LED and the choices beside it. These are the words of
// the table of LED modes (cmake/QorlightLedMode.cmake: "separate", "multicolor", "single";
// "triggers", "discover", "breathing"), which the library, discovery, qorlight-check, the tests'
// LED tree, the fuzzer and the CI scripts all speak.
#ifndef QORLIGHT_SRC_LIGHT_LED_LED_KIND_H
#define QORLIGHT_SRC_LIGHT_LED_LED_KIND_H

namespace qorlight::led {

/// What the LEDs are.
enum class LedKind {
  kSeparate,    ///< "separate": three LED class devices, red, green and blue
  kMulticolor,  ///< "multicolor": one multicolor LED class device with a sub-LED per color
  kSingle,      ///< "single": one LED class device of one color
};

/// A choice beside the kind; a build's choices are a set of these (`LedFlags`).
enum LedFlag : unsigned {
  /// "triggers": each LED the build lights gets its kernel trigger, "none" or "timer", where the
  /// LED has a trigger file. Always so for a multicolor LED.
  kTriggers = 1U << 0,
  /// "discover": the build names no LED and finds them at run time (led_discovery.h).
  kDiscover = 1U << 1,
  /// "breathing": flash mode 2 fades in and out with the kernel's pattern trigger (flash.h,
  /// breathing_pattern.h) instead of blinking as mode 1; only beside `kTriggers`.
  kBreathing = 1U << 2,
};

/// A set of `LedFlag`s.
using LedFlags = unsigned;

/// Whether `flags` holds `flag`.
constexpr bool has_flag(LedFlags flags, LedFlag flag) { return (flags & flag) != 0; }

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_LED_KIND_H
