// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "light/light_obj/light_state.h"
#include "support/light_fixture.h"

namespace qorlight::testing {
namespace {

using TurnOnTest = LightTest;

using Leds = std::vector<std::string>;

// Exercises turn_on, and turn_off where sequences need it, through returned statuses, log records,
// LED file contents and the remembered battery state. Light 1 is the battery and light 2 the
// notification: while the battery is lit in a color other than black, a notification request
// succeeds but changes no LED. Parameterized tables cover refusals, the hiding of the status in
// the log, and sequences of steps. The single tests cover file contents, the unused fourth color
// byte and failing writes.
struct RefusalCase {
  int32_t light_id;
  QorLightFlashEffect flash;
  int32_t status;
  const char* reason;
};

class TurnOnRefusalTest : public LightTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(TurnOnRefusalTest, LogsTheReasonThenTheStatusAndTouchesNothing) {
  const RefusalCase& refusal = GetParam();
  // Lights the battery first, so that there is a remembered state which the refused request could
  // wrongly replace. The files and the log are then reset, which leaves that state alone, so the
  // checks below see the refused call only.
  ASSERT_EQ(turn_on(1, effect_of(0x00FF00)), 0);
  tree.reset();
  log.clear();
  // Black: a refused battery request that was remembered all the same would free the
  // notification light.
  QorLightEffect effect = effect_of(0x000000);
  effect.flash_effect = refusal.flash;

