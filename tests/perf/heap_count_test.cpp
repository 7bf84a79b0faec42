// SPDX-License-Identifier: MIT
// Heap allocations per library call, counted in the whole process while the call runs (the log
// service's own allocations aside, see log_service_passthrough.cpp). Each call is made once
// before it is counted, so that the shared light object already exists. In a build that discovers
// its LEDs, the process's first call that writes finds them, and it allocates: the listing, the
// names, and the file table it keeps for the process. That call is never counted; every call
// after it is, as in the other builds.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "allocation_counter.h"
#include "led_tree/led_tree.h"
#include "light/led/write_refusal.h"
#include "qorlight/qorlight.h"
#include "scenarios.h"
#include "zelog/zelog_test.h"

namespace qorlight::perf {
namespace {

using bench::find_scenario;
using bench::Scenario;

class HeapCountTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZeLogTestReset();
    ZeLogTestSetEcho(false);
    for (const Scenario& scenario : bench::scenarios()) {
      scenario.call_library();
    }
  }

  testing::LedTree tree{bench::led_mode(), testing::tmpfs_directory()};
};

class SuccessfulCallTest : public HeapCountTest,
                           public ::testing::WithParamInterface<const char*> {};

TEST_P(SuccessfulCallTest, AllocatesNothing) {
  const Scenario* scenario = find_scenario(GetParam());
  ASSERT_NE(scenario, nullptr);
  int32_t status = -100;
  EXPECT_EQ(allocations_during([&] { status = scenario->call_library(); }), 0U);
  EXPECT_EQ(status, kStatusSuccess);
}

INSTANTIATE_TEST_SUITE_P(Calls, SuccessfulCallTest,
                         ::testing::Values("turn_on_steady", "turn_on_blinking",
                                           "turn_on_breathing", "turn_off"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

TEST_F(HeapCountTest, MultiColorTurnOnAllocatesNothingBeyondTheCallersList) {
  std::vector<QorLightColor> colors{{{0x12, 0x34, 0x56, 0}}};
  int32_t status = -100;
  EXPECT_EQ(allocations_during([&] { status = turn_on_multi(1, std::move(colors)); }), 0U);
  EXPECT_EQ(status, kStatusSuccess);
}

TEST_F(HeapCountTest, LightInfoAllocatesNothingInAReservedList) {
  std::vector<QorLightInfo> lights;
  lights.reserve(2);
  ZeLogTestStartCapture();
  int32_t status = -100;
  EXPECT_EQ(allocations_during([&] { status = get_info(lights); }), 0U);
  EXPECT_EQ(status, kStatusSuccess);
  EXPECT_EQ(lights.size(), 2U);
  // The two lights that cannot be driven are still logged.
  EXPECT_EQ(ZeLogTestRecordCount(), 2U);
}

TEST_F(HeapCountTest, LightInfoAllocatesOnlyWhatAppendingTheRecordsNeeds) {
  std::vector<QorLightInfo> lights;
  int32_t status = -100;
  const std::size_t allocations = allocations_during([&] { status = get_info(lights); });
  ASSERT_EQ(status, kStatusSuccess);

  std::vector<QorLightInfo> appended;
  const std::size_t needed = allocations_during([&] {
    for (const QorLightInfo& light : lights) {
      appended.push_back(light);
    }
  });
  EXPECT_GT(needed, 0U) << "the count sees the allocations of appending to the list";
  EXPECT_EQ(allocations, needed);
}

// The process's first call that lights the LEDs, where a build that reads each LED's maximum reads
// it: the light object exists, but no LED was lit before. In a build that discovers its LEDs, the
// turn-off before it found them.
TEST(FirstLightingCallTest, AllocatesNothing) {
  ZeLogTestReset();
  ZeLogTestSetEcho(false);
  const testing::LedTree tree{bench::led_mode(), testing::tmpfs_directory()};
  ASSERT_EQ(turn_off(1), kStatusSuccess);
  const Scenario* steady = find_scenario("turn_on_steady");
  ASSERT_NE(steady, nullptr);
  int32_t status = -100;
  EXPECT_EQ(allocations_during([&] { status = steady->call_library(); }), 0U);
  EXPECT_EQ(status, kStatusSuccess);
}

// Where the kernel has no pattern trigger, a breath blinks instead and says so: its writes and its
// record allocate nothing either. The stand-in for the kernel refuses "pattern" without
// allocating, as the tree's lists could not.
TEST_F(HeapCountTest, BreathWithoutThePatternTriggerAllocatesNothing) {
  led::set_write_refusal([](const char*, std::string_view text) { return text == "pattern"; });
  const Scenario* breathing = find_scenario("turn_on_breathing");
  ASSERT_NE(breathing, nullptr);
  ZeLogTestStartCapture();
  int32_t status = -100;
  EXPECT_EQ(allocations_during([&] { status = breathing->call_library(); }), 0U);
  led::set_write_refusal(nullptr);
  EXPECT_EQ(status, kStatusSuccess);
  EXPECT_EQ(ZeLogTestRecordCount(), bench::led_mode().has(led::kBreathing) ? 1U : 0U);
}

// Its two records carry the status as a value: they are composed on the stack too.
TEST_F(HeapCountTest, RefusedRequestAllocatesNothing) {
  const Scenario* refused = find_scenario("turn_on_refused");
  ASSERT_NE(refused, nullptr);
  int32_t status = 0;
  EXPECT_EQ(allocations_during([&] { status = refused->call_library(); }), 0U);
  EXPECT_EQ(status, kStatusLightNotSupported);
}

}  // namespace
}  // namespace qorlight::perf
