// SPDX-License-Identifier: MIT
#include "light/led/multicolor_led.h"

#include <array>
#include <charconv>
#include <cstddef>

#include "light/led/led_control.h"
#include "light/led/led_file.h"
#include "log/log.h"
#include "qorlight/status.h"

namespace qorlight::led {
namespace {

// "2147483647 2147483647 2147483647".
constexpr std::size_t kMaxIntensitiesLength = 32;

// The levels of the color's bytes on an LED of maximum `max`, in multi_index order, separated by
// spaces ("255 0 128").
bool write_intensities(const MulticolorLed& led, uint32_t color, int32_t max) {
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
  return write_text_or_log(led.files.multi_intensity_file,
                           {text.data(), static_cast<std::size_t>(end - text.data())},
                           "write multi_intensity_file error");
}

// The kernel applies a brightness or intensity written during a software blink only at the
// blink's next on edge, so any blink is ended first: "none" stops the blink timer at once and
// turns the LED off, and is nothing when no trigger is active. Each sub-LED shows
// brightness × intensity / max_brightness, so with the brightness at the maximum each shows its
// intensity, the level of its byte, and none is asked for more than the maximum; written before
// "timer", that is the blink's on level. Each delay write restarts the blink timer with the times
// given so far.
bool show_color(MulticolorLed& led, uint32_t color, int32_t on_time, int32_t off_time) {
  const MulticolorFiles& files = led.files;
  if ((color & kRgbMask) == 0) {
    // Brightness 0 also ends any trigger.
    return write_brightness(files.led_file, 0);
  }
  int32_t max = 0;
  if (!led.maximum.get(files.max_brightness_file, max) ||
      !write_trigger(files.trigger_file, "none") || !write_intensities(led, color, max) ||
      !write_brightness(files.led_file, max)) {
    return false;
  }
  return !blinks(on_time, off_time) ||
         (write_trigger(files.trigger_file, "timer") &&
          write_delays(files.delay_on_file, files.delay_off_file, on_time, off_time));
}

}  // namespace

int32_t show_on_multicolor_led(MulticolorLed& led, uint32_t color, int32_t on_time,
                               int32_t off_time) {
  if (!show_color(led, color, on_time, off_time)) {
    log::print_log(log::LogLevel::kError, "operate G_RGB_LED error");
    return kStatusFailure;
  }
  return kStatusSuccess;
}

int32_t darken_multicolor_led(const MulticolorLed& led) {
  return write_brightness(led.files.led_file, 0) ? kStatusSuccess : kStatusFailure;
}

}  // namespace qorlight::led
