// SPDX-License-Identifier: MIT
// A build that discovers its LEDs, on a kernel built without LED triggers: its LEDs have no
// trigger file, nor the delay files that only the timer trigger makes, and sysfs lets nobody
// create a file. The library writes no trigger there, so a steady color, black and a turn-off
// show; a blink fails at its delay file with the records of a failed write. Built for each row of
// the table that discovers; each case runs in a process of its own, where the library looks for
// its LEDs anew, and as the unprivileged user when the suite runs as root, which could create the
// missing files in the test's tree.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "led_tree/led_modes.h"
#include "led_tree/led_tree.h"
#include "qorlight/qorlight.h"
#include "support/light_fixture.h"
#include "support/log_capture.h"
#include "support/own_process.h"
#include "support/unprivileged_user.h"
#include "support/write_recorder.h"

namespace qorlight::testing {
namespace {
namespace fs = std::filesystem;

constexpr const LedMode& kMode = led_mode_named(QORLIGHT_LED_MODE_NAME);

// The LED class directory of channel 0 (red), 1 (green) or 2 (blue): a multicolor or single LED's
// for all.
std::string led_of(std::size_t channel) { return kMode.leds[channel]; }

// The multi_intensity of the levels `red`, `green` and `blue`: in the mode's multi_index order.
std::string intensities(int red, int green, int blue) {
  const int levels[] = {red, green, blue};
  std::string text;
  for (const char* color : kMode.multi_index) {
    text += (text.empty() ? "" : " ") + std::to_string(levels[channel_of_color(color)]);
  }
  return text;
}

/// One closed write: the file ("red:status/brightness") and what it holds afterwards.
struct Write {
  std::string file;
  std::string content;
};

/// What a request gives on LEDs of one kind.
struct Outcome {
  int32_t status;
  std::vector<Record> records;
  std::vector<Write> writes;
};

struct RequestCase {
  const char* name;
  std::function<int32_t()> request;
  Outcome separate;
  Outcome multicolor;
  Outcome single;

  const Outcome& of_mode() const {
    switch (kMode.kind) {
      case led::LedKind::kMulticolor:
        return multicolor;
      case led::LedKind::kSingle:
        return single;
      case led::LedKind::kSeparate:
        break;
    }
    return separate;
  }
};

void PrintTo(const RequestCase& request, std::ostream* out) { *out << request.name; }

class LedsWithoutTriggersTest : public ::testing::TestWithParam<RequestCase> {
 protected:
  // The mode's tree as a kernel without triggers has it: no trigger, delay_on or delay_off, and
  // each LED's directory closed to new files.
  void SetUp() override {
    for (const std::string& file : tree.files()) {
      const std::string attribute = fs::path(file).filename();
      if (attribute == "trigger" || attribute == "delay_on" || attribute == "delay_off") {
        fs::remove(LedTree::path_of(file));
      }
    }
    if (::geteuid() == 0) {
      give_to_unprivileged_user(tree.root());
    }
    for (const char* led : kMode.leds) {
      fs::permissions(LedTree::path_of(led), fs::perms::owner_read | fs::perms::owner_exec |
                                                 fs::perms::group_read | fs::perms::group_exec |
                                                 fs::perms::others_read | fs::perms::others_exec);
    }
  }

  // Opens the directories again, so that the tree can be removed by whoever made it.
  void TearDown() override {
    for (const char* led : kMode.leds) {
      fs::permissions(LedTree::path_of(led), fs::perms::owner_write, fs::perm_options::add);
    }
  }

  // As the user the tree belongs to, in a process of its own.
  static void run_as_tree_user(const std::function<void()>& check) {
    if (::geteuid() == 0) {
      run_as_unprivileged_user(check);
    } else {
      run_in_own_process(check);
    }
  }

  LedTree tree{kMode};
};

TEST_P(LedsWithoutTriggersTest, WritesNoTriggerAndABlinkFailsAtItsDelayFile) {
  const Outcome& expected = GetParam().of_mode();
  run_as_tree_user([&] {
    WriteRecorder writes(tree);
    LogCapture log;
    EXPECT_EQ(GetParam().request(), expected.status);
    EXPECT_EQ(log.records(), expected.records);
    std::vector<std::string> written;
    for (const Write& write : expected.writes) {
      written.push_back(write.file);
    }
    EXPECT_EQ(writes.take(), written);
    for (const Write& write : expected.writes) {
      EXPECT_EQ(tree.read(write.file), write.content) << write.file;
    }
  });
  for (const char* led : kMode.leds) {
    for (const char* missing : {"trigger", "delay_on", "delay_off"}) {
      EXPECT_FALSE(fs::exists(LedTree::path_of(std::string(led) + "/" + missing))) << missing;
    }
  }
}

std::vector<Write> brightness_of_each(const std::vector<const char*>& levels) {
  std::vector<Write> writes;
  for (std::size_t channel = 0; channel < levels.size(); ++channel) {
    writes.push_back({led_of(channel) + "/brightness", levels[channel]});
  }
  return writes;
}

const Record kDelayOnFailed{kError, "write delay_on_file error"};

// A single LED shows the level of the brightest byte.
INSTANTIATE_TEST_SUITE_P(
    Requests, LedsWithoutTriggersTest,
    ::testing::Values(RequestCase{"Steady",
                                  [] { return turn_on(1, effect_of(0x123456)); },
                                  {0, {}, brightness_of_each({"18", "52", "86"})},
                                  {0,
                                   {},
                                   {{led_of(0) + "/multi_intensity", intensities(18, 52, 86)},
                                    {led_of(0) + "/brightness", "255"}}},
                                  {0, {}, brightness_of_each({"86"})}},
                      RequestCase{"Blinking",
                                  [] { return turn_on(1, effect_of(0x120056, 1, 500, 250)); },
                                  {-1,
                                   {kDelayOnFailed, {kError, "operate G_RED_LED error"}},
                                   brightness_of_each({"18"})},
                                  {-1,
                                   {kDelayOnFailed, {kError, "operate G_RGB_LED error"}},
                                   {{led_of(0) + "/multi_intensity", intensities(18, 0, 86)},
                                    {led_of(0) + "/brightness", "255"}}},
                                  {-1,
                                   {kDelayOnFailed, {kError, "operate G_MONO_LED error"}},
                                   brightness_of_each({"86"})}},
                      RequestCase{"BlinkingBlack",
                                  [] { return turn_on(2, effect_of(0x000000, 1, 100, 100)); },
                                  {0, {}, brightness_of_each({"0", "0", "0"})},
                                  {0, {}, {{led_of(0) + "/brightness", "0"}}},
                                  {0, {}, brightness_of_each({"0"})}},
                      RequestCase{"TurnOff",
                                  [] { return turn_off(1); },
                                  {0, {}, brightness_of_each({"0", "0", "0"})},
                                  {0, {}, {{led_of(0) + "/brightness", "0"}}},
                                  {0, {}, brightness_of_each({"0"})}}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qorlight::testing
