// SPDX-License-Identifier: MIT
// Driving one multicolor LED class device: the color goes to multi_intensity, one intensity per
// sub-LED, and brightness scales them all, so a whole color is one update of one device. As for
// separate LEDs (separate_leds.h), the writers are templates on the LED's table: the build's own,
// a table of constants (led_files.h, fixed_leds.cpp), or the one discovery found
// (discovered_leds.cpp).
//
// A table `Led` has:
//   kKind             (static constexpr LedKind) kMulticolor, by which led_writers.h picks these
//   kBreathes         (static constexpr bool) whether a `Breathing` flash fades the LED with the
//                     kernel's pattern trigger
//   kMaxBrightness    (static constexpr int32_t) the LED's maximum, or 0 where it is read
//   multi_intensity_file, led_file, delay_on_file, delay_off_file
//                     its multi_intensity, brightness, delay_on and delay_off file
//   trigger_file      its trigger file, null where it has none (a kernel built without LED
//                     triggers)
//   pattern_file      where kBreathes: its pattern file
//   intensity_shifts  where each intensity of multi_intensity sits in a color 0x00RRGGBB, in the
//                     device's multi_index order (16 for red, 8 for green, 0 for blue)
//   max_brightness_file, maximum
//                     where kMaxBrightness is 0: its max_brightness file and `LedMaximum`
// Every writer runs under the light lock (include/qorlight/light_obj.h).
#ifndef QORLIGHT_SRC_LIGHT_LED_MULTICOLOR_LED_H
#define QORLIGHT_SRC_LIGHT_LED_MULTICOLOR_LED_H

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "light/led/breathing_pattern.h"
#include "light/led/flash.h"
#include "light/led/led_control.h"
#include "light/led/led_maximum.h"
#include "light/led/logged_writes.h"
#include "qorlight/status.h"

