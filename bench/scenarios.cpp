#include "scenarios.h"

#include <algorithm>
#include <cstddef>
#include <utility>

#include "led_tree/led_modes.h"
#include "qorlight/qorlight.h"

namespace qorlight::bench {
namespace {

constexpr QorLightColor kColor{{0x12, 0x34, 0x56, 0}};
constexpr QorLightFlashEffect kSteady{0, 0, 0};
constexpr QorLightFlashEffect kBlinking{1, 500, 250};
constexpr int32_t kBattery = 1;
constexpr int32_t kAttention = 3;

int32_t turn_on_steady() { return turn_on(kBattery, QorLightEffect{kColor, kSteady}); }

int32_t turn_on_blinking() { return turn_on(kBattery, QorLightEffect{kColor, kBlinking}); }

// The one-color list is built here, as every caller has to.
int32_t turn_on_multi_one_color() { return turn_on_multi(kBattery, {kColor}); }

int32_t turn_off_battery() { return turn_off(kBattery); }

int32_t get_info_reserved() {
  static std::vector<QorLightInfo> lights = [] {
    std::vector<QorLightInfo> reserved;
    reserved.reserve(8);
    return reserved;
  }();
  lights.clear();
  return get_info(lights);
}

int32_t turn_on_refused() { return turn_on(kAttention, QorLightEffect{kColor, kSteady}); }

// The mode of the library this program is linked with, named by its build.
constexpr const testing::LedMode& kMode = testing::led_mode_named(QORLIGHT_LED_MODE_NAME);

LedWrite write_of(const char* led, const char* file, std::string text) {
  return {std::string("sys/class/leds/") + led + "/" + file, std::move(text)};
}

LedWrite write_of(const char* led, const char* file, int32_t value) {
  return write_of(led, file, std::to_string(value));
}

// What showing `color` writes, blinking with the times of `blinking` unless it is null.
std::vector<LedWrite> color_writes(const QorLightColor& color,
                                   const QorLightFlashEffect* blinking) {
  const ColorValue& value = color.color_value;
  std::vector<LedWrite> writes;
  if (kMode.column == testing::kMulticolor) {
    const char* led = kMode.leds[0];
    if (value.red == 0 && value.green == 0 && value.blue == 0) {
      return {write_of(led, "brightness", 0)};
    }
    writes.push_back(write_of(led, "trigger", "none"));
    std::string intensities;
    const uint8_t bytes[] = {value.red, value.green, value.blue};
    for (const char* color : kMode.multi_index) {
      intensities += (intensities.empty() ? "" : " ") +
                     std::to_string(bytes[testing::channel_of_color(color)]);
    }
    writes.push_back(write_of(led, "multi_intensity", intensities));
    writes.push_back(write_of(led, "brightness", 255));
    if (blinking != nullptr) {
      writes.push_back(write_of(led, "trigger", "timer"));
      writes.push_back(write_of(led, "delay_on", blinking->on_time));
      writes.push_back(write_of(led, "delay_off", blinking->off_time));
    }
    return writes;
  }
  const uint8_t channels[] = {value.red, value.green, value.blue};
  for (std::size_t channel = 0; channel < 3; ++channel) {
    const char* led = kMode.leds[channel];
    const uint8_t brightness = channels[channel];
    // The trigger-aware mode writes a dark channel's brightness alone.
    const bool selects_trigger = kMode.column == testing::kTriggers && brightness >= 1;
    const bool writes_delays =
        blinking != nullptr && (selects_trigger || kMode.column == testing::kSeparate);
    if (selects_trigger) {
      writes.push_back(write_of(led, "trigger", "none"));
    }
    writes.push_back(write_of(led, "brightness", brightness));
    if (writes_delays) {
      if (selects_trigger) {
        writes.push_back(write_of(led, "trigger", "timer"));
      }
      writes.push_back(write_of(led, "delay_on", blinking->on_time));
      writes.push_back(write_of(led, "delay_off", blinking->off_time));
    }
  }
  return writes;
}

// Turn-off writes 0 to every brightness file alone, in every mode.
std::vector<LedWrite> off_writes() {
  if (kMode.column == testing::kMulticolor) {
    return {write_of(kMode.leds[0], "brightness", 0)};
  }
  std::vector<LedWrite> writes;
  for (const char* led : kMode.leds) {
    writes.push_back(write_of(led, "brightness", 0));
  }
  return writes;
}

}  // namespace

const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> all = {
      {"turn_on_steady", turn_on_steady, kStatusSuccess, color_writes(kColor, nullptr)},
      {"turn_on_blinking", turn_on_blinking, kStatusSuccess, color_writes(kColor, &kBlinking)},
      {"turn_on_multi", turn_on_multi_one_color, kStatusSuccess, color_writes(kColor, nullptr)},
      {"turn_off", turn_off_battery, kStatusSuccess, off_writes()},
      {"get_info", get_info_reserved, kStatusSuccess, {}},
      {"turn_on_refused", turn_on_refused, kStatusLightNotSupported, {}},
  };
  return all;
}

const char* led_mode_name() { return kMode.name; }

std::vector<std::string> led_tree_files() { return testing::led_mode_files(kMode); }

const Scenario* find_scenario(const std::string& name) {
  const std::vector<Scenario>& all = scenarios();
  const auto found = std::find_if(
      all.begin(), all.end(), [&name](const Scenario& scenario) { return scenario.name == name; });
  return found == all.end() ? nullptr : &*found;
}

}  // namespace qorlight::bench
