// SPDX-License-Identifier: MIT
// Driving three separate LED class devices, red, green and blue, one channel at a time. The
// writers are templates on the table of the LEDs they drive, so that one set of code serves the
// build's own LEDs, a table of constants (led_files.h, fixed_leds.cpp), and the ones
// discovery found, a table filled in at run time (discovered_leds.cpp). The compiler drops what a
// table of constants rules out: a build that selects no trigger holds no trigger write, and one
// that fixes the maximum no read.
//
// A table `Leds` has, for red, green and blue in channel order:
//   kKind             (static constexpr LedKind) kSeparate, by which led_writers.h picks these
//   kSelectsTriggers  (static constexpr bool) whether each lit LED gets its kernel trigger, for
//                     LED drivers that offer delay_on and delay_off only while the timer trigger
//                     is active: "none" before its brightness, as a running blink would take the
//                     new level only at its next on edge, then "timer" to blink, which starts the
//                     blink at the level just written and offers the delay files. A brightness of
//                     0 ends any trigger by itself.
//   kBreathes         (static constexpr bool) whether a `Breathing` flash fades each lit LED with
//                     the kernel's pattern trigger; only where kSelectsTriggers
//   kMaxBrightness    (static constexpr int32_t) every LED's maximum, or 0 where each LED's is read
//   led_files, delay_on_files, delay_off_files
//                     each LED's brightness, delay_on and delay_off file
//   trigger_files     where kSelectsTriggers: each LED's trigger file, null for an LED that has
//                     none (a kernel built without LED triggers)
//   pattern_files     where kBreathes: each LED's pattern file
//   max_brightness_files, maxima
//                     where kMaxBrightness is 0: each LED's max_brightness file and `LedMaximum`
// One LED's writes (`write_channel`) serve any writer of LEDs of one channel each. Every writer
// runs under the light lock (include/qorlight/light_obj.h).
#ifndef QORLIGHT_SRC_LIGHT_LED_SEPARATE_LEDS_H
#define QORLIGHT_SRC_LIGHT_LED_SEPARATE_LEDS_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <variant>

#include "light/led/breathing_pattern.h"
#include "light/led/flash.h"
#include "light/led/led_maximum.h"
#include "light/led/logged_writes.h"
#include "log/log.h"
#include "qorlight/status.h"

