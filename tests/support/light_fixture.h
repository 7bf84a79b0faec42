// SPDX-License-Identifier: MIT
// The fixture of the tests that drive the library: a fresh LED tree in the working directory, the
// battery light off, and the log captured from the first call of the test on.
#ifndef QORLIGHT_TESTS_SUPPORT_LIGHT_FIXTURE_H
#define QORLIGHT_TESTS_SUPPORT_LIGHT_FIXTURE_H

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "led_tree/led_tree.h"
#include "qorlight/qorlight.h"
#include "support/log_capture.h"
#include "support/write_recorder.h"

namespace qorlight::testing {

/// A steady (mode 0) or blinking effect of the color 0xRRGGBB.
QorLightEffect effect_of(uint32_t rgb, int32_t flash_mode = 0, int32_t on_time = 0,
                         int32_t off_time = 0);

/// A one-element color list of 0xRRGGBB.
std::vector<QorLightColor> colors_of(uint32_t rgb);

/// The one record of a notification turn-on that the battery light holds back.
inline const Record kHeldBack{kInfo, "set_light_notification not set for battery_light is on"};

class LightTest : public ::testing::Test {
 protected:
  void SetUp() override;

  /// The three brightness files' contents, e.g. {"0", "255", "0"}.
  std::vector<std::string> brightness() const;

  /// Whether the battery light holds the notification light back, as its user sees it: on a
  /// fresh tree and log, a steady blue notification turn-on returns 0, logs `kHeldBack` and
  /// touches no LED file. Resets the tree and the log.
  ::testing::AssertionResult notification_held_back();

  /// Whether the notification light is shown: on a fresh tree and log, a steady blue notification
  /// turn-on returns 0, logs nothing and lights the blue LED alone. Resets the tree and the log.
  ::testing::AssertionResult notification_shown();

  LedTree tree;
  LogCapture log;

 private:
  ::testing::AssertionResult turn_on_notification(bool held_back);
};

}  // namespace qorlight::testing

#endif  // QORLIGHT_TESTS_SUPPORT_LIGHT_FIXTURE_H
