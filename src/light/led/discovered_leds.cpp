// SPDX-License-Identifier: MIT
// The LED writer of a build that discovers its LEDs: the first call that writes looks for the RGB
// indicator in the LED class directory (led_discovery.h) and keeps what it found for the life of
// the process; every call after it drives those LEDs, separate ones trigger-aware, with each
// LED's maximum read when first needed. While nothing qualifies, each call fails and the next one
// looks again, so that LEDs whose driver loads later are found.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "light/led/led_control.h"
#include "light/led/led_discovery.h"
#include "light/led/led_files.h"
#include "light/led/multicolor_led.h"
#include "light/led/separate_leds.h"
#include "log/log.h"
#include "qorlight/status.h"

namespace qorlight::led {
namespace {

// The LEDs discovery found, with the paths their file tables point into.
struct DiscoveredLeds {
  Indicator::Kind kind;
  std::array<std::string, 15> paths;  // the files of three separate LEDs, or of one multicolor
  SeparateLeds separate{};
  MulticolorLed multicolor{};
};

unsigned shift_of(Channel channel) {
  switch (channel) {
    case Channel::kRed:
      return 16;
    case Channel::kGreen:
      return 8;
    case Channel::kBlue:
      return 0;
  }
  return 0;
}

// Makes the file tables of the indicator found in `class_dir`.
DiscoveredLeds* keep(const std::string& class_dir, const Indicator& indicator) {
  auto* leds = new DiscoveredLeds{};
  leds->kind = indicator.kind;
  std::size_t next = 0;
  const auto path = [&](const std::string& device, std::string_view file) {
    std::string& kept = leds->paths.at(next++);
    kept = led_file_path(class_dir, device, file);
    return kept.c_str();
  };
  if (indicator.kind == Indicator::Kind::kMulticolor) {
    const std::string& device = indicator.devices.front();
    leds->multicolor.files = {path(device, "multi_intensity"), path(device, "brightness"),
                              path(device, "trigger"),         path(device, "delay_on"),
                              path(device, "delay_off"),       path(device, "max_brightness")};
    for (std::size_t i = 0; i < indicator.multi_index.size(); ++i) {
      leds->multicolor.intensity_shifts.at(i) = shift_of(indicator.multi_index.at(i));
    }
    return leds;
  }
  leds->separate.selects_trigger = true;
  for (std::size_t channel = 0; channel < leds->separate.files.size(); ++channel) {
    const std::string& device = indicator.devices.at(channel);
    leds->separate.files.at(channel) = {path(device, "brightness"), path(device, "delay_on"),
                                        path(device, "delay_off"), path(device, "trigger"),
                                        path(device, "max_brightness")};
  }
  return leds;
}

// The LEDs found, looking for them first while none are known; null after logging the record
// when nothing qualifies. Kept, never destroyed: a call may still run while the process exits.
DiscoveredLeds* discovered_leds() {
  static DiscoveredLeds* found = nullptr;  // constant-initialised, so without a guard
  if (found == nullptr) {
    const Discovery discovery = discover_indicator(kLedClassDirectory);
    if (!discovery.indicator) {
      log::print_log(log::LogLevel::kError, "no RGB indicator LED found");
      return nullptr;
    }
    found = keep(discovery.class_dir, *discovery.indicator);
  }
  return found;
}

}  // namespace

int32_t set_brightness_and_delay(uint32_t color, int32_t on_time, int32_t off_time) {
  DiscoveredLeds* leds = discovered_leds();
  if (leds == nullptr) {
    return kStatusFailure;
  }
  return leds->kind == Indicator::Kind::kMulticolor
             ? show_on_multicolor_led(leds->multicolor, color, on_time, off_time)
             : show_on_separate_leds(leds->separate, color, on_time, off_time);
}

int32_t turn_off_leds() {
  const DiscoveredLeds* leds = discovered_leds();
  if (leds == nullptr) {
    return kStatusFailure;
  }
  return leds->kind == Indicator::Kind::kMulticolor ? darken_multicolor_led(leds->multicolor)
                                                    : darken_separate_leds(leds->separate);
}

}  // namespace qorlight::led
