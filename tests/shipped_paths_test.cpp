// SPDX-License-Identifier: MIT
// The shipped library against the real LED class paths of the configured LED mode: /sys/class is
// replaced by a tmpfs in a mount namespace of this process alone, so the test needs root (or
// CAP_SYS_ADMIN) and is skipped without it. It includes only the public header (and the tests'
// header-only description of the configured mode) and links only libqorlight.so.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "led_tree/configured_led_mode.h"
#include "qorlight/qorlight.h"

namespace {

namespace fs = std::filesystem;

using qorlight::testing::kConfiguredLedMode;

const fs::path kLeds = "/sys/class/leds";
constexpr bool kMulticolorLed = kConfiguredLedMode.kind == qorlight::led::LedKind::kMulticolor;
// One LED of one color shows every request at the level of its brightest byte.
constexpr bool kSingleLed = kConfiguredLedMode.kind == qorlight::led::LedKind::kSingle;
// The LEDs' maximum: the build's, or that of the files below where the build reads it.
constexpr int64_t kMaxBrightness =
    kConfiguredLedMode.max_brightness == 0 ? 255 : kConfiguredLedMode.max_brightness;

// What the color byte `byte` shows on LEDs of that maximum, in decimal.
std::string level(int64_t byte) {
  return std::to_string(byte == 0 ? 0 : std::max<int64_t>(1, (byte * kMaxBrightness + 127) / 255));
}

std::string read(const std::string& name) {
  std::ifstream in(kLeds / name);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

class ShippedPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        mount("qorlight-test", "/sys/class", "tmpfs", 0, nullptr) != 0) {
      GTEST_SKIP() << "needs a private mount namespace (run as root)";
    }
    for (const std::string& file : qorlight::testing::led_mode_files(kConfiguredLedMode)) {
      fs::create_directories((kLeds / file).parent_path());
      std::ofstream(kLeds / file) << "untouched";
      std::ofstream((kLeds / file).parent_path() / "max_brightness") << "255\n";
    }
  }
};

// The content of `color`'s brightness file ("red", "green", "blue"): a separate LED's own (a
// single-color LED's for every color), or the multicolor LED's intensity of that color.
std::string shown(const char* color) {
  if (!kMulticolorLed) {
    return read(std::string(kConfiguredLedMode.leds[qorlight::testing::channel_of_color(color)]) +
                "/brightness");
  }
  std::istringstream intensities(
      read(std::string(kConfiguredLedMode.leds[0]) + "/multi_intensity"));
  std::string intensity;
  for (const char* indexed : kConfiguredLedMode.multi_index) {
    intensities >> intensity;
    if (std::string(indexed) == color) {
      return intensity;
    }
  }
  return "<none>";
}

std::string led_file(std::size_t channel, const char* file) {
  return std::string(kConfiguredLedMode.leds[channel]) + "/" + file;
}

TEST_F(ShippedPathsTest, DrivesTheRealLedClassFiles) {
  std::vector<qorlight::QorLightInfo> lights;
  EXPECT_EQ(qorlight::get_info(lights), 0);
  EXPECT_EQ(lights.size(), 2U);

  qorlight::QorLightEffect effect{};
  effect.light_color.color_value = {0xFF, 0x80, 0x01, 0};
  effect.flash_effect = {1, 400, 600};
  EXPECT_EQ(qorlight::turn_on(1, effect), 0);
  EXPECT_EQ(shown("red"), level(255));
  EXPECT_EQ(shown("green"), level(kSingleLed ? 255 : 128));
  EXPECT_EQ(shown("blue"), level(kSingleLed ? 255 : 1));
  EXPECT_EQ(read(led_file(2, "delay_on")), "400");
  EXPECT_EQ(read(led_file(2, "delay_off")), "600");

  EXPECT_EQ(qorlight::turn_on_multi(2, {{{0, 0, 0xFF, 0}}}), 0) << "held back by the battery";
  EXPECT_EQ(shown("blue"), level(kSingleLed ? 255 : 1));

  EXPECT_EQ(qorlight::turn_off(1), 0);
  EXPECT_EQ(read(led_file(0, "brightness")), "0");
  EXPECT_EQ(qorlight::turn_on_multi(2, {{{0, 0, 0xFF, 0}}}), 0);
  EXPECT_EQ(shown("blue"), level(255));
  EXPECT_EQ(qorlight::turn_on(3, effect), -2);

  fs::remove_all(kLeds / kConfiguredLedMode.leds[0]);
  EXPECT_EQ(qorlight::turn_off(2), -1);
  if (kConfiguredLedMode.kind == qorlight::led::LedKind::kSeparate) {
    EXPECT_EQ(read(led_file(2, "brightness")), "0");
  }
}

}  // namespace
