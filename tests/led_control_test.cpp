// SPDX-License-Identifier: MIT
#include "light/led/led_control.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "led_tree/led_tree.h"
#include "light/led/flash.h"
#include "light/led/led_file.h"
#include "light/led/led_files.h"
#include "light/led/separate_leds.h"
#include "support/log_capture.h"
#include "support/write_recorder.h"

namespace qorlight::led {
namespace {

using ::qorlight::testing::FileFault;
using ::qorlight::testing::kError;
using ::qorlight::testing::kUntouched;
using ::qorlight::testing::LedTree;
using ::qorlight::testing::LogCapture;
using ::qorlight::testing::Record;
using ::qorlight::testing::WriteRecorder;
using Files = std::vector<std::string>;

// The flash a request of flash mode 1 with these times asks for (`flash_of`).
Flash blinking(int32_t on_time, int32_t off_time) { return flash_of({1, on_time, off_time}, 0); }

// The tests reach the tree through paths relative to the working directory ("sys/class/leds/..."),
// so `tree` has to exist before the code under test runs. A test calls the LED code and then
// compares up to three results: the file contents through tree.read(), the order of the completed
// writes through writes.take(), and the error records in `log`.
class LedControlTest : public ::testing::Test {
 protected:
  LedTree tree;
  LogCapture log;
  // Built from `tree`, so it must be declared after it. Members are destroyed in reverse order, so
  // the recorder also ends before the tree does.
  WriteRecorder writes{tree};
};

struct DecimalCase {
  int32_t value;
  const char* text;
};

class WriteIntTest : public LedControlTest, public ::testing::WithParamInterface<DecimalCase> {};

TEST_P(WriteIntTest, ReplacesTheWholeContentWithTheDecimalText) {
  ASSERT_EQ(write_int(LedTree::path_of("red/brightness").c_str(), GetParam().value), 0);
  EXPECT_EQ(tree.read("red/brightness"), GetParam().text);
  EXPECT_TRUE(log.records().empty());
}

// 300 and -1 show that write_int does not clamp to a brightness range. INT32_MIN is the edge case
// for the conversion: its magnitude, 2147483648, does not fit in an int32_t, so code that negates
// the value first would overflow.
INSTANTIATE_TEST_SUITE_P(Values, WriteIntTest,
                         ::testing::Values(DecimalCase{0, "0"}, DecimalCase{7, "7"},
                                           DecimalCase{255, "255"}, DecimalCase{300, "300"},
                                           DecimalCase{-1, "-1"},
                                           DecimalCase{INT32_MIN, "-2147483648"},
                                           DecimalCase{INT32_MAX, "2147483647"}));

// The directory must already exist: "red" does, so a new file appears in it, while the absent
// "amber" gives -1 and is not created along the way. The empty log shows that write_int reports
// failure by its return value alone; the error records come from its callers.
TEST_F(LedControlTest, WriteIntCreatesAMissingFileButNoDirectory) {
  EXPECT_EQ(write_int("sys/class/leds/red/new_file", 5), 0);
  EXPECT_EQ(tree.read("red/new_file"), "5");
  EXPECT_EQ(write_int("sys/class/leds/amber/brightness", 5), -1);
  EXPECT_FALSE(std::filesystem::exists("sys/class/leds/amber"));
  EXPECT_TRUE(log.records().empty());
}

TEST_F(LedControlTest, WriteIntFailsOnEveryBrokenFile) {
  for (FileFault fault :
       {FileFault::kMissingDevice, FileFault::kDirectoryInPlace, FileFault::kLinkToDevFull}) {
    // Each fault starts from a fresh tree, so that an earlier fault at the same path cannot cause
    // the failure being checked.
    tree.reset();
    tree.break_file("green/delay_on", fault);
    EXPECT_EQ(write_int(LedTree::path_of("green/delay_on").c_str(), 1), -1)
        << static_cast<int>(fault);
  }
  EXPECT_TRUE(log.records().empty());
}

// What stands at the file's path instead of a file, and what the link points to.
struct LinkCase {
  // Becomes the suffix of the test's name, so it must be unique in the suite and made of letters,
  // digits and underscores.
  const char* name;
  const char* target;  // relative to the tree's root, or absolute
  // At most one of the two flags is set in a case. With neither, the link points to something that
  // is absent or, for an absolute target, to what the system has there.
  bool make_target_file;
  bool make_target_directory;
};

class LinkInPlaceTest : public LedControlTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkInPlaceTest, IsRefusedAndItsTargetStaysUntouched) {
  namespace fs = std::filesystem;
  const LinkCase& link = GetParam();
  // A relative link target would be resolved from the link's own directory, not from the working
  // directory, so the target is spelled out from the tree's root.
  const fs::path target =
      fs::path(link.target).is_absolute() ? fs::path(link.target) : tree.root() / link.target;
  if (link.make_target_file) {
    // The temporary stream closes at the end of this statement, so "victim" is in the file before
    // the code under test runs.
    std::ofstream(target) << "victim";
  }
  if (link.make_target_directory) {
    fs::create_directory(target);
  }
  const std::string path = LedTree::path_of("red/brightness");
  // create_symlink fails if something already has the name, so the tree's regular file has to go
  // first.
  fs::remove(path);
  fs::create_symlink(target, path);

