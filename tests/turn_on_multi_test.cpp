// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "light/light_obj/light_state.h"
#include "support/light_fixture.h"

namespace qorlight::testing {
namespace {

using TurnOnMultiTest = LightTest;

// Sends turn_on_multi requests to the LED tree of the fixture and compares three things: the
// returned status, the log records in order and the text left in the LED files. Parameterized
// cases cover refusals, which must leave each file as it was. The single tests cover accepted
// one-color requests, a notification held back by the battery light, and an LED write failure. The
// battery light's remembered state outlives a single call, so the order of calls inside a test
// matters.
struct RefusalCase {
  int32_t light_id;
  size_t colors;
  int32_t status;
  const char* reason;
};

class TurnOnMultiRefusalTest : public LightTest,
                               public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TurnOnMultiRefusalTest, LogsTheReasonThenTheStatusAndTouchesNothing) {
  const RefusalCase& refusal = GetParam();
  // A count of 0 gives an empty vector, and larger counts repeat one lit color, so the count is
  // what differs and not the color.
  const std::vector<QorLightColor> colors(refusal.colors, colors_of(0x445566).front());
  EXPECT_EQ(turn_on_multi(refusal.light_id, colors), refusal.status);
  EXPECT_EQ(log.records(),
            (std::vector<Record>{
                {kError, refusal.reason},
                {kError, "turn_on_multi_lights: parameter is false, ret is %<private>"}}));
  EXPECT_EQ(tree.contents(), LedTree::uniform_contents(kUntouched));
}

constexpr const char* kIdNotSupported = "on_mult_light_validity_judgment: id not supported";
constexpr const char* kOutOfRange = "num of multiLights out of range";

// An id case carries one color, so only the id can be at fault; {7, 0} breaks both rules and
// expects -2, which shows that the id is judged before the count. The counts 0 and 2 lie directly
// on either side of the accepted 1.
INSTANTIATE_TEST_SUITE_P(Requests, TurnOnMultiRefusalTest,
                         ::testing::Values(RefusalCase{0, 1, -2, kIdNotSupported},
                                           RefusalCase{3, 1, -2, kIdNotSupported},
                                           RefusalCase{4, 1, -2, kIdNotSupported},
                                           RefusalCase{5, 1, -2, kIdNotSupported},
                                           RefusalCase{-1, 1, -2, kIdNotSupported},
                                           RefusalCase{7, 0, -2, kIdNotSupported},
                                           RefusalCase{1, 0, -3, kOutOfRange},
                                           RefusalCase{2, 2, -3, kOutOfRange},
                                           RefusalCase{1, 1000, -3, kOutOfRange}));

TEST_F(TurnOnMultiTest, MultiStatusIsShownWhenPrivacyAllows) {
  // With the switch off, the second record carries the number itself, -3, in place of the
  // <private> mark seen in the refusal cases.
  log.set_privacy_switch(false);
  EXPECT_EQ(turn_on_multi(2, {}), -3);
  EXPECT_EQ(log.records().back(),
            (Record{kError, "turn_on_multi_lights: parameter is false, ret is %-3"}));
}

TEST_F(TurnOnMultiTest, OneColorActsAsASteadyTurnOn) {
  // The blinking mode and both times are nonzero on purpose: a value carried over into the later
  // multi request would show in the files or in the state.
  QorLightEffect effect = effect_of(0x0A0B0C, 1, 300, 400);
  effect.light_color.color_value.reserved = 0x99;
  ASSERT_EQ(turn_on(1, effect), 0);
  const auto blinking = tree.contents();
  // Taken by value, because the multi request below overwrites the same global state.
  const LightState from_turn_on = detail::battery_light_state;

  // Refills the files, so delay_on can read as untouched only if the second request did not write
  // it.
  tree.reset();
  ASSERT_EQ(turn_on_multi(1, {effect.light_color}), 0);
  EXPECT_EQ(brightness(), (std::vector<std::string>{"10", "11", "12"}));
  EXPECT_EQ(tree.read("red/delay_on"), kUntouched) << "steady, whatever turn_on had";
  EXPECT_NE(tree.contents(), blinking);
  const LightState& state = detail::battery_light_state;
  EXPECT_EQ(state.color, from_turn_on.color);
  EXPECT_EQ(state.flash_mode, 0);
  EXPECT_EQ(state.on_time, 0);
  EXPECT_EQ(state.off_time, 0);
  EXPECT_TRUE(log.records().empty());
}

TEST_F(TurnOnMultiTest, MultiNotificationYieldsToTheBattery) {
  ASSERT_EQ(turn_on_multi(1, colors_of(0x00FF00)), 0);
  // Being held back counts as success: the status is 0, the LEDs keep the battery's green, and the
  // one record is the only sign of it.
  EXPECT_EQ(turn_on_multi(2, colors_of(0x0000FF)), 0);
  EXPECT_EQ(brightness(), (std::vector<std::string>{"0", "255", "0"}));
  EXPECT_EQ(log.records(), std::vector<Record>{kHeldBack});
}

TEST_F(TurnOnMultiTest, MultiPassesOnTheLedFailure) {
  // The status is the LED's -1, not a refusal's -2 or -3, and the records run from the innermost
  // failure outwards, ending with the one that turn_on_multi adds.
  tree.break_file("blue/brightness", FileFault::kMissingDevice);
  EXPECT_EQ(turn_on_multi(2, colors_of(0x0000FF)), -1);
  EXPECT_EQ(log.records(),
            (std::vector<Record>{{kError, "write led_file error"},
                                 {kError, "operate G_BLUE_LED error"},
                                 {kError, "turn_on_multi_lights: turn_on_light failed"}}));
}

}  // namespace
}  // namespace qorlight::testing
