// SPDX-License-Identifier: MIT
// The writer of the build that selects kernel triggers, below the requests that led_modes_test.cpp
// tables for every mode: one channel's settings and faults, and a trigger file that held text
// before. The tree starts without trigger files: the library creates them as any missing file.
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "light/led/flash.h"
#include "light/led/led_file.h"
#include "light/led/led_files.h"
#include "light/led/separate_leds.h"
#include "support/light_fixture.h"

namespace qorlight::testing {
namespace {

using led::fixed_leds;
using led::G_BLUE_LED;
using led::G_GREEN_LED;
using led::G_RED_LED;
using led::set_bright_control;

// The flash a request of flash mode 1 with these times asks for (`flash_of`).
led::Flash blinking(int32_t on_time, int32_t off_time) {
  return led::flash_of({1, on_time, off_time}, 0);
}

/// One closed write: the file ("red/trigger") and what it holds afterwards.
using Write = std::pair<std::string, std::string>;
using Writes = std::vector<Write>;

class LedTriggersTest : public LightTest {
 protected:
  void SetUp() override {
    LightTest::SetUp();
    writes.emplace(tree);  // watches the directories the fixture has just made anew
  }

  /// Checks that exactly `expected` was written since the last check, in that order, and that
  /// each file holds what was written to it last.
  void expect_writes(const Writes& expected) {
    std::vector<std::string> names;
    std::map<std::string, std::string> last;
    for (const Write& write : expected) {
      names.push_back(write.first);
      last[write.first] = write.second;
    }
    EXPECT_EQ(writes->take(), names);
    for (const auto& [file, content] : last) {
      EXPECT_EQ(tree.read(file), content) << file;
    }
  }

  std::optional<WriteRecorder> writes;
};

struct ChannelCase {
  int32_t brightness;
  int32_t on_time;
  int32_t off_time;
  Writes writes;
};

class ChannelWritesTest : public LedTriggersTest,
                          public ::testing::WithParamInterface<ChannelCase> {};

TEST_P(ChannelWritesTest, EndsAnyBlinkAndWritesTheLevelBeforeABlinkStarts) {
  const ChannelCase& channel = GetParam();
  ASSERT_EQ(set_bright_control(fixed_leds(), G_GREEN_LED, channel.brightness,
                               blinking(channel.on_time, channel.off_time)),
            0);
  expect_writes(channel.writes);
  EXPECT_TRUE(log.records().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Settings, ChannelWritesTest,
    ::testing::Values(
        ChannelCase{9,
                    200,
                    300,
                    {{"green/trigger", "none"},
                     {"green/brightness", "9"},
                     {"green/trigger", "timer"},
                     {"green/delay_on", "200"},
                     {"green/delay_off", "300"}}},
        ChannelCase{1,
                    1,
                    1,
                    {{"green/trigger", "none"},
                     {"green/brightness", "1"},
                     {"green/trigger", "timer"},
                     {"green/delay_on", "1"},
                     {"green/delay_off", "1"}}},
        ChannelCase{255, 0, 0, {{"green/trigger", "none"}, {"green/brightness", "255"}}},
        ChannelCase{9, 500, 0, {{"green/trigger", "none"}, {"green/brightness", "9"}}},
        ChannelCase{9, -5, 500, {{"green/trigger", "none"}, {"green/brightness", "9"}}},
        // Below 1 the brightness is written alone: writing it ends any trigger by itself.
        ChannelCase{0, 200, 300, {{"green/brightness", "0"}}},
        ChannelCase{0, 0, 0, {{"green/brightness", "0"}}},
        ChannelCase{-1, 200, 300, {{"green/brightness", "-1"}}}));

TEST_F(LedTriggersTest, TriggerReplacesWhatTheFileHeld) {
  ASSERT_EQ(led::write_text(LedTree::path_of("red/trigger").c_str(), "[none] timer heartbeat"), 0);
  EXPECT_EQ(tree.read("red/trigger"), "[none] timer heartbeat");
  ASSERT_EQ(set_bright_control(fixed_leds(), G_RED_LED, 5, blinking(10, 20)), 0);
  EXPECT_EQ(tree.read("red/trigger"), "timer");
  ASSERT_EQ(set_bright_control(fixed_leds(), G_RED_LED, 5, led::Steady{}), 0);
  EXPECT_EQ(tree.read("red/trigger"), "none");
}

struct FaultCase {
  const char* broken;
  int32_t brightness;
  int32_t on_time;
  int32_t off_time;
  const char* message;
  std::vector<std::string> written;  // closed after writing, in order
};

class ChannelFaultTest : public LedTriggersTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ChannelFaultTest, StopsAtTheFailedFileAndNamesIt) {
  const FaultCase& fault = GetParam();
  tree.break_file(fault.broken, FileFault::kLinkToDevFull);
  EXPECT_EQ(set_bright_control(fixed_leds(), G_BLUE_LED, fault.brightness,
                               blinking(fault.on_time, fault.off_time)),
            -1);
  EXPECT_EQ(log.records(), (std::vector<Record>{{kError, fault.message}}));
  EXPECT_EQ(writes->take(), fault.written);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ChannelFaultTest,
    ::testing::Values(
        FaultCase{"blue/trigger", 7, 100, 100, "write trigger_file error", {}},
        FaultCase{"blue/trigger", 7, 0, 0, "write trigger_file error", {}},
        FaultCase{"blue/delay_on",
                  7,
                  100,
                  100,
                  "write delay_on_file error",
                  {"blue/trigger", "blue/brightness", "blue/trigger"}},
        FaultCase{"blue/delay_off",
                  7,
                  100,
                  100,
                  "write delay_off_file error",
                  {"blue/trigger", "blue/brightness", "blue/trigger", "blue/delay_on"}},
        FaultCase{"blue/brightness", 7, 100, 100, "write led_file error", {"blue/trigger"}},
        FaultCase{"blue/brightness", 7, 0, 0, "write led_file error", {"blue/trigger"}},
        FaultCase{"blue/brightness", 0, 100, 100, "write led_file error", {}}));

}  // namespace
}  // namespace qorlight::testing