  EXPECT_EQ(turn_on(refusal.light_id, effect), refusal.status);
  EXPECT_EQ(log.records(), (std::vector<Record>{
                               {kError, refusal.reason},
                               {kError, "turn_on_light: parameter is false, ret is %<private>"}}));
  EXPECT_EQ(tree.contents(), LedTree::uniform_contents(kUntouched));
  EXPECT_TRUE(notification_held_back()) << "after the refusal";
}

constexpr const char* kIdNotSupported = "on_light_validity_judgment: id not supported";
constexpr const char* kModeNotSupported = "flashMode not supported";
constexpr const char* kBadTimes = "flash_effect parameter error";

// Bad modes come with positive times and bad times with a supported mode, so each case has one
// cause, apart from the id case that breaks two rules. Modes 1 and 2 both need each time above
// zero: {1, 0, 500} and {1, 500, 0} fail on one time alone.
INSTANTIATE_TEST_SUITE_P(
    Requests, TurnOnRefusalTest,
    ::testing::Values(
        RefusalCase{0, {}, -2, kIdNotSupported}, RefusalCase{3, {}, -2, kIdNotSupported},
        RefusalCase{4, {}, -2, kIdNotSupported}, RefusalCase{5, {}, -2, kIdNotSupported},
        RefusalCase{-1, {}, -2, kIdNotSupported},
        // The id is judged first: a bad mode behind a bad id goes unmentioned.
        RefusalCase{7, {9, 0, 0}, -2, kIdNotSupported},
        RefusalCase{1, {3, 500, 500}, -3, kModeNotSupported},
        RefusalCase{2, {-1, 500, 500}, -3, kModeNotSupported},
        RefusalCase{1, {INT32_MIN, 1, 1}, -3, kModeNotSupported},
        RefusalCase{1, {1, 0, 500}, -3, kBadTimes}, RefusalCase{1, {1, 500, 0}, -3, kBadTimes},
        RefusalCase{2, {1, -1, 500}, -3, kBadTimes}, RefusalCase{2, {2, 500, 0}, -3, kBadTimes},
        RefusalCase{1, {2, INT32_MIN, INT32_MAX}, -3, kBadTimes}));

struct PrivacyCase {
  bool privacy_switch;
  bool debug;
  const char* second_record;
};

class TurnOnPrivacyTest : public LightTest, public ::testing::WithParamInterface<PrivacyCase> {};

// The status is hidden only while the privacy switch is on and debug is off; either of the other
// settings shows -3.
TEST_P(TurnOnPrivacyTest, StatusInTheSecondRecordFollowsThePrivacyRule) {
  log.set_privacy_switch(GetParam().privacy_switch);
  log.set_debug(GetParam().debug);
  // Mode 3 is unsupported, which makes this a refusal with -3 and so produces the record that
  // carries the status.
  EXPECT_EQ(turn_on(1, effect_of(0, 3)), -3);
  EXPECT_EQ(log.records().back(), (Record{kError, GetParam().second_record}));
  // One query serves the whole call although a refusal logs two records. Debug is asked about only
  // when the switch is on, since with it off the status is shown anyway.
  EXPECT_EQ(log.privacy_switch_queries(), 1U);
  EXPECT_EQ(log.debug_queries(), GetParam().privacy_switch ? 1U : 0U);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, TurnOnPrivacyTest,
    ::testing::Values(PrivacyCase{true, false,
                                  "turn_on_light: parameter is false, ret is %<private>"},
                      PrivacyCase{true, true, "turn_on_light: parameter is false, ret is %-3"},
                      PrivacyCase{false, false, "turn_on_light: parameter is false, ret is %-3"}));

TEST_F(TurnOnTest, SteadyColorWritesTheBrightnessFilesAlone) {
  // Must exist before the request, so that it sees the writes in their order.
  WriteRecorder writes(tree);
  // Times of a steady request reach no LED file, however odd they are.
  EXPECT_EQ(turn_on(1, effect_of(0xFF8000, 0, -5, 0)), 0);
  EXPECT_EQ(writes.take(),
            (std::vector<std::string>{"red/brightness", "green/brightness", "blue/brightness"}));
  // 0xFF8000 splits into 0xFF = 255, 0x80 = 128 and 0x00 = 0.
  EXPECT_EQ(brightness(), (Leds{"255", "128", "0"}));
  EXPECT_TRUE(log.records().empty());
  const LightState& state = detail::battery_light_state;
  EXPECT_EQ(state.color, 0xFF8000U);
  EXPECT_EQ(state.flash_mode, 0);
  // The state keeps the odd time as given: a steady request's times are neither refused nor
  // corrected.
  EXPECT_EQ(state.on_time, -5);
  EXPECT_EQ(state.off_time, 0);
}

TEST_F(TurnOnTest, BothBlinkingModesWriteTheTimesToEveryChannel) {
  for (int32_t mode : {1, 2}) {
    // Without the reset, the files written for mode 1 would let mode 2 pass without writing
    // anything.
    tree.reset();
    EXPECT_EQ(turn_on(2, effect_of(0x000010, mode, 1, 700)), 0);
    EXPECT_EQ(brightness(), (Leds{"0", "0", "16"}));
    // Red and green are at brightness 0 here, yet their delay files must still be written.
    for (const char* device : {"red", "green", "blue"}) {
      EXPECT_EQ(tree.read(std::string(device) + "/delay_on"), "1");
      EXPECT_EQ(tree.read(std::string(device) + "/delay_off"), "700");
    }
  }
  EXPECT_TRUE(notification_shown()) << "no notification holds back the next";
}

TEST_F(TurnOnTest, FourthColorByteIsNeverRead) {
  QorLightEffect effect = effect_of(0x123456);
  // The byte is set to 0xFF so that reading it would show: the state's color would no longer equal
  // 0x123456.
  effect.light_color.color_value.reserved = 0xFF;
  EXPECT_EQ(turn_on(1, effect), 0);
  EXPECT_EQ(brightness(), (Leds{"18", "52", "86"}));
  EXPECT_EQ(detail::battery_light_state.color, 0x123456U);
}

// One step of a sequence: turn light `light_id` on with 0xRRGGBB, or off when `off` is set.
struct Step {
  bool off;
  int32_t light_id;
  uint32_t rgb;
  // The status that the step must return; on() and off() set 0, because a held-back notification
  // is also a success.
  int32_t status;
};
constexpr Step on(int32_t light, uint32_t rgb) { return {false, light, rgb, 0}; }
constexpr Step off(int32_t light) { return {true, light, 0, 0}; }

struct SequenceCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<Step> steps;
  Leds final_leds;
  std::vector<Record> records;  // of the whole sequence
};

class BatteryPriorityTest : public LightTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(BatteryPriorityTest, LedsShowWhatTheBatteryLightAllows) {
  // The steps share one battery state, each building on what the last one left. Statuses are
  // checked at every step, LEDs and records only after the last.
  for (const Step& step : GetParam().steps) {
    const int32_t status =
        step.off ? turn_off(step.light_id) : turn_on(step.light_id, effect_of(step.rgb));
    EXPECT_EQ(status, step.status);
  }
  EXPECT_EQ(brightness(), GetParam().final_leds);
  EXPECT_EQ(log.records(), GetParam().records);
}

constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;

// In notification_off_keeps_battery_priority, off(2) darkens the LEDs but leaves the battery's
// green remembered, so on(2) is held back and the result is 0, 0, 0. The cases that end with
// off(1) show that no earlier notification returns, whether it had been shown or held back. A
// black battery request counts as dark and holds nothing back.
INSTANTIATE_TEST_SUITE_P(
    Sequences, BatteryPriorityTest,
    ::testing::Values(SequenceCase{"battery_holds_back_notification",
                                   {on(1, kGreen), on(2, kBlue)},
                                   {"0", "255", "0"},
                                   {kHeldBack}},
                      SequenceCase{"battery_off_frees_notification",
                                   {on(1, kGreen), off(1), on(2, kBlue)},
                                   {"0", "0", "255"},
                                   {}},
                      SequenceCase{"notification_off_keeps_battery_priority",
                                   {on(1, kGreen), off(2), on(2, kBlue)},
                                   {"0", "0", "0"},
                                   {kHeldBack}},
                      SequenceCase{"battery_replaces_notification_and_nothing_comes_back",
                                   {on(2, kBlue), on(1, kGreen), off(1)},
                                   {"0", "0", "0"},
                                   {}},
                      SequenceCase{"black_battery_is_dark",
                                   {on(1, 0x000000), on(2, kBlue)},
                                   {"0", "0", "255"},
                                   {}},
                      SequenceCase{"held_back_notification_is_not_remembered",
                                   {on(1, kGreen), on(2, kBlue), off(1)},
                                   {"0", "0", "0"},
                                   {kHeldBack}}),
    [](const ::testing::TestParamInfo<SequenceCase>& info) { return info.param.name; });

TEST_F(TurnOnTest, OnlyTheFourthByteSetLeavesTheBatteryDark) {
  QorLightEffect effect = effect_of(0);
  // If this byte counted as color, the battery would pass for lit and the blue notification below
  // would be held back.
  effect.light_color.color_value.reserved = 0x77;
  ASSERT_EQ(turn_on(1, effect), 0);
  EXPECT_EQ(turn_on(2, effect_of(kBlue)), 0);
  EXPECT_EQ(brightness(), (Leds{"0", "0", "255"}));
}

TEST_F(TurnOnTest, FailedBatteryTurnOnStillHoldsNotificationsBack) {
  tree.break_file("red/brightness", FileFault::kLinkToDevFull);
  // The battery color is remembered even though the LED write fails, unlike a refused request,
  // which changes no state.
  EXPECT_EQ(turn_on(1, effect_of(kGreen)), -1);
  EXPECT_TRUE(notification_held_back());
}

TEST_F(TurnOnTest, FailedNotificationReportsTheLedAndStopsThere) {
  // The channels go red, green, blue, and delay_on is written before delay_off. The fault
  // therefore strikes in the middle: green's delay_on already holds 10, while blue is never
  // reached.
  tree.break_file("green/delay_off", FileFault::kDirectoryInPlace);
  EXPECT_EQ(turn_on(2, effect_of(0x010203, 1, 10, 20)), -1);
  EXPECT_EQ(log.records(), (std::vector<Record>{{kError, "write delay_off_file error"},
                                                {kError, "operate G_GREEN_LED error"}}));
  EXPECT_EQ(tree.read("green/delay_on"), "10");
  EXPECT_EQ(tree.read("blue/brightness"), kUntouched);
}

}  // namespace
}  // namespace qorlight::testing
