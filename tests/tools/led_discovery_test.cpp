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
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/boards.h"
#include "tools/sysfs_board.h"

namespace qorlight::testing {
namespace {

// Pins how LED names are split and which devices discovery picks, using class directories built on
// disk. A board row becomes a SysfsBoard, and expect_pick runs discovery on it through
// run_as_board_user, so that a row's file modes take effect, then compares the pick with the row.
// The remaining tests build small trees of their own, or look a row up by name, to settle which
// entries count as devices and whose multi_index is read.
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

// A name without a colon is expected to be a color alone, and one colon parts color from function
// with no device. An empty part keeps its place, so "input3::capslock" has device input3, no color
// and function capslock.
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

// Joins the channels with single spaces, the form of Board::multi_index: blue, green and red in
// that order give "blue green red".
std::string colors_of(const std::array<led::Channel, 3>& channels) {
  std::string text;
  for (const led::Channel channel : channels) {
    text += (text.empty() ? "" : " ") + std::string(led::color_of_channel(channel));
  }
  return text;
}

// Returns void because ASSERT_TRUE leaves the function with a plain return, and has the signature
// that run_as_board_user takes.
void expect_pick(const Board& board, const SysfsBoard& tree) {
  const led::Discovery discovery = led::discover_indicator(tree.class_dir());
  EXPECT_EQ(discovery.list_error, 0);
  EXPECT_EQ(discovery.devices.size(), board.leds.size());
  if (board.picked.empty()) {
    // The message is evaluated only when the expectation fails, which is when there is an
    // indicator, so the dereference in it has something to read.
    EXPECT_FALSE(discovery.indicator) << discovery.indicator->reason;
    EXPECT_FALSE(discovery.reason.empty());
    return;
  }
  // An assertion rather than an expectation: the lines below dereference the indicator.
  ASSERT_TRUE(discovery.indicator) << discovery.reason;
  // Compared as vectors, so the order counts too: red, green, blue for three single-color devices.
  EXPECT_EQ(discovery.indicator->devices, board.picked);
  EXPECT_EQ(discovery.indicator->kind, picked_kind(board));
  if (!board.multi_index.empty()) {
    EXPECT_EQ(colors_of(discovery.indicator->multi_index), board.multi_index);
  }
  for (const led::LedDevice& device : discovery.devices) {
    const bool picked =
        std::find(board.picked.begin(), board.picked.end(), device.name) != board.picked.end();
    // Holds in both directions: a picked device must be marked chosen, and one that is not picked
    // must not be.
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
  // Built with links, so the three LEDs show that a link to a directory counts, while the entries
  // added below are a plain file, a link to nothing and a link to a file.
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
  // The LEDs were given as red, green, blue; the expected list is in name order.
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
  // The link leads to a readable list of three colors, so following it would give a usable
  // multi_index. The expected outcome is an error instead, with ELOOP, which open(2) gives for a
  // symbolic link under O_NOFOLLOW.
  EXPECT_EQ(discovery.devices[0].multi_index.state, led::MultiIndex::State::kError);
  EXPECT_EQ(discovery.devices[0].multi_index.error, ELOOP);
  EXPECT_FALSE(discovery.indicator);
}

// Throws for an unknown name, so that renaming a row in the table fails the test that relies on
// it. The reference points into the vector that boards() returns.
const Board& board_named(const std::string& name) {
  const auto found = std::find_if(boards().begin(), boards().end(),
                                  [&](const Board& board) { return board.name == name; });
  if (found == boards().end()) {
    throw std::invalid_argument("no board " + name);
  }
  return *found;
}

struct ReadsCase {
  std::string board;
  /// The devices whose multi_index discovery reads, by name.
  std::set<std::string> read;
};

class DiscoveryReadsTest : public ::testing::TestWithParam<ReadsCase> {};

// The later kinds of candidate are looked for only where the first finds none: the multi_index of
// an enumerated function's LED or a sibling LED is read only then, and an input device's never.
TEST_P(DiscoveryReadsTest, ReadOnlyTheMultiIndexTheRuleNeeds) {
  const Board& board = board_named(GetParam().board);
  // The row's LEDs alone are used: its modes and FIFOs are not applied, and its devices are plain
  // directories whatever as_links says.
  const SysfsBoard tree(board.leds, false);
  const led::Discovery discovery = led::discover_indicator(tree.class_dir());
  std::set<std::string> read;
  for (const led::LedDevice& device : discovery.devices) {
    // Any state but kNotRead counts as read, including a read that ended in an error.
    if (device.multi_index.state != led::MultiIndex::State::kNotRead) {
      read.insert(device.name);
    }
  }
  EXPECT_EQ(read, GetParam().read);
}

// The sets are compared whole, so a device left out of one must stay unread: beside game
// controllers, just the three indicator LEDs may be read. The board's name also becomes the test's
// name, which googletest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Boards, DiscoveryReadsTest,
    ::testing::Values(
        ReadsCase{"first_kind_before_later_ones",
                  {"blue:indicator", "green:indicator", "red:indicator", "white:status"}},
        ReadsCase{"channel_letters", {"lp5523:b", "lp5523:g", "lp5523:r"}},
        ReadsCase{"enumerated_functions",
                  {"blue:status-1", "green:status-1", "red:status-1", "rgb:indicator-0"}},
        ReadsCase{"game_controllers_beside_the_indicator",
                  {"blue:indicator", "green:indicator", "red:indicator"}}),
    [](const auto& info) { return info.param.board; });

TEST(DiscoveryEntriesTest, ReportsADirectoryThatCannotBeListed) {
  const led::Discovery discovery = led::discover_indicator("/nonexistent/class/leds");
  EXPECT_EQ(discovery.list_error, ENOENT);
  EXPECT_TRUE(discovery.devices.empty());
  EXPECT_FALSE(discovery.indicator);
  // The reason ends in the system's text for ENOENT, after the directory as it was passed.
  EXPECT_EQ(discovery.reason, "cannot list /nonexistent/class/leds: No such file or directory");
}

}  // namespace
}  // namespace qorlight::testing
