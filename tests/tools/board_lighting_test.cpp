// SPDX-License-Identifier: MIT
// A build that discovers its LEDs, on each board of the table: the LEDs it picks get exactly the
// writes of their kind, each on its own maximum, and no other LED class file changes; where
// nothing qualifies, each call that writes fails, and a later one finds LEDs that appeared since.
// Each case runs in a process of its own, as the library keeps what it found for the process's
// life, with the board's tree where the test build looks (sys/class/leds of the working
// directory).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "light/led/led_maximum.h"
#include "qorlight/qorlight.h"
#include "support/light_fixture.h"
#include "support/log_capture.h"
#include "support/own_process.h"
#include "support/write_recorder.h"
#include "tools/boards.h"
#include "tools/sysfs_board.h"

namespace qorlight::testing {
namespace {
namespace fs = std::filesystem;

// Every lighting call shows this color, blinking: each channel lit, each at a level of its own,
// so that the order of a multicolor LED's intensities shows.
constexpr std::array<const char*, 3> kColors = {"red", "green", "blue"};
constexpr std::array<uint32_t, 3> kBytes = {0xFF, 0x80, 0x40};
constexpr int32_t kOnTime = 500;
constexpr int32_t kOffTime = 250;
constexpr int32_t kNotificationLight = 2;

QorLightEffect blinking_color() {
  return effect_of(kBytes[0] << 16 | kBytes[1] << 8 | kBytes[2], 1, kOnTime, kOffTime);
}

const Record kNoIndicator{kError, "no RGB indicator LED found"};

// Every file of each LED class device in `class_dir`, "red:status/brightness", with its content,
// or "<unreadable>" for one this user cannot read, or "<special>" for one that is no regular file
// (and whose open could wait).
std::map<std::string, std::string> files_of(const fs::path& class_dir) {
  std::map<std::string, std::string> files;
  for (const fs::directory_entry& device : fs::directory_iterator(class_dir)) {
    for (const fs::directory_entry& file : fs::directory_iterator(device.path())) {
      const std::string name =
          device.path().filename().string() + "/" + file.path().filename().string();
      if (!file.is_regular_file()) {
        files[name] = "<special>";
        continue;
      }
      std::ifstream in(file.path());
      std::ostringstream content;
      if (in.is_open()) {
        content << in.rdbuf();
      }
      files[name] = in.is_open() ? content.str() : "<unreadable>";
    }
  }
  return files;
}

// A step of a lighting call: a write of `content` to `file`, or, without content, a read.
struct Step {
  std::string file;
  std::optional<std::string> content;
};

int32_t max_brightness_of(const Board& board, const std::string& device) {
  for (const BoardLed& led : board.leds) {
    if (led.name == device) {
      return std::atoi(led.max_brightness.c_str());
    }
  }
  ADD_FAILURE() << board.name << " has no LED " << device;
  return 0;
}

uint32_t byte_of(const std::string& color) {
  for (std::size_t channel = 0; channel < kColors.size(); ++channel) {
    if (color == kColors[channel]) {
      return kBytes[channel];
    }
  }
  ADD_FAILURE() << "no channel " << color;
  return 0;
}

std::string level(uint32_t byte, int32_t max) { return std::to_string(led::level_of(byte, max)); }

bool has_trigger_file(const Board& board, const std::string& device) {
  for (const BoardLed& led : board.leds) {
    if (led.name == device) {
      return led.trigger.has_value();
    }
  }
  ADD_FAILURE() << board.name << " has no LED " << device;
  return false;
}

// The steps of `blinking_color()` on the LEDs `board` picks, when none fails: for three separate
// LEDs those of the trigger-aware mode, red, green then blue; for a multicolor LED those of the
// multicolor mode, its intensities in its multi_index order; for a single LED those of one
// trigger-aware channel at the level of the brightest byte. Each maximum is read before it is
// needed, and an LED without a trigger file gets no trigger write.
std::vector<Step> lighting_steps(const Board& board) {
  std::vector<Step> steps;
  const auto trigger = [&](const std::string& device, const char* name) {
    if (has_trigger_file(board, device)) {
      steps.push_back({device + "/trigger", name});
    }
  };
  const auto blink = [&](const std::string& device) {
    trigger(device, "timer");
    steps.push_back({device + "/delay_on", std::to_string(kOnTime)});
    steps.push_back({device + "/delay_off", std::to_string(kOffTime)});
  };
  if (picked_kind(board) == led::LedKind::kSingle) {
    const std::string& device = board.picked.front();
    steps.push_back({device + "/max_brightness", std::nullopt});
    trigger(device, "none");
    steps.push_back({device + "/brightness", level(*std::max_element(kBytes.begin(), kBytes.end()),
                                                   max_brightness_of(board, device))});
    blink(device);
    return steps;
  }
  if (picked_kind(board) == led::LedKind::kMulticolor) {
    const std::string& device = board.picked.front();
    const int32_t max = max_brightness_of(board, device);
    std::istringstream colors(board.multi_index);
    std::string intensities;
    for (std::string color; colors >> color;) {
      intensities += (intensities.empty() ? "" : " ") + level(byte_of(color), max);
    }
    steps.push_back({device + "/max_brightness", std::nullopt});
    trigger(device, "none");
    steps.push_back({device + "/multi_intensity", intensities});
    steps.push_back({device + "/brightness", std::to_string(max)});
    blink(device);
    return steps;
  }
  for (std::size_t channel = 0; channel < board.picked.size(); ++channel) {
    const std::string& device = board.picked[channel];
    steps.push_back({device + "/max_brightness", std::nullopt});
    trigger(device, "none");
    steps.push_back(
        {device + "/brightness", level(kBytes[channel], max_brightness_of(board, device))});
    blink(device);
  }
  return steps;
}

// Lights `blinking_color()` and checks its status, records, writes and the files it leaves in
// `class_dir` against what `board` says.
void expect_lighting(const Board& board, const fs::path& class_dir) {
  const std::map<std::string, std::string> before = files_of(class_dir);
  WriteRecorder writes(class_dir);
  LogCapture log;
  const int32_t status = turn_on(kNotificationLight, blinking_color());

  std::vector<Record> records;
  std::vector<std::string> written;
  std::map<std::string, std::string> after = before;
  if (board.picked.empty()) {
    records.push_back(kNoIndicator);
  } else {
    for (const Step& step : lighting_steps(board)) {
      if (step.file == board.lighting_fault.file) {
        break;
      }
      if (step.content) {
        written.push_back(step.file);
        after[step.file] = *step.content;
      }
    }
    for (const std::string& text : board.lighting_fault.records) {
      records.push_back({kError, text});
    }
  }
  EXPECT_EQ(status, records.empty() ? 0 : -1);
  EXPECT_EQ(log.records(), records);
  EXPECT_EQ(writes.take(), written);
  EXPECT_EQ(files_of(class_dir), after);
}

void expect_board_lighting(const Board& board, const SysfsBoard& tree) {
  expect_lighting(board, tree.class_dir());
}

class BoardLightingTest : public ::testing::TestWithParam<Board> {};

TEST_P(BoardLightingTest, DrivesThePickedLedsAndNoOther) {
  const SysfsBoard tree(GetParam().leds, GetParam().as_links);
  run_in_own_process([&] {
    fs::current_path(tree.root());
    run_as_board_user(GetParam(), tree, expect_board_lighting);
  });
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardLightingTest, ::testing::ValuesIn(boards()),
                         [](const auto& info) { return board_name(info.param); });

struct SingleLedCase {
  uint32_t color;
  int32_t flash_mode;
  /// The files written, in order, and what each then holds.
  std::vector<std::pair<std::string, std::string>> writes;
};

// A single LED shows a color at the level of its brightest byte on its maximum, trigger-aware as
// one separate LED; black, and a turn-off, write 0 to its brightness alone.
TEST(SingleLedTest, ShowsTheBrightestByteOnItsMaximum) {
  BoardLed status{"white:status"};
  status.max_brightness = "511\n";
  const SysfsBoard tree({status, BoardLed{"white:flash"}}, false);
  const std::vector<SingleLedCase> cases = {
      // 0x40 of 511 is 128, 0x80 is 257.
      {0x204010, 0, {{"white:status/trigger", "none"}, {"white:status/brightness", "128"}}},
      {0x800000, 0, {{"white:status/trigger", "none"}, {"white:status/brightness", "257"}}},
      {0x0000FF,
       1,
       {{"white:status/trigger", "none"},
        {"white:status/brightness", "511"},
        {"white:status/trigger", "timer"},
        {"white:status/delay_on", std::to_string(kOnTime)},
        {"white:status/delay_off", std::to_string(kOffTime)}}},
      {0x000000, 0, {{"white:status/brightness", "0"}}},
  };
  run_in_own_process([&] {
    fs::current_path(tree.root());
    const fs::path class_dir = tree.class_dir();
    LogCapture log;
    for (const SingleLedCase& step : cases) {
      std::map<std::string, std::string> after = files_of(class_dir);
      std::vector<std::string> written;
      for (const auto& [file, content] : step.writes) {
        written.push_back(file);
        after[file] = content;
      }
      WriteRecorder writes(class_dir);
      EXPECT_EQ(
          turn_on(kNotificationLight, effect_of(step.color, step.flash_mode, kOnTime, kOffTime)),
          0);
      EXPECT_EQ(writes.take(), written) << std::hex << step.color;
      EXPECT_EQ(files_of(class_dir), after) << std::hex << step.color;
    }
    WriteRecorder writes(class_dir);
    EXPECT_EQ(turn_off(kNotificationLight), 0);
    EXPECT_EQ(writes.take(), std::vector<std::string>{"white:status/brightness"});
    EXPECT_TRUE(log.records().empty());
  });
}

// A turn-off whose write fails logs the file's record alone, as for the other kinds.
TEST(SingleLedTest, TurnOffThatFailsLogsTheFilesRecord) {
  const SysfsBoard tree({BoardLed{"white:status"}}, false);
  tree.make_fifo("white:status/brightness");
  run_in_own_process([&] {
    fs::current_path(tree.root());
    LogCapture log;
    EXPECT_EQ(turn_off(kNotificationLight), -1);
    EXPECT_EQ(log.records(), (std::vector<Record>{{kError, "write led_file error"}}));
  });
}

BoardLed led_of_max_1(std::string name) {
  BoardLed led{std::move(name)};
  led.max_brightness = "1\n";
  return led;
}

// LEDs whose driver loads after the first calls are found by the next call, which drives them;
// they stay the LEDs of the process even when a candidate that discovery would prefer appears
// later.
TEST(LedsFoundLaterTest, AreFoundByTheNextCallAndKept) {
  const SysfsBoard tree({BoardLed{"white:indicator"}}, false);
  run_in_own_process([&] {
    fs::current_path(tree.root());
    const fs::path class_dir = tree.class_dir();
    const std::map<std::string, std::string> before = files_of(class_dir);
    LogCapture log;
    EXPECT_EQ(turn_on(kNotificationLight, blinking_color()), -1);
    EXPECT_EQ(turn_off(kNotificationLight), -1);
    EXPECT_EQ(log.records(), (std::vector<Record>{kNoIndicator, kNoIndicator}));
    EXPECT_EQ(files_of(class_dir), before);

    const Board loaded{"loaded",
                       {BoardLed{"white:indicator"}, led_of_max_1("red:indicator"),
                        led_of_max_1("green:indicator"), led_of_max_1("blue:indicator")},
                       {"red:indicator", "green:indicator", "blue:indicator"}};
    for (std::size_t led = 1; led < loaded.leds.size(); ++led) {
      tree.add(loaded.leds[led]);
    }
    expect_lighting(loaded, class_dir);

    BoardLed preferred{"rgb:status"};
    preferred.multi_index = "red green blue\n";
    tree.add(preferred);
    WriteRecorder writes(class_dir);
    log.clear();
    EXPECT_EQ(turn_off(kNotificationLight), 0);
    EXPECT_EQ(writes.take(),
              (std::vector<std::string>{"red:indicator/brightness", "green:indicator/brightness",
                                        "blue:indicator/brightness"}));
    EXPECT_TRUE(log.records().empty());
    expect_lighting(loaded, class_dir);
  });
}

}  // namespace
}  // namespace qorlight::testing
