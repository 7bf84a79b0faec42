// SPDX-License-Identifier: MIT
// Many threads calling turn-on, multi-color turn-on and turn-off of both lights at once, in bursts.
// Every request tells who made it: battery requests use odd grey levels, notification requests
// even ones, and a blinking request's times carry its level. After every burst the LED files must
// hold one request's whole color and blink times, never a mix, and the battery light's priority
// must hold: while it is remembered as on, the LEDs show its color or are dark; while it is off,
// they show no battery color.
//
// With the light lock removed, this test failed in 9 of 20 plain runs and at once under
// ThreadSanitizer, which is why CI also runs it in the tsan preset (.ci/stages/10-sanitizers.sh).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "light/light_obj/light_state.h"
#include "support/light_fixture.h"
#include "zelog/zelog_test.h"

namespace qorlight::testing {
namespace {

constexpr int kThreads = 8;
constexpr int kCallsPerThread = 100;
constexpr int kBursts = 10;

uint32_t grey(uint32_t level) { return level << 16 | level << 8 | level; }
int32_t on_time_of(uint32_t level) { return 1000 + static_cast<int32_t>(level); }
int32_t off_time_of(uint32_t level) { return 2000 + static_cast<int32_t>(level); }

// One caller's share of a burst. Returns how many calls did not return 0.
int make_calls(unsigned seed, const std::atomic<bool>& start) {
  while (!start.load()) {
    std::this_thread::yield();
  }
  std::mt19937 random(seed);
  int failures = 0;
  for (int call = 0; call < kCallsPerThread; ++call) {
    const uint32_t battery_level = 2 * (random() % 127) + 1;
    const uint32_t notification_level = battery_level + 1;
    const auto mode = static_cast<int32_t>(random() % 2 + 1);
    int32_t status = 0;
    switch (random() % 6) {
      case 0:
        status = turn_on(1, effect_of(grey(battery_level)));
        break;
      case 1:
        status = turn_on(1, effect_of(grey(battery_level), mode, on_time_of(battery_level),
                                      off_time_of(battery_level)));
        break;
      case 2:
        status =
            turn_on(2, effect_of(grey(notification_level), mode, on_time_of(notification_level),
                                 off_time_of(notification_level)));
        break;
      case 3: {
        const int32_t light = static_cast<int32_t>(random() % 2 + 1);
        status =
            turn_on_multi(light, colors_of(grey(light == 1 ? battery_level : notification_level)));
        break;
      }
      default:
        status = turn_off(static_cast<int32_t>(random() % 2 + 1));
        break;
    }
    failures += status == 0 ? 0 : 1;
  }
  return failures;
}

class ConcurrencyTest : public LightTest {
 protected:
  // The grey level all three LEDs show; fails the test when they differ.
  uint32_t shown_level() const {
    const std::vector<std::string> leds = brightness();
    EXPECT_TRUE(leds[0] == leds[1] && leds[1] == leds[2])
        << leds[0] << " " << leds[1] << " " << leds[2];
    return static_cast<uint32_t>(std::stoul(leds[0]));
  }

  // The three channels blink with one request's times, or have never blinked.
  void expect_one_blink_request() const {
    const std::string on = tree.read("red/delay_on");
    const std::string off = tree.read("red/delay_off");
    for (const char* device : {"green", "blue"}) {
      EXPECT_EQ(tree.read(std::string(device) + "/delay_on"), on);
      EXPECT_EQ(tree.read(std::string(device) + "/delay_off"), off);
    }
    if (on != kUntouched) {
      EXPECT_EQ(std::stoi(off) - std::stoi(on), 1000) << "on " << on << ", off " << off;
    }
  }

  void expect_priority_kept(uint32_t level) const {
    const LightState& battery = detail::battery_light_state;
    if (battery.color == 0) {
      EXPECT_EQ(level % 2, 0U) << "battery color " << level << " shown while the battery is off";
      return;
    }
    const uint32_t battery_level = battery.color & 0xFF;
    EXPECT_EQ(battery.color, grey(battery_level)) << "torn battery color";
    EXPECT_TRUE(level == battery_level || level == 0)
        << level << " shown while the battery shows " << battery_level;
    if (battery.flash_mode == 0) {
      EXPECT_EQ(battery.on_time, 0);
      EXPECT_EQ(battery.off_time, 0);
    } else {
      EXPECT_EQ(battery.on_time, on_time_of(battery_level)) << "torn battery state";
      EXPECT_EQ(battery.off_time, off_time_of(battery_level)) << "torn battery state";
    }
  }
};

TEST_F(ConcurrencyTest, BurstsOfCallersNeverMixColorsOrBreakThePriority) {
  ZeLogTestSetEcho(false);
  for (int burst = 0; burst < kBursts; ++burst) {
    SCOPED_TRACE("burst " + std::to_string(burst));
    std::atomic<bool> start{false};
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int thread = 0; thread < kThreads; ++thread) {
      const auto seed = static_cast<unsigned>(burst * kThreads + thread);
      threads.emplace_back([seed, &start, &failures] { failures += make_calls(seed, start); });
    }
    start = true;
    for (std::thread& thread : threads) {
      thread.join();
    }
    EXPECT_EQ(failures.load(), 0);
    expect_priority_kept(shown_level());
    expect_one_blink_request();
  }
  for (const Record& record : log.records()) {
    ASSERT_EQ(record, (Record{kInfo, "set_light_notification not set for battery_light is on"}));
  }
}

}  // namespace
}  // namespace qorlight::testing
