// SPDX-License-Identifier: MIT
// The pattern of a breath and where a breath fades, below the writes that led_modes_test.cpp
// checks in each mode that breathes: the edges of the ramps, the hold and the longest text.
#include "light/led/breathing_pattern.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace qorlight::testing {
namespace {

struct PatternCase {
  const char* name;
  int32_t on_time;
  int32_t off_time;
  int32_t peak;
  const char* pattern;
};

class PatternTextTest : public ::testing::TestWithParam<PatternCase> {};

TEST_P(PatternTextTest, PlaysTheOnTimeThenTheOffTime) {
  const PatternCase& breath = GetParam();
  EXPECT_EQ(led::pattern_text({breath.on_time, breath.off_time}, breath.peak).view(),
            breath.pattern);
}

INSTANTIATE_TEST_SUITE_P(
    Breaths, PatternTextTest,
    ::testing::Values(PatternCase{"RampsOfASecondAndAHold", 3000, 2000, 255,
                                  "0 950 255 1000 255 950 0 2000"},
                      PatternCase{"NoHold", 2000, 500, 511, "0 950 511 950 0 500"},
                      PatternCase{"Shortest", 300, 1, 2, "0 100 2 100 0 1"},
                      PatternCase{"RampsRoundedDown", 399, 40, 6, "0 100 6 99 6 100 0 40"},
                      PatternCase{"Longest", 2147483647, 2147483647, 2147483647,
                                  "0 950 2147483647 2147481647 2147483647 950 0 2147483647"}),
    [](const ::testing::TestParamInfo<PatternCase>& info) { return std::string(info.param.name); });

TEST(FadesTest, NeedsAnOnTimeOf300AndAPeakOf2) {
  EXPECT_TRUE(led::fades({300, 1}, 2));
  EXPECT_FALSE(led::fades({299, 1000}, 255));
  EXPECT_FALSE(led::fades({3000, 2000}, 1));
}

}  // namespace
}  // namespace qorlight::testing
