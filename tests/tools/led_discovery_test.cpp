// SPDX-License-Identifier: MIT
// Discovery of the RGB indicator, called as the library and qorlight-check call it: the kernel's
// LED names taken apart, and the pick on each board of the table.
#include "light/led/led_discovery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tools/boards.h"
#include "tools/sysfs_board.h"

namespace qorlight::testing {
namespace {

struct NameCase {
  std::string name;
  led::LedName parts;
};

class LedNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(LedNameTest, SplitsIntoDeviceColorAndFunction) {
  const led::LedName parts = led::parse_led_name(GetParam().name);
  EXPECT_EQ(parts.device, GetParam().parts.device);
  EXPECT_EQ(parts.color, GetParam().parts.color);
  EXPECT_EQ(parts.function, GetParam().parts.function);
}

INSTANTIATE_TEST_SUITE_P(
    KernelNames, LedNameTest,
    ::testing::Values(NameCase{"red", {"", "red", ""}},
                      NameCase{"red:status", {"", "red", "status"}},
                      NameCase{"tcpm:red:status", {"tcpm", "red", "status"}},
                      NameCase{"mmc0::", {"mmc0", "", ""}},
                      NameCase{"input3::capslock", {"input3", "", "capslock"}},
                      NameCase{":red:", {"", "red", ""}}, NameCase{":status", {"", "", "status"}},
                      // A device part may hold colons of its own: the last two parts are the
                      // color and the function.
                      NameCase{"i2c:0-0030:rgb:status", {"i2c:0-0030", "rgb", "status"}},
                      NameCase{"", {"", "", ""}}));

std::string colors_of(const std::array<led::Channel, 3>& channels) {
  std::string text;
  for (const led::Channel channel : channels) {
    text += (text.empty() ? "" : " ") + std::string(led::color_of_channel(channel));
  }
  return text;
}

void expect_pick(const Board& board, const SysfsBoard& tree) {
  const led::Discovery discovery = led::discover_indicator(tree.class_dir());
  EXPECT_EQ(discovery.list_error, 0);
  EXPECT_EQ(discovery.devices.size(), board.leds.size());
  if (board.picked.empty()) {
    EXPECT_FALSE(discovery.indicator) << discovery.indicator->reason;
    EXPECT_FALSE(discovery.reason.empty());
    return;
  }
  ASSERT_TRUE(discovery.indicator) << discovery.reason;
  EXPECT_EQ(discovery.indicator->devices, board.picked);
  EXPECT_EQ(discovery.indicator->kind,
            board.picked.size() == 1 ? led::LedKind::kMulticolor : led::LedKind::kSeparate);
  if (!board.multi_index.empty()) {
    EXPECT_EQ(colors_of(discovery.indicator->multi_index), board.multi_index);
  }
  for (const led::LedDevice& device : discovery.devices) {
    const bool picked =
        std::find(board.picked.begin(), board.picked.end(), device.name) != board.picked.end();
    EXPECT_EQ(device.verdict == led::LedDevice::Verdict::kChosen, picked) << device.name;
    EXPECT_FALSE(device.reason.empty()) << device.name;
  }
}

class BoardDiscoveryTest : public ::testing::TestWithParam<Board> {};

TEST_P(BoardDiscoveryTest, PicksTheIndicator) {
  const SysfsBoard tree(GetParam().leds, GetParam().as_links);
  run_as_board_user(GetParam(), tree, expect_pick);
}

INSTANTIATE_TEST_SUITE_P(Boards, BoardDiscoveryTest, ::testing::ValuesIn(boards()),
                         [](const auto& info) { return board_name(info.param); });

// Only the class directory's entries that are devices count: a directory or a link to one.
TEST(DiscoveryEntriesTest, SkipsWhatIsNoDevice) {
  const SysfsBoard tree({BoardLed{"red"}, BoardLed{"green"}, BoardLed{"blue"}}, true);
  const std::filesystem::path class_dir = tree.class_dir();
  std::ofstream(class_dir / "uevent") << "\n";
  std::filesystem::create_directory_symlink(tree.root() / "nowhere", class_dir / "dangling");
  std::filesystem::create_symlink(class_dir / "uevent", class_dir / "file_link");
  const led::Discovery discovery = led::discover_indicator(tree.class_dir());
  std::vector<std::string> names;
  for (const led::LedDevice& device : discovery.devices) {
    names.push_back(device.name);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"blue", "green", "red"}));
  EXPECT_TRUE(discovery.indicator);
}

// A multi_index that is a link is not read through, as no LED class file is one.
TEST(DiscoveryEntriesTest, ReadsNoLinkInAFilesPlace) {
  const SysfsBoard tree({BoardLed{"rgb:status"}}, false);
  const std::filesystem::path device = std::filesystem::path(tree.class_dir()) / "rgb:status";
  std::ofstream(tree.root() / "elsewhere") << "red green blue\n";
  std::filesystem::create_symlink(tree.root() / "elsewhere", device / "multi_index");
  const led::Discovery discovery = led::discover_indicator(tree.class_dir());
  ASSERT_EQ(discovery.devices.size(), 1U);
  EXPECT_EQ(discovery.devices[0].multi_index.state, led::MultiIndex::State::kError);
  EXPECT_EQ(discovery.devices[0].multi_index.error, ELOOP);
  EXPECT_FALSE(discovery.indicator);
}

TEST(DiscoveryEntriesTest, ReportsADirectoryThatCannotBeListed) {
  const led::Discovery discovery = led::discover_indicator("/nonexistent/class/leds");
  EXPECT_EQ(discovery.list_error, ENOENT);
  EXPECT_TRUE(discovery.devices.empty());
  EXPECT_FALSE(discovery.indicator);
  EXPECT_EQ(discovery.reason, "cannot list /nonexistent/class/leds: No such file or directory");
}

}  // namespace
}  // namespace qorlight::testing