namespace qorlight::led {

/// LED channel numbers, named in log messages as spelled here.
enum LedChannel : int32_t {
  G_RED_LED = 1,
  G_GREEN_LED = 2,
  G_BLUE_LED = 3,
};

namespace separate_leds_detail {

// One channel of a color: its LED, its byte in 0x00RRGGBB and the record of its failure.
struct ColorChannel {
  LedChannel channel;
  unsigned shift;
  const char* failure_record;
};

inline constexpr std::array<ColorChannel, 3> kColorChannels = {{
    {G_RED_LED, 16, "operate G_RED_LED error"},
    {G_GREEN_LED, 8, "operate G_GREEN_LED error"},
    {G_BLUE_LED, 0, "operate G_BLUE_LED error"},
}};

// Sets `max` to the maximum of LED `led`: the table's, or the LED's own.
template <typename Leds>
bool maximum_of(Leds& leds, std::size_t led, int32_t& max) {
  if constexpr (Leds::kMaxBrightness != 0) {
    max = Leds::kMaxBrightness;
    return true;
  } else {
    return leds.maxima[led].get(leds.max_brightness_files[led], max);
  }
}

// The breath of LED `led` at the peak `brightness`, or its blink where it cannot fade or the
// kernel has no pattern trigger (`write_channel`). Out of line, so that the writes of the other
// flashes stay inlined in their writer.
template <typename Leds>
[[gnu::noinline]] LedWrites breathe(const Leds& leds, std::size_t led, int32_t brightness,
                                    const Breathing& breathing);

}  // namespace separate_leds_detail

/// Sets LED `led` of `leds` (its index in the table) to `brightness` with `flash`. Writes, in this
/// order:
/// - LEDs that select no trigger: `brightness` to its brightness file, then, when blinking, the on
///   time to delay_on and the off time to delay_off;
/// - LEDs that select triggers: for a brightness of at least 1, "none" to its trigger file, then
///   the brightness, then, when blinking, "timer" to the trigger file and the two times as above,
///   so that the LED shows the new level from the moment the call returns; an LED without a
///   trigger file gets the same writes but the triggers. A brightness below 1 is written alone.
/// - LEDs that breathe, for a `Breathing` flash that fades at the brightness as its peak
///   (`fades`) on an LED with a trigger file: 0 to the brightness file (which ends any trigger and
///   darkens a steady LED at once), "pattern" to the trigger file, then the pattern
///   (`pattern_text`) to its pattern file. Where the kernel refuses "pattern" (EINVAL), the LED
///   gets the writes of a blink with the same times as above, "none" first, and the result is
///   `kBlinkedInstead`; the record of it is the caller's. Any other `Breathing` blinks so.
/// Stops at the first failed write, after logging that file's record (the records of
/// `LightObj::turn_on_light`), with `kFailed`.
/// Inlined into its caller, whose loop over the channels it is the body of: out of line, each
/// channel would pay a call and its spills.
template <typename Leds>
[[gnu::always_inline]] inline LedWrites write_channel(const Leds& leds, std::size_t led,
                                                      int32_t brightness, const Flash& flash) {
  const Blinking* blinking = std::get_if<Blinking>(&flash);
  Blinking blink_of_breath{};
  if (const Breathing* const breathing = std::get_if<Breathing>(&flash)) {
    if constexpr (Leds::kBreathes) {
      return separate_leds_detail::breathe(leds, led, brightness, *breathing);
    }
    // Only LEDs that breathe fade it; any other blinks it, as mode 1.
    blink_of_breath = blink_of(*breathing);
    blinking = &blink_of_breath;
  }
  const auto delays = [&] {
    return blinking == nullptr ||
           write_delays(leds.delay_on_files[led], leds.delay_off_files[led], *blinking);
  };
  if constexpr (Leds::kSelectsTriggers) {
    if (brightness < 1) {
      return done_if(write_brightness(leds.led_files[led], brightness));
    }
    const char* const trigger_file = leds.trigger_files[led];
    return done_if(select_trigger(trigger_file, "none") &&
                   write_brightness(leds.led_files[led], brightness) &&
                   (blinking == nullptr || (select_trigger(trigger_file, "timer") && delays())));
  } else {
    return done_if(write_brightness(leds.led_files[led], brightness) && delays());
  }
}

namespace separate_leds_detail {

template <typename Leds>
LedWrites breathe(const Leds& leds, std::size_t led, int32_t brightness,
                  const Breathing& breathing) {
  const char* const trigger_file = leds.trigger_files[led];
  LedWrites blinked = LedWrites::kDone;
  if (brightness >= 1 && trigger_file != nullptr && fades(breathing, brightness)) {
    if (!write_brightness(leds.led_files[led], 0)) {
      return LedWrites::kFailed;
    }
    switch (select_pattern_trigger(trigger_file)) {
      case PatternTrigger::kSelected:
        return done_if(write_pattern(leds.pattern_files[led], breathing, brightness));
      case PatternTrigger::kFailed:
        return LedWrites::kFailed;
      case PatternTrigger::kMissing:
        blinked = LedWrites::kBlinkedInstead;
        break;
    }
  }
  return write_channel(leds, led, brightness, blink_of(breathing)) == LedWrites::kDone
             ? blinked
             : LedWrites::kFailed;
}

}  // namespace separate_leds_detail

/// Sets one channel of `leds` to `brightness` with `flash`, as `write_channel` writes LED
/// `channel` - 1; logs "pattern trigger not available, blinking" at info level where the LED blinks
/// for want of a pattern trigger. Returns -1 after a failed write's record (the records of
/// `LightObj::turn_on_light`); -1 with "set bright control parameter err" for a channel other
/// than 1, 2 and 3, writing nothing. Else returns 0.
template <typename Leds>
int32_t set_bright_control(const Leds& leds, int32_t channel, int32_t brightness,
                           const Flash& flash) {
  if (channel < G_RED_LED || channel > G_BLUE_LED) {
    log::print_log(log::LogLevel::kError, "set bright control parameter err");
    return kStatusFailure;
  }
  const auto led = static_cast<std::size_t>(channel - G_RED_LED);
  const LedWrites written = write_channel(leds, led, brightness, flash);
  if constexpr (Leds::kBreathes) {
    if (written == LedWrites::kBlinkedInstead) {
      log_no_pattern_trigger();
    }
  }
  return written == LedWrites::kFailed ? kStatusFailure : kStatusSuccess;
}

/// `set_brightness_and_delay` (led_control.h) on `leds`: red, green, then blue, each channel
/// whole (`write_channel`) at the level of its color byte on that LED's maximum (`level_of`), the
/// maximum read first, where the table reads it, for a lit channel; the three patterns of a
/// breath start within the call, in phase. A failed maximum read or channel logs the channel's
/// operate record ("operate G_RED_LED error") and ends the call with -1. The first channel that
/// blinks for want of a pattern trigger logs "pattern trigger not available, blinking" at info
/// level, and no later one of the call does.
template <typename Leds>
int32_t show_on_separate_leds(Leds& leds, uint32_t color, const Flash& flash) {
  bool told_no_pattern_trigger = false;
  for (const separate_leds_detail::ColorChannel& step : separate_leds_detail::kColorChannels) {
    const auto led = static_cast<std::size_t>(step.channel - G_RED_LED);
    const uint32_t byte = (color >> step.shift) & 0xFFU;
    int32_t max = 0;
    if (byte != 0 && !separate_leds_detail::maximum_of(leds, led, max)) {
      log::print_log(log::LogLevel::kError, step.failure_record);
      return kStatusFailure;
    }
    const LedWrites written = write_channel(leds, led, level_of(byte, max), flash);
    if (written == LedWrites::kFailed) {
      log::print_log(log::LogLevel::kError, step.failure_record);
      return kStatusFailure;
    }
    if constexpr (Leds::kBreathes) {
      if (written == LedWrites::kBlinkedInstead && !told_no_pattern_trigger) {
        log_no_pattern_trigger();
        told_no_pattern_trigger = true;
      }
    }
  }
  return kStatusSuccess;
}

/// `turn_off_leds` (led_control.h) on `leds`: 0 to each brightness file, red, green, then blue,
/// whatever the others give.
template <typename Leds>
int32_t darken_separate_leds(const Leds& leds) {
  // A channel left lit fails the call.
  bool all_dark = true;
  for (const char* const led_file : leds.led_files) {
    all_dark &= write_brightness(led_file, 0);
  }
  return all_dark ? kStatusSuccess : kStatusFailure;
}

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_SEPARATE_LEDS_H
