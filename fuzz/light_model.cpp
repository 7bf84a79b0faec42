#include "light_model.h"

#include <array>

namespace qorlight::fuzz {
namespace {

using testing::kError;
using testing::kInfo;

bool drivable(int32_t light_id) { return light_id == 1 || light_id == 2; }

constexpr std::array<const char*, 3> kLedNames = {"G_RED_LED", "G_GREEN_LED", "G_BLUE_LED"};
constexpr std::array<const char*, 3> kFileMessages = {
    "write led_file error", "write delay_on_file error", "write delay_off_file error"};

}  // namespace

void LightModel::reset() {
  battery_ = LightState{};
  set_switches(true, false);
}

void LightModel::set_switches(bool privacy_switch, bool debug) {
  privacy_switch_ = privacy_switch;
  debug_ = debug;
}

std::string LightModel::shown(const std::string& value) const {
  return privacy_switch_ && !debug_ ? "<private>" : value;
}

Outcome LightModel::refuse(int32_t status, const char* reason, const char* operation) const {
  return {status,
          {{kError, reason},
           {kError, std::string(operation) + ": parameter is false, ret is %" +
                        shown(std::to_string(status))}}};
}

// Red, green, blue in turn: brightness, then both delays only when both times are positive; the
// first failed file ends the color with its record and the LED's.
int32_t LightModel::show_color(uint32_t color, int32_t on_time, int32_t off_time,
                               Outcome& outcome) {
  for (std::size_t channel = 0; channel < 3; ++channel) {
    const uint32_t level = (color >> (16 - 8 * channel)) & 0xFF;
    const bool blink = on_time >= 1 && off_time >= 1;
    const std::array<int32_t, 3> values = {static_cast<int32_t>(level), on_time, off_time};
    for (std::size_t kind = 0; kind < (blink ? 3 : 1); ++kind) {
      const FileIndex file = 3 * channel + kind;
      if (!files_.writable(file)) {
        outcome.records.push_back({kError, kFileMessages[kind]});
        outcome.records.push_back(
            {kError, std::string("operate ") + kLedNames[channel] + " error"});
        return -1;
      }
      files_.write(file, std::to_string(values[kind]));
    }
  }
  return 0;
}

Outcome LightModel::turn_on(int32_t light_id, const QorLightEffect& effect) {
  const QorLightFlashEffect& flash = effect.flash_effect;
  if (!drivable(light_id)) {
    return refuse(-2, "on_light_validity_judgment: id not supported", "turn_on_light");
  }
  if (flash.flash_mode < 0 || flash.flash_mode > 2) {
    return refuse(-3, "flashMode not supported", "turn_on_light");
  }
  const bool blinking = flash.flash_mode != 0;
  if (blinking && (flash.on_time < 1 || flash.off_time < 1)) {
    return refuse(-3, "flash_effect parameter error", "turn_on_light");
  }
  const ColorValue& rgb = effect.light_color.color_value;
  const uint32_t color = rgb.red * 65536U + rgb.green * 256U + rgb.blue;
  Outcome outcome;
  if (light_id == 2 && battery_.color != 0) {
    outcome.records.push_back({kInfo, "set_light_notification not set for battery_light is on"});
    return outcome;
  }
  if (light_id == 1) {
    battery_ = LightState{color, flash.flash_mode, flash.on_time, flash.off_time};
  }
  outcome.status =
      show_color(color, blinking ? flash.on_time : 0, blinking ? flash.off_time : 0, outcome);
  return outcome;
}

Outcome LightModel::turn_on_multi(int32_t light_id, const std::vector<QorLightColor>& colors) {
  if (!drivable(light_id)) {
    return refuse(-2, "on_mult_light_validity_judgment: id not supported", "turn_on_multi_lights");
  }
  // Every light accepts one color at a time; the count is never cut to 32 bits.
  if (colors.size() != 1) {
    return refuse(-3, "num of multiLights out of range", "turn_on_multi_lights");
  }
  Outcome outcome = turn_on(light_id, QorLightEffect{colors.front(), QorLightFlashEffect{}});
  if (outcome.status != 0) {
    outcome.records.push_back({kError, "turn_on_multi_lights: turn_on_light failed"});
  }
  return outcome;
}

// All three brightness files get 0 whatever each write gives; each failure is named and fails
// the call.
Outcome LightModel::turn_off(int32_t light_id) {
  if (!drivable(light_id)) {
    return {-2, {{kError, "light id is error, id is %" + shown(std::to_string(light_id))}}};
  }
  Outcome outcome;
  for (FileIndex file = 0; file < kFileCount; file += 3) {
    if (!files_.writable(file)) {
      outcome.records.push_back({kError, "write led_file error"});
      outcome.status = -1;
    }
    files_.write(file, "0");
  }
  if (light_id == 1) {
    battery_ = LightState{};
  }
  return outcome;
}

Outcome LightModel::get_info() const {
  return {0,
          {{kError, "not support light name: " + shown("attention")},
           {kError, "not support light name: " + shown("buttons")}}};
}

}  // namespace qorlight::fuzz
