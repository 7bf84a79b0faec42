// SPDX-License-Identifier: MIT
// The simulator's commands, run as a user runs them (program_fixture.h).
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "led_tree/configured_led_mode.h"
#include "program_fixture.h"

namespace qorlight::sim {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// The program simulates the files of the LED mode it is built for; so do these tests.
using testing::kConfiguredLedMode;
constexpr bool kMulticolorBuild = kConfiguredLedMode.kind == led::LedKind::kMulticolor;
constexpr bool kSingleBuild = kConfiguredLedMode.kind == led::LedKind::kSingle;
constexpr bool kSeparateBuild = kConfiguredLedMode.kind == led::LedKind::kSeparate;
// The build reads each LED's max_brightness, which the tree then has and --max-brightness sets.
constexpr bool kReadsMaxima = kConfiguredLedMode.max_brightness == 0;
// The discover build's tour runs on an example board of its own, in ROOT/demo; the others' in ROOT.
constexpr bool kTourOfItsOwn = kConfiguredLedMode.has(led::kDiscover);

// The LED class directory of channel 0 (red), 1 (green) or 2 (blue): a multicolor or single-color
// LED's for all.
std::string led_of(std::size_t channel) { return kConfiguredLedMode.leds[channel]; }

// `text` with {red}, {green} and {blue} replaced by the mode's LED directories.
std::string in_mode(std::string text) {
  const std::array<const char*, 3> placeholders = {"{red}", "{green}", "{blue}"};
  for (std::size_t channel = 0; channel < placeholders.size(); ++channel) {
    const std::string placeholder = placeholders[channel];
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at)) {
      text.replace(at, placeholder.size(), led_of(channel));
    }
  }
  return text;
}

// The record that a failed write on channel `color` ("RED") ends with.
std::string operate_record(const std::string& color) {
  return "operate G_" +
         std::string(kMulticolorBuild ? "RGB"
                     : kSingleBuild   ? "MONO"
                                      : color) +
         "_LED error";
}

// The color that the light line shows for a request's `rgb` ("#FF8000") where the maximum is 255
// or the bytes are 0 or 255: `rgb` itself, but a single-color LED shows its brightest byte as gray.
// Anything else ("<broken>") is itself.
std::string shown_as(const std::string& rgb) {
  if (!kSingleBuild || rgb.size() != 7 || rgb[0] != '#') {
    return rgb;
  }
  const unsigned long value = std::stoul(rgb.substr(1), nullptr, 16);
  const int brightest =
      static_cast<int>(std::max({(value >> 16) & 0xFFU, (value >> 8) & 0xFFU, value & 0xFFU}));
  std::array<char, 8> gray{};
  std::snprintf(gray.data(), gray.size(), "#%02X%02X%02X", brightest, brightest, brightest);
  return gray.data();
}

// A light line ("  light  #FF8000  steady") with its color as `shown_as` gives it.
std::string shown_line(const std::string& line) {
  const std::size_t at = line.find('#');
  return at == std::string::npos
             ? line
             : line.substr(0, at) + shown_as(line.substr(at, 7)) + line.substr(at + 7);
}

// The lines of `text` that start with `prefix`.
std::vector<std::string> lines_starting(const std::string& text, const std::string& prefix) {
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(prefix, 0) == 0) {
      found.push_back(line);
    }
  }
  return found;
}

