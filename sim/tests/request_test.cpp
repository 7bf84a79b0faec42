// SPDX-License-Identifier: MIT
#include "request.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "led_tree.h"
#include "max_brightness.h"

namespace qorlight::sim {
namespace {

// Checks the text side of the simulator: request lines become typed requests or an error message,
// brightness-maximum settings become a per-LED table, and levels scale back to bytes. Most checks
// are table-driven: a case struct holds the input and the expected result, a parameterized test
// runs the parser on it, and an instantiation supplies the rows. The tests share no mutable state,
// only constant tables and message fragments. Those constants build on one another, so each must
// stay above the tables that use it. Some expectations depend on the build's LED mode, through
// kSimMode, kReadsMaxima and example_layout().
struct TurnOnCase {
  const char* line;
  int32_t light_id;
  uint32_t rgb;
  int32_t flash_mode;
  int32_t on_time;
  int32_t off_time;
};

class TurnOnParseTest : public ::testing::TestWithParam<TurnOnCase> {};

TEST_P(TurnOnParseTest, TakesTheLightColorAndFlashEffect) {
  const TurnOnCase& expected = GetParam();
  const ParsedLine parsed = parse_line(expected.line);
  // Comparing the error first makes a refused line print its message. The two fatal assertions
  // also stop the test before the optional is dereferenced below.
  ASSERT_EQ(parsed.error, "");
  ASSERT_TRUE(parsed.request.has_value());
  const auto& request = std::get<TurnOnRequest>(*parsed.request);
  const ColorValue& color = request.effect.light_color.color_value;
  EXPECT_EQ(request.light_id, expected.light_id);
  // Packs the three channels back into RRGGBB so one number covers them all: FF8000 needs red
  // 0xFF, green 0x80 and blue 0. Widening to uint32_t before the shifts keeps the arithmetic
  // unsigned.
  EXPECT_EQ((uint32_t{color.red} << 16) | (uint32_t{color.green} << 8) | color.blue, expected.rgb);
  // The line carries only three channels, so the fourth byte has to come out as zero rather than
  // as alpha or leftovers.
  EXPECT_EQ(color.reserved, 0);
  EXPECT_EQ(request.effect.flash_effect.flash_mode, expected.flash_mode);
  EXPECT_EQ(request.effect.flash_effect.on_time, expected.on_time);
  EXPECT_EQ(request.effect.flash_effect.off_time, expected.off_time);
}

// The names battery and notifications stand for lights 1 and 2, and any other 32-bit number passes
// through, negatives included. With no effect given, mode and times are 0; blink is shorthand for
// mode 1, while mode N stores N and both times unchecked beyond their 32-bit range. In the COLOR
// position, # followed by six hex digits is a color, yet #x after the times starts a comment. The
// last row holds both ends of the int32_t range.
INSTANTIATE_TEST_SUITE_P(
    Lines, TurnOnParseTest,
    ::testing::Values(TurnOnCase{"on battery FF8000", 1, 0xFF8000, 0, 0, 0},
                      TurnOnCase{"  on notifications 00ff7f  # comment", 2, 0x00FF7F, 0, 0, 0},
                      // As the display shows a color, so that it can be pasted back.
                      TurnOnCase{"on 1 #FF0000 # red", 1, 0xFF0000, 0, 0, 0},
                      TurnOnCase{"on 1 #00ff00 blink 5 5 #x", 1, 0x00FF00, 1, 5, 5},
                      TurnOnCase{"on 2 123456 blink 500 250", 2, 0x123456, 1, 500, 250},
                      TurnOnCase{"on\t-1 000000 mode 0 -5 0", -1, 0, 0, -5, 0},
                      TurnOnCase{"on 2147483647 ABCDEF mode -2147483648 2147483647 -2147483648",
                                 2147483647, 0xABCDEF, INT32_MIN, INT32_MAX, INT32_MIN}));

TEST(MultiParseTest, TakesEveryColorInOrderAndAllowsNone) {
  const ParsedLine two = parse_line("multi battery FF0000 0000ff");
  ASSERT_EQ(two.error, "");
  const auto& request = std::get<TurnOnMultiRequest>(*two.request);
  EXPECT_EQ(request.light_id, 1);
  ASSERT_EQ(request.colors.size(), 2U);
  // The first color is pure red and the second pure blue, so swapped colors or swapped channels
  // would both fail here.
  EXPECT_EQ(request.colors[0].color_value.red, 0xFF);
  EXPECT_EQ(request.colors[1].color_value.blue, 0xFF);
  EXPECT_EQ(request.colors[1].color_value.red, 0);

  // A light with no colors is a valid request with an empty list, not an error.
  const ParsedLine none = parse_line("multi 7");
  ASSERT_EQ(none.error, "");
  EXPECT_EQ(std::get<TurnOnMultiRequest>(*none.request).light_id, 7);
  EXPECT_TRUE(std::get<TurnOnMultiRequest>(*none.request).colors.empty());
}

TEST(RequestParseTest, ReadsTheOtherRequests) {
  EXPECT_EQ(std::get<TurnOffRequest>(*parse_line("off notifications").request).light_id, 2);
  // The lowest int32_t must parse although its digits without the sign, 2147483648, exceed
  // INT32_MAX. A parser that reads the digits into an int32_t and then negates would fail.
  EXPECT_EQ(std::get<TurnOffRequest>(*parse_line("off -2147483648").request).light_id, INT32_MIN);
  // Taken by value on purpose: the ParsedLine is a temporary that dies at the end of this
  // statement, so a reference into its request would dangle.
  const auto privacy = std::get<SwitchRequest>(*parse_line("privacy off").request);
  EXPECT_EQ(privacy.which, LogSwitch::kPrivacy);
  EXPECT_FALSE(privacy.on);
  const auto debug = std::get<SwitchRequest>(*parse_line("debug on").request);
  EXPECT_EQ(debug.which, LogSwitch::kDebug);
  EXPECT_TRUE(debug.on);
  // Any file of the mode's tree, the trigger too.
  for (const std::string& file : example_layout().files) {
    const ParsedLine parsed = parse_line("break " + file);
    ASSERT_EQ(parsed.error, "") << file;
    // The path comes back exactly as typed, with no prefix added or removed.
    EXPECT_EQ(std::get<BreakRequest>(*parsed.request).file, file);
  }
  EXPECT_TRUE(std::holds_alternative<InfoRequest>(*parse_line("info").request));
  EXPECT_TRUE(std::holds_alternative<ShowRequest>(*parse_line("show # the LEDs").request));
  EXPECT_TRUE(std::holds_alternative<RepairRequest>(*parse_line("repair").request));
}

TEST(RequestParseTest, BlankAndCommentLinesHoldNothing) {
  // A line without a request is a third outcome beside success and failure: no request and no
  // error, so callers must test both fields. The last entry shows that # with six hex digits is a
  // color only where a COLOR is expected; at the start of a line it begins a comment.
  for (const char* line : {"", "   \t", "# a comment", "  # on battery FF0000", "#FF0000 red"}) {
    const ParsedLine parsed = parse_line(line);
    EXPECT_FALSE(parsed.request.has_value()) << line;
    EXPECT_EQ(parsed.error, "") << line;
  }
}

// The line is a std::string rather than a C string because one case contains a NUL byte, where a C
// string would end early.
struct MalformedCase {
  std::string line;
  std::string error;
};

class MalformedLineTest : public ::testing::TestWithParam<MalformedCase> {};

// The whole message is compared, so any change of wording in the parser has to be made in the
// fragments below as well. A refused line must not leave a partly filled request behind.
TEST_P(MalformedLineTest, IsRefusedWithWhatWasExpected) {
  const ParsedLine parsed = parse_line(GetParam().line);
  EXPECT_FALSE(parsed.request.has_value());
  EXPECT_EQ(parsed.error, GetParam().error);
}

// Usage text that follows the specific complaint in every refused on line; the other requests have
// their own.
const std::string kOn = "; expected: on LIGHT COLOR [blink ON_MS OFF_MS | mode N ON_MS OFF_MS]";
const std::string kNotLight = " is not a LIGHT (a number, battery or notifications)";
// Kept apart from kNotLight because a well-formed number that is too large gets a different
// explanation than a word that is no light at all.
const std::string kLightRange =
    " is outside the 32-bit range of a LIGHT (a number, battery or notifications)";
const std::string kNotColor = " is not a COLOR (RRGGBB or #RRGGBB hex)";
// An unknown first word has no usage of its own, so the message lists the request names instead.
const std::string kRequests =
    "; expected: info, on, multi, off, show, privacy, debug, break, repair, reset, help or quit";
// The example is the mode's: green:status/delay_on in a build for named LEDs, for instance.
const std::string kNotFile = std::string(" is not an LED FILE (") +
                             (kSimMode.kind == led::LedKind::kMulticolor ? "LED" : "CHANNEL") +
                             "/NAME such as " + kSimMode.leds[1] + "/delay_on)";
const std::string kRed = kSimMode.leds[0];

// Each message is the complaint, quoting the offending word if there is one, then the usage.
// Numbers are tried one past the range, such as 2147483648. The word -FFFFF has six characters, so
// a length check alone would let it through. A # inside a word does not start a comment, so
// FF0000#red is quoted whole. Control and non-ASCII bytes are shown as \x escapes, which keeps
// them from reaching a terminal raw. Quoting stops after 40 bytes: a word of exactly 40 appears in
// full, and one of 1 << 20 gets the length suffix.
const std::vector<MalformedCase> kMalformed = {
    {"turn on", "unknown request \"turn\"" + kRequests},
    {"ON battery FF0000", "unknown request \"ON\"" + kRequests},
    {"on", "missing LIGHT" + kOn},
    {"on battery", "missing COLOR" + kOn},
    {"on 1 #", "missing COLOR" + kOn},  // a word starting with '#' starts a comment
    {"on 1 #FF000", "missing COLOR" + kOn},
    {"on 1 FF0000#red", "\"FF0000#red\"" + kNotColor + kOn},
    {"on 1 ##FF0000", "missing COLOR" + kOn},
    {"on Battery FF0000", "\"Battery\"" + kNotLight + kOn},
    {"on 1x FF0000", "\"1x\"" + kNotLight + kOn},
    {"on 2147483648 FF0000", "\"2147483648\"" + kLightRange + kOn},
    {"off -2147483649", "\"-2147483649\"" + kLightRange + "; expected: off LIGHT"},
    {"on 1 FF000", "\"FF000\"" + kNotColor + kOn},
    {"on 1 FF00GG", "\"FF00GG\"" + kNotColor + kOn},
    {"on 1 -FFFFF", "\"-FFFFF\"" + kNotColor + kOn},
    {"on 1 FF0000 flash 1 1", "unexpected \"flash\" where blink or mode may follow" + kOn},
    {"on 1 FF0000 blink 500", "missing an OFF_MS time" + kOn},
    {"on 1 FF0000 blink 500 +5", "\"+5\" is not an OFF_MS time" + kOn},
    {"on 1 FF0000 mode 4294967296 1 1",
     "\"4294967296\" is outside the 32-bit range of a flash mode N" + kOn},
    {"on 1 FF0000 blink 1 99999999999",
     "\"99999999999\" is outside the 32-bit range of an OFF_MS time" + kOn},
    {"on 1 FF0000 blink 1 1 1", "unexpected \"1\"" + kOn},
    {"multi", "missing LIGHT; expected: multi LIGHT COLOR..."},
    {"multi 2 FF0000 blue", "\"blue\"" + kNotColor + "; expected: multi LIGHT COLOR..."},
    {"off battery now", "unexpected \"now\"; expected: off LIGHT"},
    {"info lights", "unexpected \"lights\"; expected: info"},
    {"privacy", "missing on or off; expected: privacy on|off"},
    {"debug yes", "\"yes\" is not on or off; expected: debug on|off"},
    {"break", "missing FILE; expected: break FILE"},
    {"break " + kRed, "\"" + kRed + "\"" + kNotFile + "; expected: break FILE"},
    {"break ../" + kRed + "/brightness",
     "\"../" + kRed + "/brightness\"" + kNotFile + "; expected: break FILE"},
    {"repair all", "unexpected \"all\"; expected: repair"},
    {std::string("on 1 FF\0\x1b[0", 11), "\"FF\\x00\\x1b[0\"" + kNotColor + kOn},
    {"\xc3\xa9t\xc3\xa9", "unknown request \"\\xc3\\xa9t\\xc3\\xa9\"" + kRequests},
    // A long word is cut in the message, and the cut is marked with the word's length.
    {"on 1 " + std::string(1 << 20, 'A'),
     "\"" + std::string(40, 'A') + "\"... (1048576 bytes)" + kNotColor + kOn},
    {"on 1 " + std::string(40, 'A'), "\"" + std::string(40, 'A') + "\"" + kNotColor + kOn},
};

// Only a build that reads each LED's max_brightness has the file in its tree.
const std::vector<MalformedCase> kMalformedWithoutMaxima = {
    {"break " + kRed + "/max_brightness",
     "\"" + kRed + "/max_brightness\"" + kNotFile + "; expected: break FILE"},
};

INSTANTIATE_TEST_SUITE_P(Lines, MalformedLineTest, ::testing::ValuesIn(kMalformed));
// A second instantiation of the same suite needs its own prefix. In a build that reads maxima the
// path is valid, so the list is empty and adds no tests.
INSTANTIATE_TEST_SUITE_P(LinesWithoutMaxima, MalformedLineTest,
                         ::testing::ValuesIn(kReadsMaxima ? std::vector<MalformedCase>{}
                                                          : kMalformedWithoutMaxima));
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MalformedLineTest);

// Three ways of naming LEDs: plain channels, names containing a colon, and a single device. The
// cases below store the addresses of these lists, so they need to live as long as the tests run.
const std::vector<std::string> kRgb = {"red", "green", "blue"};
const std::vector<std::string> kNamed = {"red:status", "green:status", "blue:status"};
const std::vector<std::string> kDevice = {"rgb:status"};

// An empty error marks a setting that must be accepted; the test derives the expected return value
// from it.
struct MaximaCase {
  std::string setting;
  const std::vector<std::string>* leds;
  Maxima maxima;  ///< empty when refused
  std::string error;
};

class MaximaParseTest : public ::testing::TestWithParam<MaximaCase> {};

// The return value and the error text must agree: true exactly when the error is empty. The table
// is compared only on success, so its contents after a refusal are left open.
TEST_P(MaximaParseTest, TakesOneMaximumForAllOrOnePerLed) {
  Maxima maxima;
  std::string error;
  const bool parsed = parse_maxima(GetParam().setting, *GetParam().leds, maxima, error);
  EXPECT_EQ(error, GetParam().error);
  EXPECT_EQ(parsed, GetParam().error.empty());
  if (parsed) {
    EXPECT_EQ(maxima, GetParam().maxima);
  }
}

const std::string kNotMaximum =
    " is not a maximum: give a whole number from 1 to 2147483647 for every LED, or LED=MAX pairs "
    "separated by commas";
// Lists the names in kRgb, so it fits only cases that use that list.
const std::string kNotRgbLed =
    " does not name an LED of this build (red, green or blue) as LED=MAX";

// A bare number applies to every LED, and pairs override the default of 255 for the LEDs they
// name. Signs, hex, spaces, zero and values over 2147483647 are refused. An unknown name quotes
// the whole pair, as in amber=5, whereas a bad value quotes just the value and names its LED. The
// trailing comma in red=1, leaves an empty last pair, which is refused as a pair and not ignored.
// A repeated LED is an error even when its values differ.
INSTANTIATE_TEST_SUITE_P(
    Specs, MaximaParseTest,
    ::testing::Values(
        MaximaCase{"511", &kRgb, {{"red", 511}, {"green", 511}, {"blue", 511}}, ""},
        MaximaCase{"1", &kDevice, {{"rgb:status", 1}}, ""},
        MaximaCase{"2147483647", &kDevice, {{"rgb:status", 2147483647}}, ""},
        MaximaCase{
            "red=1,green=192,blue=4095", &kRgb, {{"red", 1}, {"green", 192}, {"blue", 4095}}, ""},
        // An LED not named keeps the default; a colon belongs to the LED's name.
        MaximaCase{"green:status=6",
                   &kNamed,
                   {{"red:status", 255}, {"green:status", 6}, {"blue:status", 255}},
                   ""},
        MaximaCase{"rgb:status=248", &kDevice, {{"rgb:status", 248}}, ""},
        MaximaCase{"0", &kRgb, {}, "\"0\"" + kNotMaximum},
        MaximaCase{"2147483648", &kRgb, {}, "\"2147483648\"" + kNotMaximum},
        MaximaCase{"-1", &kRgb, {}, "\"-1\"" + kNotMaximum},
        MaximaCase{"+5", &kRgb, {}, "\"+5\"" + kNotMaximum},
        MaximaCase{"0x1FF", &kRgb, {}, "\"0x1FF\"" + kNotMaximum},
        MaximaCase{"", &kRgb, {}, "\"\"" + kNotMaximum},
        MaximaCase{"511 ", &kRgb, {}, "\"511 \"" + kNotMaximum},
        MaximaCase{"amber=5", &kRgb, {}, "\"amber=5\"" + kNotRgbLed},
        MaximaCase{"red=1,", &kRgb, {}, "\"\"" + kNotRgbLed},
        MaximaCase{"=5", &kRgb, {}, "\"=5\"" + kNotRgbLed},
        MaximaCase{"red:status=5", &kRgb, {}, "\"red:status=5\"" + kNotRgbLed},
        MaximaCase{"red=0",
                   &kRgb,
                   {},
                   "\"0\" is not a maximum of red: give a whole number from 1 to 2147483647"},
        MaximaCase{"blue=99999999999",
                   &kRgb,
                   {},
                   "\"99999999999\" is not a maximum of blue: give a whole number from 1 to "
                   "2147483647"},
        MaximaCase{"red=1,green=2,red=3", &kRgb, {}, "\"red\" is given twice"}));

// As the library reads a max_brightness file: digits and one optional line end.
TEST(MaximumFileTest, HoldsDigitsAndAnOptionalLineEnd) {
  EXPECT_EQ(maximum_in("511\n"), 511);
  EXPECT_EQ(maximum_in("4095"), 4095);
  EXPECT_EQ(maximum_in("2147483647\n"), 2147483647);
  // Zero is refused like malformed text, so a caller that gets a value can divide by it. A second
  // line end, a leading space or a fraction also yields nullopt.
  for (const char* refused : {"0\n", "", "\n", "511\n\n", " 511", "-1", "2147483648", "1.5"}) {
    EXPECT_EQ(maximum_in(refused), std::nullopt) << refused;
  }
  // The written form ends in one newline, which maximum_in accepts, so the two functions
  // round-trip.
  EXPECT_EQ(maximum_content(248), "248\n");
}

// The byte a level shows: level × 255 / max, rounded, within the maximum.
TEST(LevelByteTest, IsTheLevelScaledBackToABytesRange) {
  EXPECT_EQ(byte_of_level(1, 1), 255);
  EXPECT_EQ(byte_of_level(0, 1), 0);
  // 96 × 255 / 192 is 127.5 and must give 128; truncating division would give 127.
  EXPECT_EQ(byte_of_level(96, 192), 128);
  EXPECT_EQ(byte_of_level(256, 511), 128);
  // 1028 × 255 / 4095 is about 64.01, so this one rounds down to 64.
  EXPECT_EQ(byte_of_level(1028, 4095), 64);
  EXPECT_EQ(byte_of_level(128, 255), 128);
  // The product 2147483647 × 255 is far beyond 32 bits, so the scaling has to be done in a wider
  // type.
  EXPECT_EQ(byte_of_level(2147483647, 2147483647), 255);
  EXPECT_EQ(byte_of_level(600, 511), 255) << "above the maximum, as the kernel clamps it";
  // A negative level is clamped to 0 rather than wrapping round to a large byte.
  EXPECT_EQ(byte_of_level(-5, 511), 0);
}

}  // namespace
}  // namespace qorlight::sim