namespace qorlight::led {
namespace multicolor_led_detail {

// "2147483647 2147483647 2147483647".
inline constexpr std::size_t kMaxIntensitiesLength = 32;

// The levels of the color's bytes on an LED of maximum `max`, in multi_index order, separated by
// spaces ("255 0 128"). Out of line, one copy of its formatting for a breath's write and a
// steady or blinking color's: two inlined copies cost more than the call.
template <typename Led>
[[gnu::noinline]] bool write_intensities(const Led& led, uint32_t color, int32_t max) {
  std::array<char, kMaxIntensitiesLength> text{};
  char* end = text.data();
  for (std::size_t i = 0; i < led.intensity_shifts.size(); ++i) {
    if (i > 0) {
      *end++ = ' ';
    }
    end = std::to_chars(end, text.data() + text.size(),
                        level_of((color >> led.intensity_shifts[i]) & 0xFFU, max))
              .ptr;
  }
  return write_text_or_log(led.multi_intensity_file,
                           {text.data(), static_cast<std::size_t>(end - text.data())},
                           "write multi_intensity_file error");
}

// Sets `max` to the LED's maximum: the table's, or the LED's own.
template <typename Led>
bool maximum_of(Led& led, int32_t& max) {
  if constexpr (Led::kMaxBrightness != 0) {
    max = Led::kMaxBrightness;
    return true;
  } else {
    return led.maximum.get(led.max_brightness_file, max);
  }
}

// A breath drives the brightness from 0 to the maximum and back, and the kernel computes every
// sub-LED from the intensities at each step, so each fades with the same hue. Brightness 0 first
// ends any trigger and darkens the LED at once; the intensities take effect at once too. Where
// the breath cannot fade, or the kernel has no pattern trigger, the LED blinks instead. Out of
// line, so that the writes of the other flashes stay inlined in their writer.
template <typename Led>
[[gnu::noinline]] LedWrites breathe(Led& led, uint32_t color, const Breathing& breathing);

// The kernel applies a brightness or intensity written during a software blink only at the
// blink's next on edge, so any blink is ended first: "none" stops the blink timer at once and
// turns the LED off, and is nothing when no trigger is active. Each sub-LED shows
// brightness × intensity / max_brightness, so with the brightness at the maximum each shows its
// intensity, the level of its byte, and none is asked for more than the maximum; written before
// "timer", that is the blink's on level. Each delay write restarts the blink timer with the times
// given so far. Inlined into the writer, whose one step it is.
template <typename Led>
[[gnu::always_inline]] inline LedWrites show_color(Led& led, uint32_t color, const Flash& flash) {
  const Blinking* blinking = std::get_if<Blinking>(&flash);
  Blinking blink_of_breath{};
  if (const Breathing* const breathing = std::get_if<Breathing>(&flash)) {
    if constexpr (Led::kBreathes) {
      return breathe(led, color, *breathing);
    }
    // Only an LED that breathes fades it; any other blinks it, as mode 1.
    blink_of_breath = blink_of(*breathing);
    blinking = &blink_of_breath;
  }
  if ((color & kRgbMask) == 0) {
    // Brightness 0 also ends any trigger.
    return done_if(write_brightness(led.led_file, 0));
  }
  int32_t max = 0;
  const bool written =
      maximum_of(led, max) && select_trigger(led.trigger_file, "none") &&
      write_intensities(led, color, max) && write_brightness(led.led_file, max) &&
      (blinking == nullptr || (select_trigger(led.trigger_file, "timer") &&
                               write_delays(led.delay_on_file, led.delay_off_file, *blinking)));
  return done_if(written);
}

template <typename Led>
LedWrites breathe(Led& led, uint32_t color, const Breathing& breathing) {
  if ((color & kRgbMask) == 0 || led.trigger_file == nullptr) {
    return show_color(led, color, blink_of(breathing));
  }
  int32_t max = 0;
  if (!maximum_of(led, max)) {
    return LedWrites::kFailed;
  }
  if (!fades(breathing, max)) {
    return show_color(led, color, blink_of(breathing));
  }
  if (!write_brightness(led.led_file, 0) || !write_intensities(led, color, max)) {
    return LedWrites::kFailed;
  }
  switch (select_pattern_trigger(led.trigger_file)) {
    case PatternTrigger::kSelected:
      return done_if(write_pattern(led.pattern_file, breathing, max));
    case PatternTrigger::kMissing:
      return show_color(led, color, blink_of(breathing)) == LedWrites::kDone
                 ? LedWrites::kBlinkedInstead
                 : LedWrites::kFailed;
    case PatternTrigger::kFailed:
      break;
  }
  return LedWrites::kFailed;
}

}  // namespace multicolor_led_detail

/// `set_brightness_and_delay` (led_control.h) on `led`. Writes, in this order, for a color that
/// is not black: "none" to trigger, the levels of the three bytes on the LED's maximum
/// (`level_of`) in multi_index order to multi_intensity ("255 0 128"), the maximum to brightness;
/// then, when blinking, "timer" to trigger and the times to delay_on and delay_off. An LED without
/// a trigger file gets the same writes but the triggers. For black, 0 to brightness alone, which
/// also ends any blinking. Where the table reads the maximum, it is read first, for a color that
/// is not black.
///
/// An LED that breathes, for a `Breathing` flash that fades with the maximum as its peak
/// (`fades`) on an LED with a trigger file, gets instead: 0 to brightness, the levels to
/// multi_intensity, "pattern" to trigger, then the pattern (`pattern_text`) at the maximum to
/// pattern. Where the kernel refuses "pattern" (EINVAL), it gets the writes of a blink with the
/// same times as above, "none" first, and logs "pattern trigger not available, blinking" at info
/// level; any other `Breathing` blinks so without a record.
///
/// Stops at the first failed read or write and returns -1 after logging that file's record, then
/// "operate G_RGB_LED error"; else returns 0.
template <typename Led>
int32_t show_on_multicolor_led(Led& led, uint32_t color, const Flash& flash) {
  const LedWrites written = multicolor_led_detail::show_color(led, color, flash);
  return status_of_led_writes<Led::kBreathes>(written, "operate G_RGB_LED error");
}

/// `turn_off_leds` (led_control.h) on `led`: 0 to its brightness file.
template <typename Led>
int32_t darken_multicolor_led(const Led& led) {
  return write_brightness(led.led_file, 0) ? kStatusSuccess : kStatusFailure;
}

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_MULTICOLOR_LED_H
