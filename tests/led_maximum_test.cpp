// SPDX-License-Identifier: MIT
// What every mode writes and logs with LEDs of different maxima, and how it reads and keeps each
// LED's max_brightness. Built against the objects of each mode, like led_modes_test: a mode whose
// build fixes the maximum (the default one, 255) shows its own levels whatever the LEDs' files
// say.
#include "light/led/led_maximum.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "led_tree/led_modes.h"
#include "led_tree/led_tree.h"
#include "qorlight/qorlight.h"
#include "support/light_fixture.h"
#include "support/log_capture.h"
#include "support/write_recorder.h"

namespace qorlight::testing {
namespace {

using led::level_of;

constexpr const LedMode& kMode = led_mode_named(QORLIGHT_LED_MODE_NAME);
constexpr bool kReadsMaximum = kMode.max_brightness == 0;
constexpr bool kMulticolorMode = kMode.kind == led::LedKind::kMulticolor;
// A multicolor or single LED: one device, with one maximum.
constexpr bool kOneLed = kMode.kind != led::LedKind::kSeparate;
constexpr std::size_t kLeds = kOneLed ? 1 : 3;

// The LEDs of the mode with their maxima.
class LedMaximaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // As in led_modes_test: a build that discovers its LEDs finds them here, in the tree as made.
    ASSERT_EQ(turn_off(1), 0);
    if (kOneLed) {
      tree.set_max_brightness(kMode.leds[0], "248\n");
    } else {
      for (std::size_t led = 0; led < 3; ++led) {
        tree.set_max_brightness(kMode.leds[led], kSeparateMaxima[led]);
      }
    }
    writes.take();
  }

  std::string file(std::size_t channel, const char* attribute) const {
    return std::string(kMode.leds[channel]) + "/" + attribute;
  }

  /// The brightness files of separate LEDs, the multicolor LED's intensities then brightness, or
  /// the single LED's brightness.
  std::vector<std::string> shown() const {
    if (kMulticolorMode) {
      return {tree.read(file(0, "multi_intensity")), tree.read(file(0, "brightness"))};
    }
    if (kOneLed) {
      return {tree.read(file(0, "brightness"))};
    }
    return {tree.read(file(0, "brightness")), tree.read(file(1, "brightness")),
            tree.read(file(2, "brightness"))};
  }

  /// What 0x80FF40 shows: on separate LEDs, each byte's level on its LED (of maxima 1, 192 and 511
  /// where the library reads them); on a multicolor LED (of maximum 248 where read), the levels in
  /// multi_index order and the maximum as brightness; on a single LED (of maximum 248 where read),
  /// the level of the brightest byte.
  static std::vector<std::string> shown_for_0x80ff40() {
    const std::array<uint32_t, 3> bytes = {0x80, 0xFF, 0x40};
    const auto max_of = [](std::size_t channel) {
      if (!kReadsMaximum) {
        return kMode.max_brightness;
      }
      return kOneLed ? 248 : std::stoi(kSeparateMaxima[channel]);
    };
    if (kOneLed && !kMulticolorMode) {
      return {std::to_string(level_of(0xFF, max_of(0)))};
    }
    if (!kMulticolorMode) {
      std::vector<std::string> levels;
      for (std::size_t channel = 0; channel < 3; ++channel) {
        levels.push_back(std::to_string(level_of(bytes[channel], max_of(channel))));
      }
      return levels;
    }
    std::string intensities;
    for (const char* color : kMode.multi_index) {
      intensities += (intensities.empty() ? "" : " ") +
                     std::to_string(level_of(bytes[channel_of_color(color)], max_of(0)));
    }
    return {intensities, std::to_string(max_of(0))};
  }

  static constexpr std::array<const char*, 3> kSeparateMaxima = {"1\n", "192\n", "511\n"};
  LedTree tree{kMode};
  LogCapture log;
  WriteRecorder writes{tree};
};

TEST_F(LedMaximaTest, EachLedShowsTheLevelOfItsByteOnItsOwnRange) {
  ASSERT_EQ(turn_on(1, effect_of(0x80FF40)), 0);
  EXPECT_EQ(shown(), shown_for_0x80ff40());
  if (kReadsMaximum && !kOneLed) {  // the levels in figures, as well as by the formula
    const std::vector<std::string> levels = {"1", "192", "128"};
    EXPECT_EQ(shown(), levels);
  }
  EXPECT_TRUE(log.records().empty());
}

TEST_F(LedMaximaTest, AMaximumIsReadOnceAndKeptForTheProcess) {
  ASSERT_EQ(turn_on(1, effect_of(0x80FF40)), 0);
  for (std::size_t led = 0; led < kLeds; ++led) {
    tree.set_max_brightness(kMode.leds[led], "7\n");
  }
  ASSERT_EQ(turn_on(1, effect_of(0x000000)), 0);
  ASSERT_EQ(turn_on(1, effect_of(0x80FF40, 1, 100, 100)), 0);
  EXPECT_EQ(shown(), shown_for_0x80ff40());
}

TEST_F(LedMaximaTest, ADarkChannelAndATurnOffNeedNoMaximum) {
  for (std::size_t led = 0; led < kLeds; ++led) {
    std::filesystem::remove(LedTree::path_of(file(led, "max_brightness")));
  }
  EXPECT_EQ(turn_off(1), 0);
  EXPECT_EQ(turn_on(1, effect_of(0x000000)), 0);
  EXPECT_TRUE(log.records().empty());
}

// A maximum that cannot be read fails its LED as a failed write does: nothing is written to that
// LED or after it, the writes before stay, and nothing is kept, so the next call reads again. A
// build that fixes the maximum reads nothing.
TEST_F(LedMaximaTest, AnUnreadableMaximumFailsItsLedAndIsReadAgainNextTime) {
  const std::size_t failing = kOneLed ? 0 : 1;  // green of three LEDs
  tree.set_max_brightness(kMode.leds[failing], "none\n");
  writes.take();
  if (!kReadsMaximum) {
    EXPECT_EQ(turn_on(1, effect_of(0x80FF40)), 0);
    EXPECT_EQ(shown(), shown_for_0x80ff40());
    EXPECT_TRUE(log.records().empty());
    return;
  }
  EXPECT_EQ(turn_on(1, effect_of(0x80FF40)), -1);
  const char* const operate = kMulticolorMode ? "operate G_RGB_LED error"
                              : kOneLed       ? "operate G_MONO_LED error"
                                              : "operate G_GREEN_LED error";
  EXPECT_EQ(log.records(),
            (std::vector<Record>{{kError, "read max_brightness_file error"}, {kError, operate}}));
  for (const std::string& written : writes.take()) {
    EXPECT_EQ(written.rfind(kMode.leds[0], 0), 0u) << written << " written after the failure";
    EXPECT_FALSE(kOneLed) << written << " written after the failure";
  }
  tree.set_max_brightness(kMode.leds[failing], kOneLed ? "248\n" : "192\n");
  log.clear();
  EXPECT_EQ(turn_on(1, effect_of(0x80FF40)), 0);
  EXPECT_EQ(shown(), shown_for_0x80ff40());
  EXPECT_TRUE(log.records().empty());
}

}  // namespace
}  // namespace qorlight::testing
