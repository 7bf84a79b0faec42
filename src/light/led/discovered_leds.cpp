// SPDX-License-Identifier: MIT
// The LED writer of a build that discovers its LEDs (`set_brightness_and_delay`, led_control.h):
// the tables the writers take (separate_leds.h, multicolor_led.h, single_led.h), filled in at run
// time from what discovery found (led_discovery.h) and kept for the life of the process. Separate
// LEDs and a single LED are written trigger-aware, and each maximum is read; flash mode 2
// breathes where the build does.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "light/led/led_control.h"
#include "light/led/led_discovery.h"
#include "light/led/led_files.h"
#include "light/led/led_kind.h"
#include "light/led/led_maximum.h"
#include "light/led/led_variant.h"
#include "light/led/led_writers.h"
#include "log/log.h"
#include "qorlight/status.h"

namespace qorlight::led {
namespace {

// Whether flash mode 2 breathes in this build.
constexpr bool kBuildBreathes = has_flag(kVariantFlags, kBreathing);

// The table of `Count` LEDs written one channel each: three separate LEDs, or a single one.
template <LedKind Kind, std::size_t Count>
struct ChannelTable {
  static constexpr LedKind kKind = Kind;
  static constexpr bool kSelectsTriggers = true;
  static constexpr bool kBreathes = kBuildBreathes;
  static constexpr int32_t kMaxBrightness = 0;
  std::array<const char*, Count> led_files;
  std::array<const char*, Count> delay_on_files;
  std::array<const char*, Count> delay_off_files;
  std::array<const char*, Count> trigger_files;
  std::array<const char*, Count> pattern_files;  // where the build breathes
  std::array<const char*, Count> max_brightness_files;
  std::array<LedMaximum, Count> maxima;
};
using SeparateTable = ChannelTable<LedKind::kSeparate, 3>;
using SingleTable = ChannelTable<LedKind::kSingle, 1>;

struct MulticolorTable {
  static constexpr LedKind kKind = LedKind::kMulticolor;
  static constexpr bool kBreathes = kBuildBreathes;
  static constexpr int32_t kMaxBrightness = 0;
  const char* multi_intensity_file;
  const char* led_file;
  const char* trigger_file;
  const char* delay_on_file;
  const char* delay_off_file;
  const char* pattern_file;  // where the build breathes
  const char* max_brightness_file;
  std::array<unsigned, 3> intensity_shifts;
  LedMaximum maximum;
};

// The LEDs discovery found, with the paths their table points into.
struct DiscoveredLeds {
  LedKind kind;
  // The files of three separate LEDs, of one multicolor LED or of a single one.
  std::array<std::string, 18> paths;
  SeparateTable separate{};
  MulticolorTable multicolor{};
  SingleTable single{};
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

// Fills in the files of `devices`, one channel each, with `path` and `trigger` (those of `keep`).
template <typename Table, typename Path, typename Trigger>
void fill_channels(Table& table, const std::vector<std::string>& devices, const Path& path,
                   const Trigger& trigger) {
  for (std::size_t channel = 0; channel < table.led_files.size(); ++channel) {
    const std::string& device = devices.at(channel);
    table.led_files.at(channel) = path(device, "brightness");
    table.delay_on_files.at(channel) = path(device, "delay_on");
    table.delay_off_files.at(channel) = path(device, "delay_off");
    table.trigger_files.at(channel) = trigger(channel);
    if constexpr (Table::kBreathes) {
      table.pattern_files.at(channel) = path(device, "pattern");
    }
    table.max_brightness_files.at(channel) = path(device, "max_brightness");
  }
}

// Makes the table of the indicator found in `class_dir`.
DiscoveredLeds* keep(const std::string& class_dir, const Indicator& indicator) {
  auto* leds = new DiscoveredLeds{};
  leds->kind = indicator.kind;
  std::size_t next = 0;
  const auto path = [&](const std::string& device, std::string_view file) {
    std::string& kept = leds->paths.at(next++);
    kept = led_file_path(class_dir, device, file);
    return kept.c_str();
  };
  // An LED without a trigger file gets no trigger write.
  const auto trigger = [&](std::size_t device) {
    return indicator.has_trigger.at(device) ? path(indicator.devices.at(device), "trigger")
                                            : nullptr;
  };
  if (indicator.kind == LedKind::kMulticolor) {
    const std::string& device = indicator.devices.front();
    MulticolorTable& led = leds->multicolor;
    led.multi_intensity_file = path(device, "multi_intensity");
    led.led_file = path(device, "brightness");
    led.trigger_file = trigger(0);
    led.delay_on_file = path(device, "delay_on");
    led.delay_off_file = path(device, "delay_off");
    if constexpr (MulticolorTable::kBreathes) {
      led.pattern_file = path(device, "pattern");
    }
    led.max_brightness_file = path(device, "max_brightness");
    for (std::size_t i = 0; i < indicator.multi_index.size(); ++i) {
      led.intensity_shifts.at(i) = shift_of(indicator.multi_index.at(i));
    }
    return leds;
  }
  if (indicator.kind == LedKind::kSingle) {
    fill_channels(leds->single, indicator.devices, path, trigger);
  } else {
    fill_channels(leds->separate, indicator.devices, path, trigger);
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

int32_t set_brightness_and_delay(uint32_t color, const Flash& flash) {
  DiscoveredLeds* leds = discovered_leds();
  if (leds == nullptr) {
    return kStatusFailure;
  }
  switch (leds->kind) {
    case LedKind::kSeparate:
      return show_on_leds(leds->separate, color, flash);
    case LedKind::kMulticolor:
      return show_on_leds(leds->multicolor, color, flash);
    case LedKind::kSingle:
      return show_on_leds(leds->single, color, flash);
  }
  return kStatusFailure;
}

int32_t turn_off_leds() {
  const DiscoveredLeds* leds = discovered_leds();
  if (leds == nullptr) {
    return kStatusFailure;
  }
  switch (leds->kind) {
    case LedKind::kSeparate:
      return darken_leds(leds->separate);
    case LedKind::kMulticolor:
      return darken_leds(leds->multicolor);
    case LedKind::kSingle:
      return darken_leds(leds->single);
  }
  return kStatusFailure;
}

}  // namespace qorlight::led