  EXPECT_EQ(write_int(path.c_str(), 255), -1);
  EXPECT_EQ(set_bright_control(fixed_leds(), G_RED_LED, 255, Steady{}), -1);
  // Two calls failed but there is one record: write_int is silent, and set_bright_control logs the
  // failure of its brightness write.
  EXPECT_EQ(log.records(), (std::vector<Record>{{kError, "write led_file error"}}));
  std::error_code error;
  if (link.make_target_file) {
    std::ifstream in(target);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "victim");
  } else if (link.make_target_directory) {
    // Still empty, so no file was created inside the directory the link leads to.
    EXPECT_TRUE(fs::is_empty(target));
  } else if (!fs::path(link.target).is_absolute()) {
    // For the dangling link, the write must not have created the target outside the LED's
    // directory. symlink_status does not follow a link at the target, so even a dangling one there
    // would be noticed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target, error)));
  }
  // The link must survive as well: a write that replaced it with a regular file would leave the
  // target untouched and still be wrong.
  EXPECT_TRUE(fs::is_symlink(path));
}

INSTANTIATE_TEST_SUITE_P(Links, LinkInPlaceTest,
                         ::testing::Values(LinkCase{"RegularFile", "victim", true, false},
                                           LinkCase{"Dangling", "created_outside", false, false},
                                           LinkCase{"Directory", "victim_directory", false, true},
                                           LinkCase{"FullDevice", "/dev/full", false, false}),
                         [](const ::testing::TestParamInfo<LinkCase>& info) {
                           return std::string(info.param.name);
                         });

// On every kernel /sys/class/leds/<name> is itself a link into /sys/devices.
TEST_F(LedControlTest, LedDirectoryReachedThroughALinkIsWritten) {
  namespace fs = std::filesystem;
  // Moves the real directory to the tree's root and puts a link in its old place. A link is
  // refused as the last component of the path, as LinkInPlaceTest shows, but must be followed in
  // the directories before it.
  fs::rename(LedTree::path_of("red"), "device_red");
  fs::create_directory_symlink(tree.root() / "device_red", LedTree::path_of("red"));
  EXPECT_EQ(write_int(LedTree::path_of("red/brightness").c_str(), 42), 0);
  EXPECT_EQ(tree.read("red/brightness"), "42");
}

// A file that opens but rejects the value, as a kernel attribute does: the character device of
// /dev/full itself in place of the file. Needs the right to make device nodes.
TEST_F(LedControlTest, WriteIntFailsWhenTheWriteItselfFails) {
  const std::string path = LedTree::path_of("red/brightness");
  std::filesystem::remove(path);
  // Character device 1:7 is /dev/full on Linux: it opens normally and every write to it fails with
  // ENOSPC.
  if (::mknod(path.c_str(), S_IFCHR | 0600, ::makedev(1, 7)) != 0) {
    GTEST_SKIP() << "cannot make a device node here";
  }
  // On a nodev mount mknod can succeed while open fails. Without this probe write_int would then
  // return -1 from its open, and the test would pass without having reached the write.
  const int probe = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (probe < 0) {
    GTEST_SKIP() << "device nodes cannot be opened here (nodev)";
  }
  ::close(probe);
  EXPECT_EQ(write_int(path.c_str(), 1), -1);
}

TEST_F(LedControlTest, ChannelOutOfRangeWritesNothing) {
  // The times are both positive, so a call that got past the channel check would have brightness
  // and two delays to write.
  for (int32_t channel : {0, 4, -1}) {
    EXPECT_EQ(set_bright_control(fixed_leds(), channel, 255, blinking(500, 500)), -1) << channel;
  }
  EXPECT_EQ(log.records(), std::vector<Record>(3, {kError, "set bright control parameter err"}));
  EXPECT_TRUE(writes.take().empty());
}

struct BlinkCase {
  int32_t on_time;
  int32_t off_time;
  Files written;  // closed after writing, in order
  const char* delay_on;
  const char* delay_off;
};

class BlinkConditionTest : public LedControlTest,
                           public ::testing::WithParamInterface<BlinkCase> {};

