// SPDX-License-Identifier: MIT
#include "light/led/separate_leds.h"

#include <array>
#include <cstddef>

#include "light/led/led_file.h"
#include "log/log.h"
#include "qorlight/status.h"

namespace qorlight::led {
namespace {

bool write_channel(const ChannelFiles& files, bool selects_trigger, int32_t brightness,
                   int32_t on_time, int32_t off_time) {
  const bool blinking = blinks(on_time, off_time);
  if (selects_trigger) {
    // A brightness of 0 ends any trigger by itself. Else "none" first: it ends a running blink,
    // into which the kernel would take the new level only at its next on edge. The timer then
    // starts the blink at the level just written, and offers the delay files.
    if (brightness < 1) {
      return write_brightness(files.led_file, brightness);
    }
    return write_trigger(files.trigger_file, "none") &&
           write_brightness(files.led_file, brightness) &&
           (!blinking ||
            (write_trigger(files.trigger_file, "timer") &&
             write_delays(files.delay_on_file, files.delay_off_file, on_time, off_time)));
  }
  return write_brightness(files.led_file, brightness) &&
         (!blinking || write_delays(files.delay_on_file, files.delay_off_file, on_time, off_time));
}

struct ColorChannel {
  LedChannel channel;
  unsigned shift;
  const char* failure_record;
};

constexpr std::array<ColorChannel, 3> kColorChannels = {{
    {G_RED_LED, 16, "operate G_RED_LED error"},
    {G_GREEN_LED, 8, "operate G_GREEN_LED error"},
    {G_BLUE_LED, 0, "operate G_BLUE_LED error"},
}};

}  // namespace

int32_t set_bright_control(const SeparateLeds& leds, int32_t channel, int32_t brightness,
                           int32_t on_time, int32_t off_time) {
  if (channel < G_RED_LED || channel > G_BLUE_LED) {
    log::print_log(log::LogLevel::kError, "set bright control parameter err");
    return kStatusFailure;
  }
  const ChannelFiles& files = leds.files[static_cast<std::size_t>(channel - G_RED_LED)];
  return write_channel(files, leds.selects_trigger, brightness, on_time, off_time) ? kStatusSuccess
                                                                                   : kStatusFailure;
}

int32_t show_on_separate_leds(SeparateLeds& leds, uint32_t color, int32_t on_time,
                              int32_t off_time) {
  for (const ColorChannel& step : kColorChannels) {
    const auto index = static_cast<std::size_t>(step.channel - G_RED_LED);
    const uint32_t byte = (color >> step.shift) & 0xFFU;
    // The maximum is needed, and read where the build reads it, only for a lit channel.
    int32_t max = 0;
    if (byte != 0 && !leds.maxima[index].get(leds.files[index].max_brightness_file, max)) {
      log::print_log(log::LogLevel::kError, step.failure_record);
      return kStatusFailure;
    }
    const int32_t status =
        set_bright_control(leds, step.channel, level_of(byte, max), on_time, off_time);
    if (status != kStatusSuccess) {
      log::print_log(log::LogLevel::kError, step.failure_record);
      return status;
    }
  }
  return kStatusSuccess;
}

int32_t darken_separate_leds(const SeparateLeds& leds) {
  // Every channel is darkened whatever the others give; a channel left lit fails the call.
  bool all_dark = true;
  for (const ChannelFiles& files : leds.files) {
    all_dark &= write_brightness(files.led_file, 0);
  }
  return all_dark ? kStatusSuccess : kStatusFailure;
}

}  // namespace qorlight::led
