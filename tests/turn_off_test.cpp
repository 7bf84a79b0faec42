// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "light/light_obj/light_state.h"
#include "support/light_fixture.h"

namespace qorlight::testing {
namespace {

using TurnOffTest = LightTest;

using Files = std::vector<std::string>;
// The order matters: the recorded writes are compared with this list element by element.
const Files kBrightnessFiles{"red/brightness", "green/brightness", "blue/brightness"};

// One refused id with the two log settings and the exact text expected, in which the id is either
// hidden or printed.
struct RefusalCase {
  int32_t light_id;
  bool privacy_switch;
  bool debug;
  const char* record;
};

class TurnOffRefusalTest : public LightTest, public ::testing::WithParamInterface<RefusalCase> {};

// The battery light is lit first so that there is a state to lose. Resetting the tree and clearing
// the log then drop the traces of that setup, so what is compared afterwards comes from the
// refused call, and the notification still being held back shows that the battery light is
// remembered.
TEST_P(TurnOffRefusalTest, LogsOneRecordWithThePrivateIdAndTouchesNothing) {
  ASSERT_EQ(turn_on(1, effect_of(0x00FF00)), 0);
  tree.reset();
  log.clear();
  log.set_privacy_switch(GetParam().privacy_switch);
  log.set_debug(GetParam().debug);
  EXPECT_EQ(turn_off(GetParam().light_id), -2);
  EXPECT_EQ(log.records(), (std::vector<Record>{{kError, GetParam().record}}));
  EXPECT_EQ(tree.contents(), LedTree::uniform_contents(kUntouched));
  EXPECT_TRUE(notification_held_back()) << "after the refusal";
}

// The id is hidden with the privacy switch on and debug off; the other three combinations print
// it, as in "%4" for id 4, where the percent sign stays in front of the value.
INSTANTIATE_TEST_SUITE_P(
    Ids, TurnOffRefusalTest,
    ::testing::Values(RefusalCase{0, true, false, "light id is error, id is %<private>"},
                      RefusalCase{3, true, false, "light id is error, id is %<private>"},
                      RefusalCase{4, false, false, "light id is error, id is %4"},
                      RefusalCase{5, true, true, "light id is error, id is %5"},
                      RefusalCase{-1, false, true, "light id is error, id is %-1"},
                      RefusalCase{INT32_MIN, false, false,
                                  "light id is error, id is %-2147483648"}));

TEST_F(TurnOffTest, TurnOffWritesThreeZerosEveryTimeAndNoDelay) {
  ASSERT_EQ(turn_on(1, effect_of(0x102030, 1, 500, 500)), 0);
  // Made after the turn-on, so that its writes are not counted. Two turn-offs then give six
  // entries, the second three written although the LEDs are already at 0.
  WriteRecorder writes(tree);
  EXPECT_EQ(turn_off(1), 0);
  EXPECT_EQ(turn_off(1), 0);
  Files twice = kBrightnessFiles;
  twice.insert(twice.end(), kBrightnessFiles.begin(), kBrightnessFiles.end());
  EXPECT_EQ(writes.take(), twice);
  EXPECT_EQ(brightness(), (Files{"0", "0", "0"}));
  // Still the 500 from the turn-on: a turn-off leaves the delay files as they are.
  EXPECT_EQ(tree.read("green/delay_on"), "500");
  EXPECT_TRUE(log.records().empty());
}

// Light 2 goes off and the LEDs go dark, yet the state stored for light 1 must survive, with mode
// 2 and times 5 and 6 as passed to turn_on.
TEST_F(TurnOffTest, TurningOffTheNotificationKeepsTheBatteryState) {
  ASSERT_EQ(turn_on(1, effect_of(0x00FF00, 2, 5, 6)), 0);
  EXPECT_EQ(turn_off(2), 0);
  EXPECT_EQ(brightness(), (Files{"0", "0", "0"}));
  EXPECT_TRUE(notification_held_back());
  // No call shows the mode and times: the record is the one place to see them kept.
  const LightState& state = detail::battery_light_state;
  EXPECT_EQ(state.flash_mode, 2);
  EXPECT_EQ(state.on_time, 5);
  EXPECT_EQ(state.off_time, 6);
}

// A turn-off that leaves an LED lit fails: every file is still tried, each failure is named.
TEST_F(TurnOffTest, FailedBrightnessWritesFailTheTurnOffButAllAreTried) {
  ASSERT_EQ(turn_on(1, effect_of(0x00FF00)), 0);
  // The two faults hit different steps: /dev/full can be opened but refuses the data, while a
  // directory cannot be opened for writing at all.
  tree.break_file("red/brightness", FileFault::kLinkToDevFull);
  tree.break_file("blue/brightness", FileFault::kDirectoryInPlace);
  log.clear();
  EXPECT_EQ(turn_off(1), -1);
  // One record for red and one for blue. Green, lit by 0x00FF00 and placed between them, must
  // still reach 0.
  EXPECT_EQ(log.records(), std::vector<Record>(2, {kError, "write led_file error"}));
  EXPECT_EQ(tree.read("green/brightness"), "0");
  // The faults are still in place, so this turn-off fails as well.
  EXPECT_EQ(turn_off(2), -1);
  EXPECT_TRUE(notification_shown()) << "the battery light is forgotten all the same";
}

}  // namespace
}  // namespace qorlight::testing