// Brightness 0 is used throughout, so the cases also show that a dark channel still gets its
// delays. With times 500 and 0, one is not positive and brightness alone is written; 1 and 1 are
// the smallest pair that blinks. 1000 and 300 differ, so exchanged delays would be noticed.
TEST_P(BlinkConditionTest, DelaysAreWrittenOnlyWhenBothTimesArePositive) {
  const BlinkCase& blink = GetParam();
  ASSERT_EQ(
      set_bright_control(fixed_leds(), G_BLUE_LED, 0, blinking(blink.on_time, blink.off_time)), 0);
  EXPECT_EQ(writes.take(), blink.written);
  EXPECT_EQ(tree.read("blue/brightness"), "0");
  EXPECT_EQ(tree.read("blue/delay_on"), blink.delay_on);
  EXPECT_EQ(tree.read("blue/delay_off"), blink.delay_off);
}

const Files kBrightnessOnly{"blue/brightness"};
const Files kWithDelays{"blue/brightness", "blue/delay_on", "blue/delay_off"};

INSTANTIATE_TEST_SUITE_P(
    Times, BlinkConditionTest,
    ::testing::Values(BlinkCase{0, 0, kBrightnessOnly, kUntouched, kUntouched},
                      BlinkCase{500, 0, kBrightnessOnly, kUntouched, kUntouched},
                      BlinkCase{0, 500, kBrightnessOnly, kUntouched, kUntouched},
                      BlinkCase{-5, 500, kBrightnessOnly, kUntouched, kUntouched},
                      BlinkCase{500, -5, kBrightnessOnly, kUntouched, kUntouched},
                      BlinkCase{1, 1, kWithDelays, "1", "1"},
                      BlinkCase{1000, 300, kWithDelays, "1000", "300"}));

struct ChannelFaultCase {
  const char* broken;
  const char* message;
  Files written;  // closed after writing, in order
};

// A failure ends the channel without undoing what was written: with delay_off broken, brightness
// and delay_on stay written and are recorded. With brightness broken, neither delay is attempted.
class ChannelFaultTest : public LedControlTest,
                         public ::testing::WithParamInterface<ChannelFaultCase> {};

TEST_P(ChannelFaultTest, StopsAtTheFailedFileAndNamesIt) {
  tree.break_file(GetParam().broken, FileFault::kLinkToDevFull);
  EXPECT_EQ(set_bright_control(fixed_leds(), G_GREEN_LED, 9, blinking(200, 300)), -1);
  EXPECT_EQ(log.records(), (std::vector<Record>{{kError, GetParam().message}}));
  EXPECT_EQ(writes.take(), GetParam().written);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ChannelFaultTest,
    ::testing::Values(ChannelFaultCase{"green/brightness", "write led_file error", {}},
                      ChannelFaultCase{
                          "green/delay_on", "write delay_on_file error", {"green/brightness"}},
                      ChannelFaultCase{"green/delay_off",
                                       "write delay_off_file error",
                                       {"green/brightness", "green/delay_on"}}));

// The two colors differ in the top byte alone and must give the same result: 0xFF is 255, 0x80 is
// 128 and 0x00 is 0. take() also empties the recorder, so each pass compares its own writes.
TEST_F(LedControlTest, ColorSplitsIntoRedGreenBlueInOrderIgnoringTheTopByte) {
  for (uint32_t color : {0x00FF8000U, 0xABFF8000U}) {
    ASSERT_EQ(set_brightness_and_delay(color, Steady{}), 0);
    EXPECT_EQ(writes.take(), (Files{"red/brightness", "green/brightness", "blue/brightness"}));
    EXPECT_EQ(tree.read("red/brightness"), "255");
    EXPECT_EQ(tree.read("green/brightness"), "128");
    EXPECT_EQ(tree.read("blue/brightness"), "0");
  }
  // 0x12, 0x34 and 0x56 are 18, 52 and 86, three different values that reveal a swapped channel.
  // The off time of 0 makes this a steady light, so no delay files are expected.
  ASSERT_EQ(set_brightness_and_delay(0xAB123456U, blinking(1000, 0)), 0);
  EXPECT_EQ(writes.take(), (Files{"red/brightness", "green/brightness", "blue/brightness"}));
  EXPECT_EQ(tree.read("red/brightness"), "18");
  EXPECT_EQ(tree.read("green/brightness"), "52");
  EXPECT_EQ(tree.read("blue/brightness"), "86");
  EXPECT_TRUE(log.records().empty());
}

TEST_F(LedControlTest, BlinkingColorSetsEachChannelWholeBeforeTheNext) {
  ASSERT_EQ(set_brightness_and_delay(0, blinking(500, 500)), 0);
  // The expected order is that of LedTree::file_names(), so reordering that list changes what this
  // test demands of the write order.
  EXPECT_EQ(writes.take(), Files(LedTree::file_names().begin(), LedTree::file_names().end()));
  for (const char* device : {"red", "green", "blue"}) {
    EXPECT_EQ(tree.read(std::string(device) + "/brightness"), "0");
    EXPECT_EQ(tree.read(std::string(device) + "/delay_on"), "500");
    EXPECT_EQ(tree.read(std::string(device) + "/delay_off"), "500");
  }
}

}  // namespace
}  // namespace qorlight::led
