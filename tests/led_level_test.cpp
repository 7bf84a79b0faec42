// SPDX-License-Identifier: MIT
// How a color byte maps to an LED's range, and how an LED's max_brightness file is read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "led_tree/led_tree.h"
#include "light/led/led_file.h"
#include "light/led/led_maximum.h"
#include "support/log_capture.h"

namespace qorlight::led {
namespace {

using ::qorlight::testing::LedTree;
using ::qorlight::testing::LogCapture;

struct LevelCase {
  uint32_t byte;
  int32_t max;
  int32_t level;
};

class LevelTest : public ::testing::TestWithParam<LevelCase> {};

// The expected level is byte * max / 255 rounded to the nearest integer, but at least 1 for a
// nonzero byte.
TEST_P(LevelTest, ScalesTheByteToTheLedsRangeAndKeepsEveryLitByteLit) {
  EXPECT_EQ(level_of(GetParam().byte, GetParam().max), GetParam().level);
}

// 128 on 511 is 256.5020 and rounds up to 257; 64 on 511 is 128.25 and gives 128. 1 on 6 is about
// 0.02, raised to 1 so the LED stays lit. For 255 on 2147483647 the product far exceeds 32 bits,
// so the calculation needs a wider type.
INSTANTIATE_TEST_SUITE_P(
    Levels, LevelTest,
    ::testing::Values(LevelCase{0, 511, 0}, LevelCase{0, 1, 0}, LevelCase{1, 1, 1},
                      LevelCase{255, 1, 1}, LevelCase{1, 6, 1}, LevelCase{128, 6, 3},
                      LevelCase{255, 6, 6}, LevelCase{64, 192, 48}, LevelCase{255, 248, 248},
                      LevelCase{128, 511, 257}, LevelCase{64, 511, 128}, LevelCase{1, 4095, 16},
                      LevelCase{255, 4095, 4095}, LevelCase{1, 2147483647, 8421504},
                      LevelCase{255, 2147483647, 2147483647}));

TEST(LevelAt255Test, IsTheByteItself) {
  for (uint32_t byte = 0; byte <= 255; ++byte) {
    EXPECT_EQ(level_of(byte, 255), static_cast<int32_t>(byte));
  }
}

struct MaximumFileCase {
  const char* name;
  const char* content;
  // Doubles as the switch between the two outcomes, which works because 0 is not an acceptable
  // maximum.
  int32_t max;  // 0: refused
};

class MaximumFileTest : public ::testing::TestWithParam<MaximumFileCase> {
 protected:
  LedTree tree;
};

TEST_P(MaximumFileTest, ReadsDecimalDigitsWithAnOptionalNewline) {
  tree.set_max_brightness("red", GetParam().content);
  // A value that no case expects: a refused file must leave the caller's variable as it was, not
  // set to 0 or to a partly parsed number.
  int32_t max = -7;
  const int32_t status = led::read_max_brightness("sys/class/leds/red/max_brightness", max);
  if (GetParam().max == 0) {
    EXPECT_EQ(status, -1);
    EXPECT_EQ(max, -7);
  } else {
    EXPECT_EQ(status, 0);
    EXPECT_EQ(max, GetParam().max);
  }
}

// 2147483647 is the largest int32_t and is accepted; one more is refused instead of wrapping.
// "Long" is refused although its digits amount to 255, so leading zeros do not make an overlong
// text acceptable. One trailing newline is allowed, two are not.
INSTANTIATE_TEST_SUITE_P(
    Contents, MaximumFileTest,
    ::testing::Values(
        MaximumFileCase{"Sysfs", "511\n", 511}, MaximumFileCase{"NoNewline", "248", 248},
        MaximumFileCase{"One", "1\n", 1}, MaximumFileCase{"Largest", "2147483647\n", 2147483647},
        MaximumFileCase{"Zero", "0\n", 0}, MaximumFileCase{"Negative", "-1\n", 0},
        MaximumFileCase{"TooLarge", "2147483648\n", 0}, MaximumFileCase{"Empty", "", 0},
        MaximumFileCase{"NewlineAlone", "\n", 0}, MaximumFileCase{"TwoNewlines", "511\n\n", 0},
        MaximumFileCase{"Blank", " 511", 0}, MaximumFileCase{"Plus", "+511", 0},
        MaximumFileCase{"Word", "max\n", 0}, MaximumFileCase{"Long", "0000000000255\n", 0}),
    [](const ::testing::TestParamInfo<MaximumFileCase>& info) {
      return std::string(info.param.name);
    });

TEST(MaximumFileKindsTest, OnlyARegularFileOrAttributeIsRead) {
  LedTree tree;
  const std::string path = LedTree::path_of("red/max_brightness");
  int32_t max = 0;
  // Each kind of object takes the same path, so the previous one is removed first; mkfifo,
  // create_symlink and create_directory need the name to be free.
  std::filesystem::remove(path);
  EXPECT_EQ(led::read_max_brightness(path.c_str(), max), -1) << "missing";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  // A blocking open of a FIFO for reading waits for a writer, so a reader that opened it that way
  // would hang here instead of failing.
  EXPECT_EQ(led::read_max_brightness(path.c_str(), max), -1) << "a FIFO without a writer";
  std::filesystem::remove(path);
  // The relative target resolves beside the link, to red/brightness. It is refused for being a
  // link, not for leading nowhere.
  std::filesystem::create_symlink("brightness", path);
  EXPECT_EQ(led::read_max_brightness(path.c_str(), max), -1) << "a link";
  std::filesystem::remove(path);
  std::filesystem::create_directory(path);
  EXPECT_EQ(led::read_max_brightness(path.c_str(), max), -1) << "a directory";
}

}  // namespace
}  // namespace qorlight::led
