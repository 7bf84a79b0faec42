/*
 * Races turn-on, multi-color and turn-off calls on lights 1 and 2 from several threads, then
 * checks the LEDs left at the end against the stored battery state.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <thread>
#include <vector>

#include "light/light_obj/light_state.h"
#include "support/light_fixture.h"
#include "zelog/zelog_test.h"

namespace qorlight::testing {
namespace {

using ConcurrencyTest = LightTest;

// Battery colors are odd greys, notification colors even ones: the final LEDs tell who wrote.
uint32_t grey(uint32_t level) { return level << 16 | level << 8 | level; }

TEST_F(ConcurrencyTest, ConcurrentCallersNeverMixColorsOrBreakThePriority) {
  ZeLogTestSetEcho(false);
  constexpr int kThreads = 8;
  constexpr int kCallsPerThread = 400;
  std::vector<std::thread> threads;
  for (int seed = 0; seed < kThreads; ++seed) {
    threads.emplace_back([seed] {
      // Seeding by thread index repeats each thread's draws, so only the interleaving varies
      // between runs.
      std::mt19937 random(static_cast<unsigned>(seed));
      for (int call = 0; call < kCallsPerThread; ++call) {
        // At most 126, so the largest grey level is 2 * 126 + 2 = 254, which fits a byte, and the
        // smallest is 1, never black.
        const uint32_t level = random() % 127;
        switch (random() % 5) {
          case 0:
            turn_on(1, effect_of(grey(2 * level + 1)));
            break;
          case 1:
            turn_on(2, effect_of(grey(2 * level + 2), 1, 100, 100));
            break;
          case 2:
            turn_on_multi(random() % 2 + 1, colors_of(grey(2 * level + 1 + random() % 2)));
            break;
          default:
            turn_off(random() % 2 + 1);
            break;
        }
      }
    });
  }
  // After the joins, the battery state can be read below without a lock.
  for (std::thread& thread : threads) {
    thread.join();
  }
  const std::vector<std::string> leds = brightness();
  // Each color requested is a grey, so unequal channels would mean that two calls' writes mixed.
  EXPECT_EQ(leds[0], leds[1]);
  EXPECT_EQ(leds[1], leds[2]);
  const uint32_t battery = detail::battery_light_state.color;
  if (battery != 0) {
    const uint32_t shown = grey(static_cast<uint32_t>(std::stoul(leds[0])));
    EXPECT_TRUE(shown == battery || shown == 0)
        << leds[0] << " while the battery shows " << battery;
  }
}

}  // namespace
}  // namespace qorlight::testing