// How often `part` occurs in `text`.
int count_of(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

class ProgramTest : public ProgramFixture {
 protected:
  /// True when anything stands at LED file `name` of the default root, e.g. "red/delay_on".
  bool has(const std::string& name) const {
    std::error_code ignored;
    return fs::symlink_status(directory() / "qorlight-sim-root/sys/class/leds" / name, ignored)
               .type() != fs::file_type::not_found;
  }

  /// An LED file of the default root, e.g. "green/brightness"; "<broken>" for a non-file.
  std::string led(const std::string& name) const {
    const fs::path path = directory() / "qorlight-sim-root/sys/class/leds" / name;
    return fs::is_regular_file(fs::symlink_status(path)) ? read_file(path) : "<broken>";
  }

  /// The maximum of the LED of `channel` in the default root: the build's, or its
  /// max_brightness file's; 0 when that is not a file.
  long long maximum(std::size_t channel) const {
    if (!kReadsMaxima) {
      return kConfiguredLedMode.max_brightness;
    }
    const std::string max = led(led_of(channel) + "/max_brightness");
    return max == "<broken>" ? 0 : std::stoll(max);
  }

  /// The color #RRGGBB that the LED files of the default root show: each level out of its
  /// maximum, rounded to a byte (a multicolor sub-LED's level is brightness × intensity / max);
  /// "<broken>" when a file it takes is not a file.
  std::string shown_color() const {
    std::array<long long, 3> rgb{};
    const auto byte = [](long long level, long long max) { return (level * 255 + max / 2) / max; };
    if (kMulticolorBuild) {
      const std::string brightness = led(led_of(0) + "/brightness");
      std::istringstream intensities(led(led_of(0) + "/multi_intensity"));
      const long long max = maximum(0);
      if (brightness == "<broken>" || intensities.str() == "<broken>" || max == 0) {
        return "<broken>";
      }
      for (const std::string color : kConfiguredLedMode.multi_index) {
        long long intensity = 0;
        intensities >> intensity;
        rgb[testing::channel_of_color(color)] = byte(intensity * std::stoll(brightness) / max, max);
      }
    } else {
      for (std::size_t channel = 0; channel < rgb.size(); ++channel) {
        const std::string brightness = led(led_of(channel) + "/brightness");
        const long long max = maximum(channel);
        if (brightness == "<broken>" || max == 0) {
          return "<broken>";
        }
        rgb[channel] = byte(std::stoll(brightness), max);
      }
    }
    std::array<char, 8> color{};
    std::snprintf(color.data(), color.size(), "#%02X%02X%02X", static_cast<int>(rgb[0]),
                  static_cast<int>(rgb[1]), static_cast<int>(rgb[2]));
    return color.data();
  }
};

TEST_F(ProgramTest, DemoTourShowsEachStepAsExpectedAndPlainInAPipe) {
  const Outcome demo = run("demo");
  EXPECT_EQ(demo.exit_status, 0) << demo.out << demo.err;
  EXPECT_EQ(demo.err, "");
  EXPECT_THAT(lines_starting(demo.out, "  status"),
              ElementsAre("  status 0 (success)", "  status 0 (success)", "  status 0 (success)",
                          "  status 0 (success)", "  status 0 (success)",
                          "  status -2 (light id not supported)", "  status -3 (invalid parameter)",
                          "  status -3 (invalid parameter)",
                          "  status -1 (an LED file could not be written)"));
  EXPECT_THAT(
      lines_starting(demo.out, "  log:"),
      ElementsAre("  log: ERROR 0xD002500 light_obj: not support light name: <private>",
                  "  log: ERROR 0xD002500 light_obj: not support light name: <private>",
                  "  log: INFO 0xD002500 light_obj: set_light_notification not set for "
                  "battery_light is on",
                  "  log: ERROR 0xD002500 light_obj: on_light_validity_judgment: id not supported",
                  "  log: ERROR 0xD002500 light_obj: turn_on_light: parameter is false, ret is "
                  "%<private>",
                  "  log: ERROR 0xD002500 light_obj: flashMode not supported",
                  "  log: ERROR 0xD002500 light_obj: turn_on_light: parameter is false, ret is %-3",
                  "  log: ERROR 0xD002500 light_obj: num of multiLights out of range",
                  "  log: ERROR 0xD002500 light_obj: turn_on_multi_lights: parameter is false, "
                  "ret is %-3",
                  "  log: ERROR 0xD002500 light_obj: write delay_on_file error",
                  "  log: ERROR 0xD002500 light_obj: " + operate_record("GREEN")));
  EXPECT_THAT(demo.out, HasSubstr("\n> break " + led_of(1) + "/delay_on\n"));
  EXPECT_THAT(demo.out,
              HasSubstr("light  " + shown_as("#0000FF") + "  blinking 500 ms on, 500 ms off"));
  EXPECT_THAT(demo.out, Not(HasSubstr("\x1b")));
  // The failed cyan blink: red written in full, green up to its broken delay_on, blue untouched.
  // Which writes stay depends on how the mode writes; each mode's are tested with the library.
  if (!kConfiguredLedMode.has(led::kTriggers)) {
    const std::string red = led_of(0) + "/";
    const std::string green = led_of(1) + "/";
    const std::string blue = led_of(2) + "/";
    EXPECT_EQ(led(red + "brightness") + led(red + "delay_on") + led(red + "delay_off"), "0200200");
    EXPECT_EQ(led(green + "brightness") + led(green + "delay_on") + led(green + "delay_off"),
              "2550500");
    EXPECT_EQ(led(blue + "brightness") + led(blue + "delay_on") + led(blue + "delay_off"),
              "255500500");
  }
}

TEST_F(ProgramTest, DemoStartsFromAFreshTreeEachTime) {
  ASSERT_EQ(run("run", in_mode("on battery FFFFFF\nbreak {red}/brightness\n")).exit_status, 0);
  const Outcome demo = run("demo");
  EXPECT_EQ(demo.exit_status, 0) << demo.out;
  EXPECT_THAT(demo.out, Not(HasSubstr("unexpected")));
}

// One session: the battery light's state carries from request to request, malformed lines are
// named by number and skipped, and the tree stays for the next command.
TEST_F(ProgramTest, RunCarriesOutAScriptInOneSession) {
  write("script.txt", in_mode("# the battery light holds notifications back\n"
                              "on battery 00FF00\n"
                              "on notifications 0000FF   # held back\n"
                              "multi notifications FF0000 00FF00\n"
                              "off notifications\n"
                              "on notifications 0000FF\n"
                              "bogus request\n"
                              "off battery\n"
                              "on notifications 0000FF blink 300 700\n"
                              "on battery 12345\n"
                              "on 2147483648 FF0000\n"
                              "on notifications FF0000 mode 4294967296 1 1\n"
                              "privacy off\n"
                              "off 7\n"
                              "on notifications FFFFFF mode 1 0 5\n"
                              "break {red}/brightness\n"
                              "on battery FF8000\n"
                              "on notifications 00FF00\n"));
  const Outcome run_outcome = run("run script.txt");
  EXPECT_EQ(run_outcome.exit_status, 1);
  EXPECT_THAT(
      lines_starting(run_outcome.out, "  status"),
      ElementsAre("  status 0 (success)", "  status 0 (success)", "  status -3 (invalid parameter)",
                  "  status 0 (success)", "  status 0 (success)", "  status 0 (success)",
                  "  status 0 (success)", "  status -2 (light id not supported)",
                  "  status -3 (invalid parameter)",
                  "  status -1 (an LED file could not be written)", "  status 0 (success)"));
  const std::string info = "  log: INFO 0xD002500 light_obj: ";
  const std::string error = "  log: ERROR 0xD002500 light_obj: ";
  EXPECT_THAT(
      lines_starting(run_outcome.out, "  log:"),
      ElementsAre(info + "set_light_notification not set for battery_light is on",
                  error + "num of multiLights out of range",
                  error + "turn_on_multi_lights: parameter is false, ret is %<private>",
                  info + "set_light_notification not set for battery_light is on",
                  error + "light id is error, id is %7", error + "flash_effect parameter error",
                  error + "turn_on_light: parameter is false, ret is %-3",
                  error + "write led_file error", error + operate_record("RED"),
                  info + "set_light_notification not set for battery_light is on"));
  const std::string on_form =
      "; expected: on LIGHT COLOR [blink ON_MS OFF_MS | mode N ON_MS OFF_MS]\n";
  EXPECT_EQ(run_outcome.err,
            "line 7: unknown request \"bogus\"; expected: info, on, multi, off, show, privacy, "
            "debug, break, repair, reset, help or quit\n"
            "line 10: \"12345\" is not a COLOR (RRGGBB or #RRGGBB hex)" +
                on_form +
                "line 11: \"2147483648\" is outside the 32-bit range of a LIGHT (a number, "
                "battery or notifications)" +
                on_form + "line 12: \"4294967296\" is outside the 32-bit range of a flash mode N" +
                on_form);
  EXPECT_EQ(led(led_of(0) + "/brightness"), "<broken>");
  const std::string blue = led_of(2) + "/";
  if (kMulticolorBuild) {
    // The failed battery turn-on stopped at brightness, after the orange intensities.
    const std::map<std::string, std::string> orange = {
        {"red", "255"}, {"green", "128"}, {"blue", "0"}};
    std::string intensities;
    for (const char* color : kConfiguredLedMode.multi_index) {
      intensities += (intensities.empty() ? "" : " ") + orange.at(color);
    }
    EXPECT_EQ(led(blue + "trigger") + " " + led(blue + "multi_intensity"), "none " + intensities);
  } else if (kSingleBuild) {
    // The failed battery turn-on stopped at brightness, after the trigger.
    EXPECT_EQ(led(blue + "trigger"), "none");
  } else {
    // The failed battery turn-on wrote nothing: blue still blinks the notification's blue.
    EXPECT_EQ(led(led_of(1) + "/brightness"), "0");
    EXPECT_EQ(led(blue + "brightness") + led(blue + "delay_on") + led(blue + "delay_off"),
              "255300700");
  }

  const Outcome show = run("show");
  EXPECT_EQ(show.exit_status, 0);
  EXPECT_THAT(show.out, HasSubstr("  unknown: " + led_of(0) + " brightness is broken\n"));
  if (std::string_view(kConfiguredLedMode.title) ==
      "default") {  // the columns of the others differ
    EXPECT_THAT(show.out, HasSubstr("blue   brightness 255     delay_on 300     delay_off 700     "
                                    "blinking 300 ms on, 700 ms off"));
  }
}

TEST_F(ProgramTest, DebugShowsValuesWhileThePrivacySwitchIsOn) {
  const Outcome outcome = run("run", "off 9\ndebug on\noff 9\ndebug off\noff 9\n");
  EXPECT_THAT(lines_starting(outcome.out, "  log:"),
              ElementsAre("  log: ERROR 0xD002500 light_obj: light id is error, id is %<private>",
                          "  log: ERROR 0xD002500 light_obj: light id is error, id is %9",
                          "  log: ERROR 0xD002500 light_obj: light id is error, id is %<private>"));
}

enum class Stream { kOut, kErr };

struct ExitCase {
  const char* arguments;
  const char* input;
  int exit_status;
  std::string shown;  ///< part of `stream`
  Stream stream = Stream::kOut;
};

class ExitStatusTest : public ProgramTest, public ::testing::WithParamInterface<ExitCase> {};

TEST_P(ExitStatusTest, SaysHowTheCommandWent) {
  const Outcome outcome = run(GetParam().arguments, GetParam().input);
  EXPECT_EQ(outcome.exit_status, GetParam().exit_status) << outcome.out << outcome.err;
  EXPECT_THAT(GetParam().stream == Stream::kErr ? outcome.err : outcome.out,
              HasSubstr(GetParam().shown));
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ExitStatusTest,
    ::testing::Values(
        ExitCase{"run", "info\n# nothing else\n\non 1 FF0000\noff 1\n", 0, "> off 1"},
        ExitCase{"run", "on 2 FF0000 blink 0 5\n", 1, "status -3"},
        ExitCase{"run", "on 2\n", 1,
                 "line 1: missing COLOR; expected: on LIGHT COLOR [blink ON_MS OFF_MS | mode N "
                 "ON_MS OFF_MS]\n",
                 Stream::kErr},
        ExitCase{"run -", "on 1 #00FF00\n", 0, "light  " + shown_as("#00FF00") + "  steady"},
        ExitCase{"run", "show\n", 0, "light  #000000  off"},
        ExitCase{"--root leds run", "show\n", 0, "light  #000000  off"},
        ExitCase{"run --root leds", "show\n", 0, "light  #000000  off"},
        ExitCase{"--help", "", 0, "demo"}, ExitCase{"run --help", "", 0, "break FILE"},
        ExitCase{"", "", 2, "a command is required", Stream::kErr},
        ExitCase{"paint", "", 2, "paint", Stream::kErr},
        ExitCase{"run no-such-script", "", 2, "no-such-script", Stream::kErr},
        ExitCase{"show extra", "", 2, "extra", Stream::kErr},
        ExitCase{"--root", "", 2, "root", Stream::kErr},
        ExitCase{"--root input show", "", 2, "input", Stream::kErr},
        ExitCase{"--root '' show", "", 2,
                 "qorlight-sim: --root is empty: give the directory of the simulated LED tree\n",
                 Stream::kErr},
        // Control characters in what is echoed are escaped, as in every other message.
        ExitCase{"run", "on 1\rFF0000\n", 0, "> on 1\\x0dFF0000\n"},
        ExitCase{"--root \"$(printf 'a\\033b')\" demo", "", 0,
                 kTourOfItsOwn ? "on simulated LEDs in a\\x1bb/demo/sys/class/leds.\n"
                               : "on simulated LEDs in a\\x1bb/sys/class/leds.\n"},
        ExitCase{"run \"$(printf 'no\\001such')\"", "", 2,
                 "cannot open no\\x01such: No such file or directory", Stream::kErr},
        // A maximum is refused before the tree is touched; a build that fixes it refuses any.
        ExitCase{"--max-brightness 0 show", "", 2,
                 kReadsMaxima ? "--max-brightness: \"0\" is not a maximum: give a whole number "
                                "from 1 to 2147483647 for every LED, or LED=MAX pairs separated "
                                "by commas\n"
                              : "--max-brightness: this build fixes every LED's max_brightness "
                                "at ",
                 Stream::kErr},
        ExitCase{"demo --max-brightness 2147483648", "", 2,
                 kReadsMaxima ? "\"2147483648\" is not a maximum" : "this build fixes",
                 Stream::kErr},
        ExitCase{"run --max-brightness amber=5", "", 2,
                 kReadsMaxima ? "\"amber=5\" does not name an LED of this build" : "this build",
                 Stream::kErr},
        ExitCase{"--max-brightness", "", 2, "max-brightness", Stream::kErr},
        ExitCase{"--max-brightness 511 run", "show\n", kReadsMaxima ? 0 : 2,
                 kReadsMaxima ? "light  #000000  off" : "this build fixes",
                 kReadsMaxima ? Stream::kOut : Stream::kErr}));

// Each LED's maximum as chosen: its max_brightness file, the levels the library writes and the
// color they show. Its option and requests name the LED directories as {red}, {green} and {blue}.
struct MaximaCase {
  const char* name;
  const char* option;  ///< --max-brightness
  const char* requests;
  std::array<const char*, 3> maxima;  ///< each channel's max_brightness file afterwards
  const char* color;                  ///< the light line's color afterwards
  const char* shown;                  ///< part of the output
  /// Only for separate LEDs (it names each) or only for one LED of all three channels.
  enum Builds { kAll, kSeparateOnly, kOneDeviceOnly } builds = kAll;
};

void PrintTo(const MaximaCase& maxima, std::ostream* out) { *out << maxima.name; }

class MaximaTest : public ProgramTest, public ::testing::WithParamInterface<MaximaCase> {};

TEST_P(MaximaTest, TheChosenMaximaGiveTheLevelsAndTheColor) {
  const MaximaCase& maxima = GetParam();
  if (!kReadsMaxima ||
      maxima.builds == (kSeparateBuild ? MaximaCase::kOneDeviceOnly : MaximaCase::kSeparateOnly)) {
    GTEST_SKIP() << "this build fixes the maxima, or the case is for another kind of LED";
  }
  const Outcome outcome =
      run("--max-brightness '" + in_mode(maxima.option) + "' run", in_mode(maxima.requests));
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  for (std::size_t channel = 0; channel < 3; ++channel) {
    EXPECT_EQ(led(led_of(channel) + "/max_brightness"), maxima.maxima[channel]) << channel;
  }
  EXPECT_EQ(shown_color(), shown_as(maxima.color));
  EXPECT_THAT(outcome.out, HasSubstr("light  " + shown_as(maxima.color)));
  EXPECT_THAT(outcome.out, HasSubstr(in_mode(maxima.shown)));
}

INSTANTIATE_TEST_SUITE_P(
    Maxima, MaximaTest,
    ::testing::Values(
        MaximaCase{"AllAt511",
                   "511",
                   "on 1 FF8000\n",
                   {"511\n", "511\n", "511\n"},
                   "#FF8000",
                   kSeparateBuild ? "{green}  brightness 257/511" : "brightness 511/511"},
        MaximaCase{
            "AllAt1", "1", "on 1 010101\n", {"1\n", "1\n", "1\n"}, "#FFFFFF", "brightness 1/1"},
        MaximaCase{"AllAt4095Blinking",
                   "4095",
                   "on 1 FF0000 blink 300 700\n",
                   {"4095\n", "4095\n", "4095\n"},
                   "#FF0000",
                   "brightness 4095/4095"},
        MaximaCase{"EachItsOwn",
                   "{red}=1,{green}=192,{blue}=4095",
                   "on 1 FF8040\n",
                   {"1\n", "192\n", "4095\n"},
                   "#FF8040",
                   "brightness 1028/4095",
                   MaximaCase::kSeparateOnly},
        MaximaCase{"OneNamedTheOthersAt255",
                   "{green}=6",
                   "on 1 00FF00\n",
                   {"255\n", "6\n", "255\n"},
                   "#00FF00",
                   "brightness 6/6",
                   MaximaCase::kSeparateOnly},
        MaximaCase{"OneDeviceAt248",
                   "{red}=248",
                   "on 1 FF8040\n",
                   {"248\n", "248\n", "248\n"},
                   "#FF8040",
                   "brightness 248/248",
                   MaximaCase::kOneDeviceOnly}),
    [](const ::testing::TestParamInfo<MaximaCase>& info) { return info.param.name; });

// The maxima stay with the tree: a later command without the option keeps them, one with it
// changes them, and a broken max_brightness fails the library's read until it is repaired.
TEST_F(ProgramTest, TheTreeKeepsItsMaximaAndABrokenOneFailsTheRead) {
  if (!kReadsMaxima) {
    GTEST_SKIP() << "this build fixes every LED's maximum: its tree has no max_brightness";
  }
  ASSERT_EQ(run("--max-brightness 511 run").exit_status, 0);
  const Outcome kept = run("run", "on 1 FFFFFF\n");
  EXPECT_EQ(kept.exit_status, 0) << kept.out;
  EXPECT_EQ(led(led_of(0) + "/max_brightness"), "511\n");
  EXPECT_EQ(shown_color(), "#FFFFFF");
  EXPECT_EQ(led(led_of(0) + "/" + "brightness"), "511");

  const Outcome broken =
      run("run", in_mode("break {red}/max_brightness\non 1 FF0000\nrepair\non 1 FF0000\n"));
  EXPECT_EQ(broken.exit_status, 1) << broken.out;
  EXPECT_THAT(broken.out, HasSubstr(in_mode("{red}/max_brightness now fails every read\n")));
  EXPECT_THAT(lines_starting(broken.out, "  log:"),
              ElementsAre("  log: ERROR 0xD002500 light_obj: read max_brightness_file error",
                          "  log: ERROR 0xD002500 light_obj: " + operate_record("RED")));
  EXPECT_THAT(broken.out, HasSubstr("1 file repaired, holding 511\n"));
  EXPECT_EQ(led(led_of(0) + "/max_brightness"), "511\n");
  EXPECT_EQ(shown_color(), shown_as("#FF0000"));

  const Outcome changed = run("--max-brightness 4095 run", "on 1 FFFFFF\n");
  EXPECT_EQ(changed.exit_status, 0) << changed.out;
  EXPECT_EQ(led(led_of(2) + "/max_brightness"), "4095\n");
  EXPECT_EQ(led(led_of(2) + "/brightness"), "4095");
  EXPECT_EQ(shown_color(), "#FFFFFF");
}

// The kernel's view, per kind of LED: the files a request sequence leaves and how the light
// shows. Where the LEDs are the kernel's own class with its triggers (trigger-aware, multicolor,
// single-color),
// brightness 0 ends the trigger and the delay files exist only under the timer; the devices of
// the other modes keep their own delay files, which blink a lit LED.
struct KernelViewCase {
  const char* name;
  const char* requests;
  /// By way of writing (separate LEDs, trigger-aware, multicolor, single-color): the light line
  /// of the last display and whether the red LED's delay_on is there afterwards.
  std::array<const char*, 4> light;
  std::array<bool, 4> delays_left;
};

// The way of writing of this build, as the columns above order them.
constexpr std::size_t kWayOfWriting = kSingleBuild                             ? 3
                                      : kMulticolorBuild                       ? 2
                                      : kConfiguredLedMode.has(led::kTriggers) ? 1
                                                                               : 0;

void PrintTo(const KernelViewCase& view, std::ostream* out) { *out << view.name; }

class KernelViewTest : public ProgramTest, public ::testing::WithParamInterface<KernelViewCase> {};

TEST_P(KernelViewTest, FilesAndLightAreWhatTheKernelLeaves) {
  const KernelViewCase& view = GetParam();
  const Outcome outcome = run("run", in_mode(view.requests));
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  const std::vector<std::string> lights = lines_starting(outcome.out, "  light  #");
  ASSERT_FALSE(lights.empty()) << outcome.out;
  EXPECT_EQ(lights.back(), view.light[kWayOfWriting]) << outcome.out;
  EXPECT_EQ(has(led_of(0) + "/delay_on"), view.delays_left[kWayOfWriting]);
  if (kConfiguredLedMode.has(led::kTriggers)) {
    EXPECT_EQ(led(led_of(0) + "/trigger") == "timer", view.delays_left[kWayOfWriting])
        << "the delay files go with the timer";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, KernelViewTest,
    ::testing::Values(KernelViewCase{"NewTree",
                                     "show\n",
                                     {"  light  #000000  off", "  light  #000000  off",
                                      "  light  #000000  off", "  light  #000000  off"},
                                     {true, false, false, false}},
                      KernelViewCase{"Blink",
                                     "on 1 FF0000 blink 300 700\n",
                                     {"  light  #FF0000  blinking 300 ms on, 700 ms off",
                                      "  light  #FF0000  blinking 300 ms on, 700 ms off",
                                      "  light  #FF0000  blinking 300 ms on, 700 ms off",
                                      "  light  #FFFFFF  blinking 300 ms on, 700 ms off"},
                                     {true, true, true, true}},
                      KernelViewCase{"OffEndsTheTimer",
                                     "on 1 FF0000 blink 300 700\noff 1\n",
                                     {"  light  #000000  off", "  light  #000000  off",
                                      "  light  #000000  off", "  light  #000000  off"},
                                     {true, false, false, false}},
                      KernelViewCase{"BlackEndsTheTimer",
                                     "on 1 FF0000 blink 300 700\non 1 000000\n",
                                     {"  light  #000000  off", "  light  #000000  off",
                                      "  light  #000000  off", "  light  #000000  off"},
                                     {true, false, false, false}},
                      // A steady color writes no delays: the device's own still blink it; the
                      // kernel's trigger "none" removes the timer's.
                      KernelViewCase{"SteadyAfterBlink",
                                     "on 1 FF0000 blink 300 700\non 1 FF0000\n",
                                     {"  light  #FF0000  blinking 300 ms on, 700 ms off",
                                      "  light  #FF0000  steady", "  light  #FF0000  steady",
                                      "  light  #FFFFFF  steady"},
                                     {true, false, false, false}},
                      KernelViewCase{
                          "BlinkAfterOff",
                          "on 1 FF0000 blink 300 700\noff 1\non 1 00FF00 blink 100 100\n",
                          {"  light  #00FF00  blinking 100 ms on, 100 ms off",
                           "  light  #00FF00  blinking 100 ms on, 100 ms off",
                           "  light  #00FF00  blinking 100 ms on, 100 ms off",
                           "  light  #FFFFFF  blinking 100 ms on, 100 ms off"},
                          // Separate LEDs: red, dark, gets a timer only from the trigger-aware
                          // mode; the single LED is every channel, and blinks.
                          {true, false, true, true}},
                      KernelViewCase{"SteadyAfterSteady",
                                     "on 1 00FF00\non 1 FF0000\n",
                                     {"  light  #FF0000  steady", "  light  #FF0000  steady",
                                      "  light  #FF0000  steady", "  light  #FFFFFF  steady"},
                                     {true, false, false, false}}),
    [](const ::testing::TestParamInfo<KernelViewCase>& info) { return info.param.name; });

// A breath, where the build breathes, as the kernel's pattern trigger keeps it: the trigger
// "pattern" with its pattern and repeat files, which go with it to whatever follows.
struct BreathCase {
  const char* name;
  const char* requests;
  const char* light;  ///< the light line of the last display
  bool breathing;     ///< whether the red LED is left under the pattern trigger
};

void PrintTo(const BreathCase& breath, std::ostream* out) { *out << breath.name; }

class BreathTest : public ProgramTest, public ::testing::WithParamInterface<BreathCase> {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (!kConfiguredLedMode.has(led::kBreathing)) {
      GTEST_SKIP() << "this build blinks flash mode 2";
    }
  }
};

TEST_P(BreathTest, ThePatternTriggerComesAndGoes) {
  const BreathCase& breath = GetParam();
  const Outcome outcome =
      run("run", "on 1 FF8000 mode 2 3000 2000\n" + std::string(breath.requests));
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_THAT(outcome.out, Not(HasSubstr("  log:")));
  const std::vector<std::string> lights = lines_starting(outcome.out, "  light  #");
  ASSERT_FALSE(lights.empty()) << outcome.out;
  EXPECT_EQ(lights.front(), shown_line("  light  #FF8000  breathing 3000 ms on, 2000 ms off"))
      << outcome.out;
  EXPECT_EQ(lights.back(), shown_line(breath.light)) << outcome.out;
  EXPECT_EQ(led(led_of(0) + "/trigger") == "pattern", breath.breathing);
  EXPECT_EQ(has(led_of(0) + "/pattern"), breath.breathing) << "the pattern file goes with it";
  EXPECT_EQ(has(led_of(0) + "/repeat"), breath.breathing) << "so does repeat";
  if (breath.breathing) {
    EXPECT_EQ(led(led_of(0) + "/pattern"), "0 950 255 1000 255 950 0 2000\n");
    EXPECT_EQ(led(led_of(0) + "/repeat"), "-1\n");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sequences, BreathTest,
    ::testing::Values(BreathCase{"Breath", "",
                                 "  light  #FF8000  breathing 3000 ms on, 2000 ms off", true},
                      BreathCase{"BreathAgain", "on 1 FF8000 mode 2 3000 2000\n",
                                 "  light  #FF8000  breathing 3000 ms on, 2000 ms off", true},
                      BreathCase{"ToSteady", "on 1 FF8000\n", "  light  #FF8000  steady", false},
                      BreathCase{"ToBlink", "on 1 FF8000 blink 300 700\n",
                                 "  light  #FF8000  blinking 300 ms on, 700 ms off", false},
                      BreathCase{"ToBlack", "on 1 000000\n", "  light  #000000  off", false},
                      BreathCase{"ToOff", "off 1\n", "  light  #000000  off", false},
                      BreathCase{"ToOffAndBack", "off 1\non 1 FF8000 mode 2 3000 2000\n",
                                 "  light  #FF8000  breathing 3000 ms on, 2000 ms off", true}),
    [](const ::testing::TestParamInfo<BreathCase>& info) { return info.param.name; });

// A board saved from a kernel without the pattern trigger: its trigger files list the triggers
// it has. The breath's "pattern" is refused, the LEDs blink instead with an info record, and the
// lists show the trigger then active.
TEST_F(ProgramTest, WithoutThePatternTriggerABreathBlinks) {
  if (!kConfiguredLedMode.has(led::kBreathing)) {
    GTEST_SKIP() << "this build blinks flash mode 2";
  }
  ASSERT_EQ(run("run", "show\n").exit_status, 0);
  for (std::size_t channel = 0; channel < (kMulticolorBuild ? 1U : 3U); ++channel) {
    write("qorlight-sim-root/sys/class/leds/" + led_of(channel) + "/trigger", "[none] timer\n");
  }
  const Outcome outcome =
      run("run", "on 1 FF8000 mode 2 3000 2000\non 1 FF8000 mode 2 3000 2000\n");
  EXPECT_EQ(outcome.exit_status, 0) << outcome.out << outcome.err;
  EXPECT_THAT(
      lines_starting(outcome.out, "  log:"),
      ElementsAre("  log: INFO 0xD002500 light_obj: pattern trigger not available, blinking",
                  "  log: INFO 0xD002500 light_obj: pattern trigger not available, blinking"));
  EXPECT_THAT(lines_starting(outcome.out, "  light  #"),
              ElementsAre(shown_line("  light  #FF8000  blinking 3000 ms on, 2000 ms off"),
                          shown_line("  light  #FF8000  blinking 3000 ms on, 2000 ms off")));
  EXPECT_EQ(led(led_of(0) + "/trigger"), "none [timer]\n");
  EXPECT_FALSE(has(led_of(0) + "/pattern"));
}

// The same files read the same way whatever came before: two sequences that leave the same
// files show the same LEDs.
TEST_F(ProgramTest, TheSameFilesReadTheSameWhateverCameBefore) {
  const std::string direct = "on 1 FF0000 blink 300 300\non 1 FF0000\n";
  const std::string detour = "on 1 00FF00\noff 1\non 1 FF0000 blink 300 300\non 1 FF0000\n";
  ASSERT_EQ(run("run", direct).exit_status, 0);
  const Outcome first = run("show");
  ASSERT_EQ(run("demo").exit_status, 0);  // a tour in between, then the other way there
  ASSERT_EQ(run("run", "off 1\n" + detour).exit_status, 0);
  const Outcome second = run("show");
  EXPECT_EQ(first.out, second.out);
  EXPECT_EQ(first.exit_status, 0);
}

// reset: both lights off through the library (so the battery light no longer holds
// notifications back), every file of the simulator's as new, the switches at their start.
TEST_F(ProgramTest, ResetStartsOverInTheSameSession) {
  const Outcome outcome =
      run("run", in_mode("on battery FF0000\nprivacy off\ndebug on\nbreak {green}/brightness\n"
                         "on 2 0000FF blink 300 300\nreset\non 2 0000FF\noff 9\n"));
  EXPECT_EQ(outcome.exit_status, 1) << outcome.out << outcome.err;  // light 9 is refused
  EXPECT_THAT(outcome.out,
              HasSubstr("> reset\n  both lights off: turn_off battery status 0, notifications "
                        "status 0\n  the tree's own files as new, privacy on, debug off\n"));
  // Held back before the reset, shown after it; values hidden again.
  EXPECT_THAT(lines_starting(outcome.out, "  log:"),
              ElementsAre("  log: INFO 0xD002500 light_obj: set_light_notification not set for "
                          "battery_light is on",
                          "  log: ERROR 0xD002500 light_obj: light id is error, id is %<private>"));
  EXPECT_TRUE(fs::is_regular_file(directory() / "qorlight-sim-root/sys/class/leds" / led_of(1) /
                                  "brightness"));
  EXPECT_EQ(shown_color(), shown_as("#0000FF"));
}

TEST_F(ProgramTest, HelpListsTheRequestsAndQuitEndsTheRun) {
  const Outcome help = run("run", "help\n");
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_THAT(help.out, HasSubstr("> help\nRequests, one a line:\n"));
  for (const char* request : {"\n  reset  ", "\n  help  ", "\n  quit  ", "\n  break FILE  "}) {
    EXPECT_THAT(help.out, HasSubstr(request));
  }
  const Outcome quit = run("run", "on 1 FF0000\nquit\non 1 00FF00\n");
  EXPECT_EQ(quit.exit_status, 0);
  EXPECT_THAT(quit.out, Not(HasSubstr("00FF00")));
  EXPECT_EQ(shown_color(), shown_as("#FF0000"));
  // A script sees no banner and no prompt.
  EXPECT_THAT(quit.out, Not(HasSubstr("qorlight-sim")));
}

// Runs `SIM run` in `directory` on a pseudo-terminal whose echo is off from the start, so that
// everything read from it is the program's own output, and writes each of `lines` only once the
// program has asked for it with a prompt. Its standard error goes to file err. Returns the exit
// status (-1 when it did not exit) and what the terminal showed; nothing here depends on how
// fast either side runs.
std::pair<int, std::string> run_on_terminal(const fs::path& directory,
                                            const std::vector<std::string>& lines) {
  const int terminal = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (terminal < 0 || grantpt(terminal) != 0 || unlockpt(terminal) != 0) {
    return {-1, "no pseudo-terminal"};
  }
  const std::string side = ptsname(terminal);
  const int err = open((directory / "err").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const pid_t child = fork();
  if (child == 0) {
    // The first terminal a session leader opens becomes its controlling terminal.
    const int program_side = setsid() < 0 ? -1 : open(side.c_str(), O_RDWR);
    termios settings{};
    if (program_side < 0 || tcgetattr(program_side, &settings) != 0) {
      _exit(126);
    }
    settings.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    if (tcsetattr(program_side, TCSANOW, &settings) != 0 || dup2(program_side, STDIN_FILENO) < 0 ||
        dup2(program_side, STDOUT_FILENO) < 0 || dup2(err, STDERR_FILENO) < 0 ||
        chdir(directory.c_str()) != 0 || setenv("TERM", "dumb", 1) != 0) {
      _exit(126);
    }
    // Through the shell, as every other case starts it: a cross build runs it under its emulator.
    execl("/bin/sh", "sh", "-c", "exec " QORLIGHT_SIM_PROGRAM " run", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(err);
  std::string shown;
  std::size_t written = 0;
  std::array<char, 4096> buffer{};
  // Reading ends with EIO once the program has exited and closed its side.
  for (ssize_t length = 0; (length = read(terminal, buffer.data(), buffer.size())) != 0;) {
    if (length < 0) {
      if (errno == EINTR) {
        continue;
      }
      break;
    }
    shown.append(buffer.data(), static_cast<std::size_t>(length));
    if (written < lines.size() && count_of(shown, "qorlight-sim> ") > static_cast<int>(written)) {
      const std::string& line = lines[written++];
      if (::write(terminal, line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
        break;
      }
    }
  }
  close(terminal);
  int status = 0;
  if (child < 0 || waitpid(child, &status, 0) != child) {
    return {-1, shown};
  }
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, shown};
}

// On a terminal: a banner, a prompt before each line, no echo of the request; quit ends.
TEST_F(ProgramTest, ATerminalGetsABannerAndAPrompt) {
  const auto [exit_status, shown] = run_on_terminal(directory(), {"on 1 FF0000\n", "quit\n"});
  EXPECT_EQ(exit_status, 0) << shown << read_file(directory() / "err");
  EXPECT_THAT(shown, HasSubstr("One request a line; help lists them, quit or the end of "
                               "input (Ctrl-D) ends.\r\nqorlight-sim> "));
  EXPECT_EQ(count_of(shown, "qorlight-sim> "), 2);
  EXPECT_THAT(shown, Not(HasSubstr("on 1 FF0000")));
  EXPECT_THAT(shown, HasSubstr("light  " + shown_as("#FF0000") + "  steady"));
}

// What a user has put in or around the tree before the program runs. Around the root stand
// "victim", a file, and "outside", a directory holding a file; links lead there. The files are
// named by channel: a multicolor build has one LED for all three.
enum class Plant {
  kNothing,
  kDirectoryAtFile,  ///< blue/delay_on is a directory holding a file
  kLinkToFile,       ///< red/brightness links to victim
  kHardLinkToFile,   ///< red/brightness is victim under a second name
  kDanglingLink,     ///< green/brightness links to outside/created, which does not exist
  kLinkToDirectory,  ///< red/delay_on links to outside
  kFifoAtFile,       ///< red/delay_off is a fifo, whose writer would wait for a reader
  kLinkedChannel,    ///< the LED directory green links to outside
  kLinkedLockFile,   ///< the root's lock file links to victim
  kLockHeld,         ///< another process holds the root's lock
  kDanglingRoot,     ///< the root links to outside/missing, which does not exist
  /// outside holds delay_on, a file, and delay_off, the link that `break` makes, as one of the
  /// tree's LED directories would: the case's command links {green} there during the run.
  kLedDirectoryLookalike,
  kPipeWithoutReader,  ///< descriptor 9 is a pipe whose reading end is closed
  kHardLinkedMaximum,  ///< red/max_brightness is victim under a second name
  kLinkedMaximum,      ///< red/max_brightness links to a file outside holding 511
};

// Its command, input, message and repeated part name the LED directories as {red}, {green} and
// {blue} (see `in_mode`).
struct HostileCase {
  const char* name;
  Plant plant;
  const char* command;  ///< a shell command in the test's directory, SIM the program
  std::string input;
  int exit_status;
  const char* message;             ///< part of files out and err together
  const char* color;               ///< the color the LED files show afterwards, or null
  const char* repeated = nullptr;  ///< a part found `repeats` times in out and err together
  int repeats = 0;
};

void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.name; }

class HostileTest : public ProgramTest, public ::testing::WithParamInterface<HostileCase> {
 protected:
  // Puts the case's plant in place; returns its path, empty for none.
  fs::path plant(Plant what) {
    const fs::path root = directory() / "qorlight-sim-root";
    const fs::path leds = root / "sys/class/leds";
    const auto replace = [&leds](std::size_t channel, const char* attribute) {
      const fs::path path = leds / led_of(channel) / attribute;
      fs::remove(path);
      return path;
    };
    fs::path planted;
    switch (what) {
      case Plant::kNothing:
        break;
      case Plant::kDirectoryAtFile:
        planted = replace(2, "delay_on");
        fs::create_directory(planted);
        std::ofstream(planted / "notes") << "mine";
        break;
      case Plant::kLinkToFile:
        fs::create_symlink(directory() / "victim", planted = replace(0, "brightness"));
        break;
      case Plant::kHardLinkToFile:
        fs::create_hard_link(directory() / "victim", planted = replace(0, "brightness"));
        break;
      case Plant::kDanglingLink:
        fs::create_symlink(directory() / "outside/created", planted = replace(1, "brightness"));
        break;
      case Plant::kLinkToDirectory:
        fs::create_directory_symlink(directory() / "outside", planted = replace(0, "delay_on"));
        break;
      case Plant::kFifoAtFile:
        planted = replace(0, "delay_off");
        EXPECT_EQ(mkfifo(planted.c_str(), 0644), 0);
        break;
      case Plant::kLinkedChannel:
        fs::remove_all(leds / led_of(1));
        fs::create_directory_symlink(directory() / "outside", planted = leds / led_of(1));
        break;
      case Plant::kLinkedLockFile:
        fs::remove(root / "qorlight-sim.lock");
        fs::create_symlink(directory() / "victim", planted = root / "qorlight-sim.lock");
        break;
      case Plant::kLockHeld:
        planted = root / "qorlight-sim.lock";
        lock_fd_ = open(planted.c_str(), O_RDONLY | O_CLOEXEC);
        EXPECT_EQ(flock(lock_fd_, LOCK_EX | LOCK_NB), 0);
        break;
      case Plant::kDanglingRoot:
        fs::remove_all(root);
        fs::create_directory_symlink(directory() / "outside/missing", planted = root);
        break;
      case Plant::kLedDirectoryLookalike:
        write("outside/delay_on", "mine");
        fs::create_symlink("/dev/full", directory() / "outside/delay_off");
        break;
      case Plant::kHardLinkedMaximum:
        fs::create_hard_link(directory() / "victim", planted = replace(0, "max_brightness"));
        break;
      case Plant::kLinkedMaximum:
        write("outside/max", "511\n");
        fs::create_symlink(directory() / "outside/max", planted = replace(0, "max_brightness"));
        break;
      case Plant::kPipeWithoutReader: {
        std::array<int, 2> ends{};
        EXPECT_EQ(pipe(ends.data()), 0);
        close(ends[0]);
        EXPECT_EQ(dup2(ends[1], kPipeDescriptor), kPipeDescriptor);
        close(ends[1]);
        pipe_planted_ = true;
        break;
      }
    }
    return planted;
  }

  ~HostileTest() override {
    if (lock_fd_ >= 0) {
      close(lock_fd_);
    }
    if (pipe_planted_) {
      close(kPipeDescriptor);
    }
  }

 private:
  static constexpr int kPipeDescriptor = 9;
  int lock_fd_ = -1;
  bool pipe_planted_ = false;
};

TEST_P(HostileTest, FailsClearlyAndChangesNothingThatIsNotTheSimulators) {
  const HostileCase& hostile = GetParam();
  write("victim", "precious");
  fs::create_directory(directory() / "outside");
  write("outside/kept", "kept");
  ASSERT_EQ(run("run").exit_status, 0);  // the tree the plant goes into
  const fs::path planted = plant(hostile.plant);
  std::map<std::string, std::string> users = snapshot(directory() / "victim");
  users.merge(snapshot(directory() / "outside"));
  if (!planted.empty()) {
    users.merge(snapshot(planted));
  }
  fs::remove(directory() / "out");

  const Outcome outcome = run_shell(in_mode(hostile.command), in_mode(hostile.input));
  EXPECT_EQ(outcome.exit_status, hostile.exit_status) << outcome.out << outcome.err;
  EXPECT_THAT(outcome.out + outcome.err, HasSubstr(in_mode(hostile.message)));
  std::map<std::string, std::string> after = snapshot(directory() / "victim");
  after.merge(snapshot(directory() / "outside"));
  if (!planted.empty()) {
    after.merge(snapshot(planted));
  }
  EXPECT_EQ(after, users);
  if (hostile.repeated != nullptr) {
    EXPECT_EQ(count_of(outcome.out + outcome.err, in_mode(hostile.repeated)), hostile.repeats);
  }
  if (hostile.color != nullptr) {
    EXPECT_EQ(shown_color(), shown_as(hostile.color));
  }
}

// Two sessions of 50 white-black pairs each, ending black.
std::string alternating() {
  std::string requests;
  for (int pair = 0; pair < 50; ++pair) {
    requests += "on 1 FFFFFF\non 1 000000\n";
  }
  return requests;
}

const char* const kRun = "SIM run <input >out 2>err";

// Runs the first request of input, then puts a link to outside in place of the LED directory
// {green} and runs the rest; fails with 99 when the link is gone afterwards.
const char* const kRunWithLinkSwappedIn =
    "leds=qorlight-sim-root/sys/class/leds; mkfifo requests; SIM run <requests >out 2>err & "
    "{ sed -n 1p input; until grep -q '^  light' out 2>/dev/null; do sleep 0.01; done; "
    "rm -r \"$leds/{green}\"; "
    "ln -s \"$PWD/outside\" \"$leds/{green}\"; sed 1d input; } >requests; wait $!; status=$?; "
    "test -L \"$leds/{green}\" || status=99; exit $status";

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileTest,
    ::testing::Values(
        HostileCase{"DirectoryAtAFile", Plant::kDirectoryAtFile, kRun,
                    "break {blue}/delay_on\nrepair\non 1 00FFFF blink 5 5\n", 1,
                    "note: {blue}/delay_on is a directory, not the simulator's: left in place, "
                    "every write fails",
                    "#00FFFF"},
        // Where the tour has a root of its own, it never meets what stands in the user's.
        HostileCase{"DirectoryAtAFileAndTheTour", Plant::kDirectoryAtFile, "SIM demo >out 2>err",
                    "", kTourOfItsOwn ? 0 : 2,
                    kTourOfItsOwn ? "on simulated LEDs in qorlight-sim-root/demo/sys/class/leds"
                                  : "the tour needs the LED tree reset, and it cannot be: "
                                    "sys/class/leds/{blue}/delay_on is a directory, not the "
                                    "simulator's; left in place",
                    nullptr},
        HostileCase{"LinkToAFile", Plant::kLinkToFile, kRun, "on 1 FF0000\nrepair\n", 1,
                    "log: ERROR 0xD002500 light_obj: write led_file error", "<broken>"},
        HostileCase{"DanglingLink", Plant::kDanglingLink, kRun, "on 1 00FF00\nshow\n", 1,
                    "note: {green}/brightness is a symbolic link, not the simulator's", "<broken>"},
        HostileCase{"LinkToADirectory", Plant::kLinkToDirectory, kRun,
                    "on 1 FF0000 blink 5 5\nbreak {red}/delay_on\n", 1,
                    "not broken: sys/class/leds/{red}/delay_on is a symbolic link", "#FF0000"},
        HostileCase{"Fifo", Plant::kFifoAtFile, kRun, "on 1 FF0000 blink 5 5\n", 1,
                    "library not called: its write to {red}/delay_off would wait for a reader",
                    "#000000"},
        // Only a blink writes the delays: the turn-off and the steady color go ahead.
        HostileCase{"FifoThatOnlyABlinkWrites", Plant::kFifoAtFile, kRun,
                    "off 1\non 1 FF0000\non 1 FF0000 blink 5 5\n", 1,
                    "library not called: its write to {red}/delay_off would wait for a reader",
                    "#FF0000", "library not called", 1},
        HostileCase{"HardLinkedFile", Plant::kHardLinkToFile, kRun,
                    "on 1 FF0000\noff 1\nbreak {red}/brightness\nrepair\n", 1,
                    "not broken: sys/class/leds/{red}/brightness is a hard-linked file, not the "
                    "simulator's; left in place",
                    nullptr,
                    "library not called: its write to {red}/brightness would change a file that "
                    "has another name as well\n",
                    2},
        HostileCase{"HardLinkedFileAndTheTour", Plant::kHardLinkToFile, "SIM demo >out 2>err", "",
                    kTourOfItsOwn ? 0 : 2,
                    kTourOfItsOwn ? "on simulated LEDs in qorlight-sim-root/demo/sys/class/leds"
                                  : "the tour needs the LED tree reset, and it cannot be: "
                                    "sys/class/leds/{red}/brightness is a hard-linked file",
                    nullptr},
        HostileCase{"DirectoryLinkSwappedIn", Plant::kLedDirectoryLookalike, kRunWithLinkSwappedIn,
                    "on 1 FFFFFF\non 1 00FF00 blink 5 5\nbreak {green}/delay_on\n"
                    "break {green}/brightness\nrepair\noff 1\n",
                    1,
                    "not broken: sys/class/leds/{green}/delay_on is reached through a directory "
                    "link, not the simulator's; left in place",
                    nullptr, " would follow a directory link\n", 2},
        HostileCase{"LinkedLedDirectory", Plant::kLinkedChannel, kRun, "on 1 FFFFFF\n", 2,
                    "sys/class/leds/{green} is a symbolic link where the tree needs a directory "
                    "of its own",
                    nullptr},
        HostileCase{"LinkedLockFile", Plant::kLinkedLockFile, kRun, "on 1 FFFFFF\n", 2,
                    "cannot open the lock file qorlight-sim.lock: Too many levels of symbolic "
                    "links",
                    "#000000"},
        // Said once, as it starts to wait.
        HostileCase{"LockHeld", Plant::kLockHeld, kRun, "on 1 FFFFFF\n", 2,
                    "another qorlight-sim has been using this root for 5 s", "#000000",
                    "qorlight-sim: another qorlight-sim is using this root (it holds "
                    "qorlight-sim.lock); waiting up to 5 s\n",
                    1},
        // Reset leaves a foreign file where it is and says so; the library is not called to
        // write it, and the rest is as new.
        HostileCase{"ResetLeavesForeignFiles", Plant::kHardLinkToFile, kRun,
                    "privacy off\nbreak {green}/brightness\nreset\ninfo\n", 1,
                    "  library not called: its write to {red}/brightness would change a file "
                    "that has another name as well; it keeps the lights' state\n"
                    "  the tree's own files as new, privacy on, debug off; left in place, not "
                    "the simulator's: {red}/brightness\n",
                    nullptr, "not support light name: <private>", 2},
        HostileCase{"DanglingRoot", Plant::kDanglingRoot, kRun, "on 1 FFFFFF\n", 2,
                    "qorlight-sim: cannot create qorlight-sim-root: qorlight-sim-root is a "
                    "symbolic link to ",
                    nullptr, ", which does not exist\n", 1},
        HostileCase{
            "ConcurrentSessions", Plant::kNothing,
            "SIM --wait 86400 run input >out 2>err & SIM --wait 86400 run input >out2 2>err2; "
            "second=$?; "
            "wait $!; first=$?; cat out2 >>out; cat err2 >>err; "
            "exit $((first * 16 + second))",
            alternating(), 0, "> on 1 000000", "#000000",
            // Each session sees its own white (the display that the next request, a
            // black one, follows): the other never writes in between.
            "  light  #FFFFFF  steady\n\n> on 1 000000\n", 100},
        HostileCase{"FullOutput", Plant::kNothing, "SIM run <input >/dev/full 2>err",
                    "on 1 FF0000\non 1 00FF00\n", 2,
                    "qorlight-sim: cannot write the output: No space left on device", "#FF0000"},
        HostileCase{"ClosedOutput", Plant::kNothing, "SIM run <input >&- 2>err", "on 1 FF0000\n", 2,
                    "qorlight-sim: standard output is closed", "#000000"},
        HostileCase{"OutputPipeWithoutReader", Plant::kPipeWithoutReader,
                    "SIM run <input >&9 2>err", "on 1 FF0000\non 1 00FF00\n", 2,
                    "qorlight-sim: cannot write the output: Broken pipe", "#FF0000"},
        HostileCase{"ClosedInput", Plant::kNothing, "SIM run <&- >out 2>err", "", 2,
                    "qorlight-sim: standard input is closed", nullptr},
        HostileCase{"DirectoryAsInput", Plant::kNothing, "SIM run <outside >out 2>err", "", 2,
                    "qorlight-sim: cannot read standard input: Is a directory", nullptr},
        HostileCase{"DirectoryAsScript", Plant::kNothing, "SIM run outside >out 2>err", "", 2,
                    "qorlight-sim: cannot read outside: Is a directory", nullptr},
        HostileCase{"UnreadableScript", Plant::kNothing, "SIM run /proc/self/mem >out 2>err", "", 2,
                    "qorlight-sim: cannot read /proc/self/mem: Input/output error", nullptr},
        HostileCase{"EndlessLine", Plant::kNothing, "SIM run /dev/zero >out 2>err", "", 2,
                    "qorlight-sim: cannot read /dev/zero: a line is longer than 16 MiB", nullptr}),
    [](const ::testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// A max_brightness that is not the simulator's is left as it is: --max-brightness refuses to
// write it, and the library, which only reads it, reads it as it stands (a link not at all).
const std::vector<HostileCase> kHostileMaxima = {
    HostileCase{"HardLinkedMaximumNotRewritten", Plant::kHardLinkedMaximum,
                "SIM --max-brightness 511 show >out 2>err", "", 2,
                "qorlight-sim: cannot give the LEDs in qorlight-sim-root their max_brightness: "
                "sys/class/leds/{red}/max_brightness is a hard-linked file, not the simulator's; "
                "left in place",
                nullptr},
    HostileCase{"HardLinkedMaximumRead", Plant::kHardLinkedMaximum, kRun, "on 1 FF0000\n", 1,
                "note: {red}/max_brightness is a hard-linked file, not the simulator's: left in "
                "place, the library reads it as it is",
                nullptr, "read max_brightness_file error", 1},
    HostileCase{"LinkedMaximumNotFollowed", Plant::kLinkedMaximum, kRun, "on 1 FF0000\nrepair\n", 1,
                "note: {red}/max_brightness is a symbolic link", nullptr,
                "read max_brightness_file error", 1},
};

INSTANTIATE_TEST_SUITE_P(Maxima, HostileTest,
                         ::testing::ValuesIn(kReadsMaxima ? kHostileMaxima
                                                          : std::vector<HostileCase>{}),
                         [](const ::testing::TestParamInfo<HostileCase>& info) {
                           return info.param.name;
                         });

}  // namespace
}  // namespace qorlight::sim
