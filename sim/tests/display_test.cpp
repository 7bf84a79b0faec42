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
  return {name, {holding(brightness), holding(delay_on), holding(delay_off)}};
}

std::string shown(const LedTree& tree, bool swatch, bool steady_requested = false) {
  std::ostringstream out;
  print_leds(out, tree, swatch, steady_requested);
  return out.str();
}

TEST(LedDisplayTest, TheSwatchIsTheComposedColorAndOnlyWhenAsked) {
  const LedTree orange = {channel("red", "255"), channel("green", "128"), channel("blue", "0")};
  EXPECT_THAT(shown(orange, true),
              EndsWith("light  #FF8000  steady  \x1b[48;2;255;128;0m      \x1b[0m\n"));
  EXPECT_THAT(shown(orange, false), Not(HasSubstr("\x1b")));
  EXPECT_THAT(shown(orange, false), EndsWith("light  #FF8000  steady\n"));
}

struct ColorCase {
  bool terminal;
  const char* term;
  const char* no_color;
  bool wanted;
};

class ColorChoiceTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorChoiceTest, ColorsOnlyForATerminalThatShowsThem) {
  EXPECT_EQ(colors_wanted(GetParam().terminal, GetParam().term, GetParam().no_color),
            GetParam().wanted);
}

INSTANTIATE_TEST_SUITE_P(Environments, ColorChoiceTest,
                         ::testing::Values(ColorCase{true, "xterm-256color", nullptr, true},
                                           ColorCase{true, "xterm", "", true},
                                           ColorCase{false, "xterm", nullptr, false},
                                           ColorCase{true, "xterm", "1", false},
                                           ColorCase{true, "dumb", nullptr, false},
                                           ColorCase{true, "", nullptr, false},
                                           ColorCase{true, nullptr, nullptr, false}));

struct LightCase {
  LedTree tree;
  bool steady_requested;
  const char* ending;  ///< the last lines printed
};

class LightLineTest : public ::testing::TestWithParam<LightCase> {};

TEST_P(LightLineTest, SaysHowTheLightShows) {
  EXPECT_THAT(shown(GetParam().tree, false, GetParam().steady_requested),
              EndsWith(GetParam().ending));
}

LedFile foreign(LedFile::Foreign kind) { return {LedFile::State::kForeign, "", false, kind}; }

INSTANTIATE_TEST_SUITE_P(
    Trees, LightLineTest,
    ::testing::Values(
        LightCase{{channel("red", "0", "500", "500"), channel("green", "0"), channel("blue", "0")},
                  false,
                  "light  #000000  off\n"},
        // Blinking needs both times of at least 1; a dark channel's times do not count.
        LightCase{{channel("red", "0", "9", "9"), channel("green", "16", "300", "700"),
                   channel("blue", "32", "300", "700")},
                  false,
                  "light  #001020  blinking 300 ms on, 700 ms off\n"},
        // The same files after a steady request: its brightness, the blink's delays.
        LightCase{{channel("red", "0", "9", "9"), channel("green", "16", "300", "700"),
                   channel("blue", "32", "300", "700")},
                  true,
                  "  blue   brightness 32      delay_on 300     delay_off 700     steady, delays "
                  "left from an earlier blink\n"
                  "  light  #001020  steady (the delay files still hold an earlier blink's "
                  "times: a steady request leaves them)\n"},
        LightCase{{channel("red", "1", "0", "700"), channel("green", "0"), channel("blue", "0")},
                  true,
                  "light  #010000  steady\n"},
        LightCase{{channel("red", "255", "5", "5"), channel("green", "255"), channel("blue", "0")},
                  false,
                  "light  #FFFF00  mixed (the channels differ)\n"},
        LightCase{{channel("red", "0"),
                   {"green", {LedFile{LedFile::State::kBroken, ""}, holding("0"), holding("0")}},
                   channel("blue", "0")},
                  false,
                  "light  #000000  unknown: green brightness is broken\n"},
        // As the kernel's own attribute files read: one line end after the value.
        LightCase{{channel("red", "255\n", "100\n", "50\n"), channel("green", "0\n"),
                   channel("blue", "0")},
                  false,
                  "  red    brightness 255     delay_on 100     delay_off 50      blinking 100 "
                  "ms on, 50 ms off\n"
                  "  green  brightness 0       delay_on 0       delay_off 0       off\n"
                  "  blue   brightness 0       delay_on 0       delay_off 0       off\n"
                  "  light  #FF0000  blinking 100 ms on, 50 ms off\n"},
        LightCase{{channel("red", "0"), channel("green", "0"), channel("blue", "0\n\n")},
                  false,
                  "  blue   brightness 0\\x0a   delay_on 0       delay_off 0       unknown\n"
                  "  light  #000000  unknown: blue brightness is not a number\n"},
        LightCase{{channel("red", "0"),
                   channel("green", "0"),
                   {"blue",
                    {LedFile{LedFile::State::kOrdinary, std::string(32, '7'), true}, holding("0"),
                     holding("0")}}},
                  false,
                  "  blue   brightness 77777777777777777777777777777777...  delay_on 0       "
                  "delay_off 0       unknown\n"
                  "  light  #000000  unknown: blue brightness is not a number\n"},
        // Foreign files are named in their column and explained below the light.
        LightCase{
            {channel("red", "0"),
             {"green", {holding("0"), foreign(LedFile::Foreign::kDirectory), holding("0")}},
             {"blue",
              {foreign(LedFile::Foreign::kLink), holding("0"), foreign(LedFile::Foreign::kFifo)}}},
            false,
            "  green  brightness 0       delay_on dir     delay_off 0       off\n"
            "  blue   brightness link    delay_on 0       delay_off fifo    unknown\n"
            "  light  #000000  unknown: blue brightness is a symbolic link\n"
            "  note: green/delay_on is a directory, not the simulator's: left in place, "
            "every write fails\n"
            "  note: blue/brightness is a symbolic link, not the simulator's: left in "
            "place, every write fails\n"
            "  note: blue/delay_off is a fifo, not the simulator's: left in place, the "
            "library is not called\n"}));

}  // namespace
}  // namespace qorlight::sim
