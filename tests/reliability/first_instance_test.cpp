// SPDX-License-Identifier: MIT
// The shared light object is built once even when the first calls of a process race. Each round
// runs in a process of its own (a death test forked from a parent that never calls the library),
// where many threads make their first call of the library at the same moment through every entry
// point.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "led_tree/led_tree.h"
#include "qorlight/qorlight.h"
#include "support/light_fixture.h"
#include "zelog/zelog_test.h"

namespace qorlight::testing {
namespace {

constexpr int kRounds = 20;
constexpr int kThreads = 16;

// In a process that has not called the library yet: every thread's first call races the others;
// the get_instance callers must all get one object, and every get_info must see the whole table.
// Returns 0 when both hold.
int race_first_calls() {
  const LedTree tree;
  ZeLogTestSetEcho(false);
  std::atomic<bool> start{false};
  std::vector<const LightObj*> instances(kThreads, nullptr);
  std::vector<std::size_t> lights_listed(kThreads, 0);
  std::vector<std::thread> threads;
  for (int thread = 0; thread < kThreads; ++thread) {
    threads.emplace_back([thread, &start, &instances, &lights_listed] {
      while (!start.load()) {
        std::this_thread::yield();
      }
      std::vector<QorLightInfo> lights;
      switch (thread % 4) {
        case 0:
          instances[thread] = LightObj::get_instance().get();
          break;
        case 1:
          get_info(lights);
          break;
        case 2:
          turn_on(thread % 8 == 2 ? 1 : 2, effect_of(0x102030));
          break;
        default:
          turn_off(2);
          break;
      }
      lights_listed[thread] = lights.size();
    });
  }
  start = true;
  for (std::thread& thread : threads) {
    thread.join();
  }
  const LightObj* const shared = LightObj::get_instance().get();
  bool one_object = true;
  bool whole_table = true;
  for (int thread = 0; thread < kThreads; ++thread) {
    one_object = one_object && (instances[thread] == nullptr || instances[thread] == shared);
    whole_table = whole_table && (thread % 4 != 1 || lights_listed[thread] == 2);
  }
  if (!one_object || !whole_table) {
    std::fprintf(stderr, "%s\n",
                 one_object ? "a get_info saw part of a table"
                            : "first calls built more than one light object");
  }
  return one_object && whole_table ? 0 : 1;
}

TEST(FirstInstanceTest, RacingFirstCallsBuildOneObjectInEveryFreshProcess) {
  // Forked without re-executing, which an emulated cross build could not do; the parent has no
  // threads and has not called the library, so each child makes a process's first calls.
  GTEST_FLAG_SET(death_test_style, "fast");
  for (int round = 0; round < kRounds; ++round) {
    EXPECT_EXIT(std::exit(race_first_calls()), ::testing::ExitedWithCode(0), "")
        << "round " << round;
  }
}

}  // namespace
}  // namespace qorlight::testing
