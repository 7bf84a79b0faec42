// The LED writer for one multicolor LED class device: the color goes to multi_intensity, one
// intensity per sub-LED, and brightness scales them all, so a whole color is one update of one
// device.
#include <array>
#include <charconv>
#include <cstddef>

#include "light/led/led_control.h"
#include "light/led/led_file.h"
#include "light/led/led_files.h"
#include "log/log.h"
#include "qorlight/status.h"

namespace qorlight::led {
namespace {

// With the LED's max_brightness at 255, each sub-LED then shows its intensity unscaled.
constexpr int32_t kFullBrightness = 255;

// "255 255 255".
constexpr std::size_t kMaxIntensitiesLength = 11;

// The color's bytes in multi_index order, separated by spaces ("255 0 128").
bool write_intensities(uint32_t color) {
  std::array<char, kMaxIntensitiesLength> text{};
  char* end = text.data();
  for (std::size_t i = 0; i < kIntensityShifts.size(); ++i) {
    if (i > 0) {
      *end++ = ' ';
    }
    end = std::to_chars(end, text.data() + text.size(), (color >> kIntensityShifts[i]) & 0xFFU).ptr;
  }
  return write_text_or_log(kMulticolorFiles.multi_intensity_file,
                           {text.data(), static_cast<std::size_t>(end - text.data())},
                           "write multi_intensity_file error");
}

// The kernel applies a brightness or intensity written during a software blink only at the
// blink's next on edge, so any blink is ended first: "none" stops the blink timer at once and
// turns the LED off, and is nothing when no trigger is active. Brightness 255 before "timer" makes
// the full intensities the blink's on level; each delay write restarts the blink timer with the
// times given so far.
bool show_color(uint32_t color, int32_t on_time, int32_t off_time) {
  const MulticolorFiles& files = kMulticolorFiles;
  if ((color & kRgbMask) == 0) {
    // Brightness 0 also ends any trigger.
    return write_brightness(files.led_file, 0);
  }
  if (!write_trigger(files.trigger_file, "none") || !write_intensities(color) ||
      !write_brightness(files.led_file, kFullBrightness)) {
    return false;
  }
  return !blinks(on_time, off_time) ||
         (write_trigger(files.trigger_file, "timer") &&
          write_delays(files.delay_on_file, files.delay_off_file, on_time, off_time));
}

}  // namespace

int32_t set_brightness_and_delay(uint32_t color, int32_t on_time, int32_t off_time) {
  if (!show_color(color, on_time, off_time)) {
    log::print_log(log::LogLevel::kError, "operate G_RGB_LED error");
    return kStatusFailure;
  }
  return kStatusSuccess;
}

int32_t turn_off_leds() {
  return write_brightness(kMulticolorFiles.led_file, 0) ? kStatusSuccess : kStatusFailure;
}

}  // namespace qorlight::led
