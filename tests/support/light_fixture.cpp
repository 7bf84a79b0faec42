// SPDX-License-Identifier: MIT
#include "support/light_fixture.h"

#include "qorlight/status.h"

namespace qorlight::testing {

// Each cast keeps the low eight bits of the shifted value: 0x112233 gives red 0x11 (17), green
// 0x1122 cut to 0x22 (34) and blue 0x33 (51). Bits above the lowest 24 are dropped.
QorLightEffect effect_of(uint32_t rgb, int32_t flash_mode, int32_t on_time, int32_t off_time) {
  QorLightEffect effect{};
  effect.light_color.color_value.red = static_cast<uint8_t>(rgb >> 16);
  effect.light_color.color_value.green = static_cast<uint8_t>(rgb >> 8);
  effect.light_color.color_value.blue = static_cast<uint8_t>(rgb);
  effect.flash_effect = {flash_mode, on_time, off_time};
  return effect;
}

std::vector<QorLightColor> colors_of(uint32_t rgb) { return {effect_of(rgb).light_color}; }

void LightTest::SetUp() {
  // The battery light's state outlives a test when several run in one process.
  ASSERT_EQ(turn_off(1), 0);
  // Comes after the turn-off, which itself writes brightness files and may log; the test then
  // starts with neither trace.
  tree.reset();
  log.clear();
}

std::vector<std::string> LightTest::brightness() const {
  return {tree.read("red/brightness"), tree.read("green/brightness"), tree.read("blue/brightness")};
}

::testing::AssertionResult LightTest::notification_held_back() {
  return turn_on_notification(true);
}

::testing::AssertionResult LightTest::notification_shown() { return turn_on_notification(false); }

::testing::AssertionResult LightTest::turn_on_notification(bool held_back) {
  // Both outcomes return success, so the status cannot tell them apart; the log and the files do.
  // Starting from untouched files exposes even a write of "0" when the light should be held back.
  // When it is shown, blue 0x0000FF must leave "0", "0", "255" and no record at all.
  tree.reset();
  log.clear();
  const int32_t status = turn_on(2, effect_of(0x0000FF));
  const std::vector<Record> records = log.records();
  const bool as_expected =
      status == kStatusSuccess &&
      (held_back ? records == std::vector<Record>{kHeldBack} &&
                       tree.contents() == LedTree::uniform_contents(kUntouched)
                 : records.empty() && brightness() == std::vector<std::string>{"0", "0", "255"});
  if (as_expected) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure()
         << "a blue notification turn-on returned " << status << ", logged "
         << ::testing::PrintToString(records) << " and left the brightness files at "
         << ::testing::PrintToString(brightness());
}

}  // namespace qorlight::testing
