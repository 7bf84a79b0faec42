// SPDX-License-Identifier: MIT
#include "scenarios.h"

#include <algorithm>

#include "led_tree/led_modes.h"
#include "led_tree/led_tree.h"
#include "light/led/flash.h"
#include "qorlight/qorlight.h"
#include "write_plan.h"

namespace qorlight::bench {
namespace {

constexpr QorLightColor kColor{{0x12, 0x34, 0x56, 0}};
constexpr QorLightFlashEffect kSteady{0, 0, 0};
constexpr QorLightFlashEffect kBlinking{1, 500, 250};
// Flash mode 2: a breath where the mode breathes, else the blink of mode 1.
constexpr QorLightFlashEffect kBreathing{2, 3000, 2000};
constexpr int32_t kBattery = 1;
constexpr int32_t kAttention = 3;

int32_t turn_on_steady() { return turn_on(kBattery, QorLightEffect{kColor, kSteady}); }

int32_t turn_on_blinking() { return turn_on(kBattery, QorLightEffect{kColor, kBlinking}); }

int32_t turn_on_breathing() { return turn_on(kBattery, QorLightEffect{kColor, kBreathing}); }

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

}  // namespace

const std::vector<Scenario>& scenarios() {
  static const std::vector<Scenario> all = [] {
    // The plans are made in a tree of the mode of their own, where a writer that discovers its
    // LEDs finds the mode's, whatever the program's working directory holds.
    const testing::LedTree tree(kMode, testing::tmpfs_directory());
    return std::vector<Scenario>{
        {"turn_on_steady", turn_on_steady, kStatusSuccess,
         planned_color_writes(kColor, led::flash_of(kSteady, kMode.flags))},
        {"turn_on_blinking", turn_on_blinking, kStatusSuccess,
         planned_color_writes(kColor, led::flash_of(kBlinking, kMode.flags))},
        {"turn_on_breathing", turn_on_breathing, kStatusSuccess,
         planned_color_writes(kColor, led::flash_of(kBreathing, kMode.flags))},
        {"turn_on_multi", turn_on_multi_one_color, kStatusSuccess,
         planned_color_writes(kColor, led::flash_of(kSteady, kMode.flags))},
        {"turn_off", turn_off_battery, kStatusSuccess, planned_off_writes()},
        {"get_info", get_info_reserved, kStatusSuccess, {}},
        {"turn_on_refused", turn_on_refused, kStatusLightNotSupported, {}},
    };
  }();
  return all;
}

const testing::LedMode& led_mode() { return kMode; }

const Scenario* find_scenario(const std::string& name) {
  const std::vector<Scenario>& all = scenarios();
  const auto found = std::find_if(
      all.begin(), all.end(), [&name](const Scenario& scenario) { return scenario.name == name; });
  return found == all.end() ? nullptr : &*found;
}

}  // namespace qorlight::bench
