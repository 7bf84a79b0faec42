// The LED modes that the tests and the benchmark check, one per white-box object variant of the
// library (src/CMakeLists.txt), in the order a program selects them by number. The mode this
// build is configured for is `kConfiguredLedMode` (support/configured_led_mode.h).
#ifndef QORLIGHT_TESTS_SUPPORT_LED_MODES_H
#define QORLIGHT_TESTS_SUPPORT_LED_MODES_H

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace qorlight::testing {

/// The ways of writing the LEDs; the modes' expectations are tabled in this order.
enum LedColumn : std::size_t { kSeparate, kTriggers, kMulticolor, kLedColumns };

struct LedMode {
  const char* name;
  LedColumn column;
  /// The red, green and blue LED class devices; for a multicolor LED, its one device three times.
  std::array<const char*, 3> leds;
  /// A multicolor LED's multi_index: the colors in the order of its intensities.
  std::array<const char*, 3> multi_index;
};

inline constexpr std::array<const char*, 3> kColorOrder = {"red", "green", "blue"};

/// The channel of a color of `kColorOrder` or of a multi_index: 0 red, 1 green, 2 blue.
constexpr std::size_t channel_of_color(std::string_view color) {
  return color == "red" ? 0 : color == "green" ? 1 : 2;
}

inline constexpr std::array<LedMode, 4> kLedModes = {{
    {"default", kSeparate, {"red", "green", "blue"}, kColorOrder},
    {"triggers", kTriggers, {"red", "green", "blue"}, kColorOrder},
    {"named", kSeparate, {"red:status", "green:status", "blue:status"}, kColorOrder},
    {"multicolor",
     kMulticolor,
     {"rgb:status", "rgb:status", "rgb:status"},
     {"green", "blue", "red"}},
}};

/// Every file the mode's LED class devices offer, the kernel's trigger file included, as
/// `LedTree` takes them ("red/brightness", "rgb:status/multi_intensity").
inline std::vector<std::string> led_mode_files(const LedMode& mode) {
  std::vector<std::string> files;
  if (mode.column == kMulticolor) {
    for (const char* file : {"multi_intensity", "brightness", "trigger", "delay_on", "delay_off"}) {
      files.push_back(std::string(mode.leds[0]) + "/" + file);
    }
    return files;
  }
  for (const char* led : mode.leds) {
    for (const char* file : {"brightness", "delay_on", "delay_off", "trigger"}) {
      files.push_back(std::string(led) + "/" + file);
    }
  }
  return files;
}

}  // namespace qorlight::testing

#endif  // QORLIGHT_TESTS_SUPPORT_LED_MODES_H
