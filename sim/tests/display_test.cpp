#include "display.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace qorlight::sim {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

LedFile holding(const std::string& content) { return {LedFile::State::kOrdinary, content}; }

LedChannel channel(std::string_view name, const std::string& brightness,
                   const std::string& delay_on = "0", const std::string& delay_off = "0") {
  return {name, holding(brightness), holding(delay_on), holding(delay_off)};
}

std::string shown(const std::array<LedChannel, 3>& channels, bool swatch) {
  std::ostringstream out;
  print_leds(out, channels, swatch);
  return out.str();
}

TEST(LedDisplayTest, TheSwatchIsTheComposedColorAndOnlyWhenAsked) {
  const std::array<LedChannel, 3> orange = {channel("red", "255"), channel("green", "128"),
                                            channel("blue", "0")};
  EXPECT_THAT(shown(orange, true),
              EndsWith("light  #FF8000  steady  \x1b[48;2;255;128;0m      \x1b[0m\n"));
  EXPECT_THAT(shown(orange, false), Not(HasSubstr("\x1b")));
  EXPECT_THAT(shown(orange, false), EndsWith("light  #FF8000  steady\n"));
}

struct LightCase {
  std::array<LedChannel, 3> channels;
  const char* light_line;
};

class LightLineTest : public ::testing::TestWithParam<LightCase> {};

TEST_P(LightLineTest, SaysHowTheLightShows) {
  EXPECT_THAT(shown(GetParam().channels, false), EndsWith(GetParam().light_line));
}

INSTANTIATE_TEST_SUITE_P(
    Trees, LightLineTest,
    ::testing::Values(
        LightCase{{channel("red", "0", "500", "500"), channel("green", "0"), channel("blue", "0")},
                  "light  #000000  off\n"},
        // Blinking needs both times of at least 1; a dark channel's times do not count.
        LightCase{{channel("red", "0", "9", "9"), channel("green", "16", "300", "700"),
                   channel("blue", "32", "300", "700")},
                  "light  #001020  blinking 300 ms on, 700 ms off\n"},
        LightCase{{channel("red", "1", "0", "700"), channel("green", "0"), channel("blue", "0")},
                  "light  #010000  steady\n"},
        LightCase{{channel("red", "255", "5", "5"), channel("green", "255"), channel("blue", "0")},
                  "light  #FFFF00  mixed (the channels differ)\n"},
        LightCase{{channel("red", "0"),
                   {"green", {LedFile::State::kBroken, ""}, holding("0"), holding("0")},
                   channel("blue", "0")},
                  "light  #000000  unknown: green brightness is broken\n"},
        LightCase{{channel("red", "0"), channel("green", "0"), channel("blue", "0\n")},
                  "  blue   brightness 0\\x0a   delay_on 0       delay_off 0       unknown\n"
                  "  light  #000000  unknown: blue brightness is not a number\n"}));

}  // namespace
}  // namespace qorlight::sim
