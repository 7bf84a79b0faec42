#include "scenarios.h"

#include <algorithm>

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

LedWrite write_of(const char* led, const char* file, int32_t value) {
  return {std::string("sys/class/leds/") + led + "/" + file, value, std::to_string(value)};
}

// Brightness of red, green and blue, each followed by its delays when `blinking`.
std::vector<LedWrite> color_writes(const QorLightColor& color,
                                   const QorLightFlashEffect* blinking) {
  const ColorValue& value = color.color_value;
  const std::pair<const char*, uint8_t> channels[] = {
      {"red", value.red}, {"green", value.green}, {"blue", value.blue}};
  std::vector<LedWrite> writes;
  for (const auto& [led, brightness] : channels) {
    writes.push_back(write_of(led, "brightness", brightness));
    if (blinking != nullptr) {
      writes.push_back(write_of(led, "delay_on", blinking->on_time));
      writes.push_back(write_of(led, "delay_off", blinking->off_time));
    }
  }
  return writes;
}

}  // namespace

const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> all = {
      {"turn_on_steady", turn_on_steady, kStatusSuccess, color_writes(kColor, nullptr)},
      {"turn_on_blinking", turn_on_blinking, kStatusSuccess, color_writes(kColor, &kBlinking)},
      {"turn_on_multi", turn_on_multi_one_color, kStatusSuccess, color_writes(kColor, nullptr)},
      {"turn_off", turn_off_battery, kStatusSuccess, color_writes(QorLightColor{}, nullptr)},
      {"get_info", get_info_reserved, kStatusSuccess, {}},
      {"turn_on_refused", turn_on_refused, kStatusLightNotSupported, {}},
  };
  return all;
}

const Scenario* find_scenario(const std::string& name) {
  const std::vector<Scenario>& all = scenarios();
  const auto found = std::find_if(
      all.begin(), all.end(), [&name](const Scenario& scenario) { return scenario.name == name; });
  return found == all.end() ? nullptr : &*found;
}

}  // namespace qorlight::bench
