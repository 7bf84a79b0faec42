// SPDX-License-Identifier: MIT
#include "tools/boards.h"

#include <unistd.h>

#include "support/unprivileged_user.h"

namespace qorlight::testing {
namespace {

// The maximum is the text of the LED's max_brightness file, so it ends in a newline as sysfs
// values do; max_brightness_of() in the lighting test reads it with atoi(), which stops there, so
// "511\n" counts as 511. An LED given no maximum gets 255. The helpers below take the result of
// this call and change one aspect of it, which lets a row state just what is particular about its
// LED.
BoardLed led(std::string name, std::string max_brightness = "255\n") {
  // Starts from BoardLed's own defaults, so whatever is not set here stays as the type has it. In
  // the table a plain LED has a trigger file with none active and both timer and pattern on offer:
  // the row lpg_multicolor_status expects that text for an LED to which no helper gave a trigger.
  // It has no delay_on and delay_off until something makes them, which is why rows of plain LEDs
  // also expect the kDelayFiles warning.
  BoardLed made;
  made.name = std::move(name);
  // Kept as text and not checked, so that a row can give an LED a maximum the library has to
  // refuse: "0x1ff", "0" or a control sequence. A number could not tell 255 from 000000000255, yet
  // the rows expect the first to be accepted and the second to be reported as a problem.
  made.max_brightness = std::move(max_brightness);
  return made;
}

// The order of the names in `multi_index` is the order in which the LED takes its intensities, so
// rows use different orders on purpose. The lighting test shows the bytes 0xFF, 0x80 and 0x40 for
// red, green and blue; on a maximum of 511 these are 511, 257 and 128. An LED of "blue green red"
// must then get the intensities "128 257 511", one of "red green blue" the same numbers the other
// way round.
BoardLed multicolor(std::string name, std::string max_brightness, std::string multi_index) {
  BoardLed made = led(std::move(name), std::move(max_brightness));
  // This is the file's content, with its newline. Where the LED is the one picked, the row repeats
  // the text without the newline in Board::multi_index, and the two must name the channels in the
  // same order: lighting_steps() builds the expected intensities from the board's copy, while the
  // library goes by the file. Where it is not picked, as in four_channel_multicolor or
  // function_before_kind, the board's copy stays empty.
  made.multi_index = std::move(multi_index);
  return made;
}

// Takes the LED by value and returns it, so that the helpers nest around each other, as in
// with_trigger(multicolor(...), "[none] timer\n"). `delay_files` says whether delay_on and
// delay_off exist from the start. The rows show the difference: gpio_leds_without_pattern_trigger
// passes true for its three LEDs and expects no warnings at all, while no_pattern_trigger leaves
// it out for red:status and expects the warning that both files are missing.
BoardLed with_trigger(BoardLed made, std::string trigger, bool delay_files = false) {
  // The brackets mark the active trigger, as the kernel shows it, and a name that is absent is not
  // offered. From "none [bq27000-battery-charging] timer pattern" the row expects the charging
  // trigger as the active one with timer and pattern offered; from "[none] heartbeat" it expects
  // neither offered. Leaving a name out is thus how a row stands for a kernel without that
  // trigger's module.
  made.trigger = std::move(trigger);
  // Assigned in each call, also when the caller leaves the argument out, so wrapping an LED that
  // already had its delay files clears them again unless true is passed.
  made.delay_files = delay_files;
  return made;
}

// Rows use this text in two ways: as it stands, where just the verdict matters, and through
// kNoSingleLed, which goes on from its last word "none" with a parenthesis and ends in the reason
// why no single-color LED serves either. It therefore ends without a full stop or a space, and new
// wording here reaches both kinds of row. The pieces are adjacent literals that the compiler joins
// as they are, so each piece but the last needs its own space at the end.
const char* const kNoIndicator =
    "indicator: none: no LED class device qualifies: there is neither a multicolor LED whose "
    "multi_index is red, green and blue nor three red, green and blue LEDs of the same device "
    "part and function, with the function status, indicator, charging or none";
// kNoIndicator as it goes on, up to the reason that no single-color status LED qualifies.
const std::string kNoSingleLed =
    std::string(kNoIndicator) +
    " (or one of them enumerated, as status-1), nor three sibling LEDs named alike but for red, "
    "green and blue (or r, g and b), nor a single-color status LED: ";
// Stops in the middle of the parenthesis so that a row can add the device part, quoted, and close
// it. The row game_controllers_beside_the_indicator does so twice, for "input5" and for
// "0005:054C:05C4.0001". Its JSON expectation spells the same words out once more, since the
// quotes around the device are escaped there; a change of wording has to be made in both places.
const char* const kForeignLed = "its name is that of an input or HID device's LED (device ";
// Follows the reason an LED of no RGB color gets anyway ("color "white" is not red, green or blue;
// "), so it begins in lower case. It is expected whether or not something else is picked:
// laptop_privacy_led_only ends with no indicator at all, while single_status_beside_privacy_led
// picks white:status and still gives this reason for white:indicator.
const char* const kPrivacyLed =
    "a single-color indicator LED is never lit for a light, as on laptops it is the camera "
    "privacy LED";
// Worded to follow both "which are " and "enumerated functions are ", the two places in
// first_kind_before_later_ones that use it. There red:indicator, green:indicator and
// blue:indicator qualify, so the lp5523 siblings and the status-1 set must be shown as ignored and
// not as candidates, and the row expects no warning about several indicators. With the first set
// gone, as in channel_letters or enumerated_functions, LEDs of these kinds are picked.
const char* const kLaterKinds =
    "looked at only where no indicator of the functions status, indicator, charging or none "
    "qualifies, and one does";

// An LED under the pattern trigger, with the files the kernel makes for it.
BoardLed breathing(BoardLed made) {
  // Replaces whatever trigger text the LED had. With the brackets around pattern, that trigger is
  // the active one, and the row expects a warning that it will be replaced; timer is listed
  // without brackets, so it is offered but not active. The delay files are left as they were,
  // absent for an LED fresh from led().
  made.trigger = "none timer [pattern]\n";
  // The row unwritable_pattern_file sets mode 0444 on red:status/pattern, so the file has to exist
  // by then. Its two sibling LEDs are plain ones without it, and the row expects a single problem,
  // the one for red:status.
  made.pattern_files = true;
  return made;
}

// Stands for a kernel without LED triggers. has_trigger_file() is then false and lighting_steps()
// expects no trigger write, neither "none" nor "timer". For no_led_triggers_separate this leaves
// the read of red:status/max_brightness, the write of red:status/brightness, and then the row's
// fault at red:status/delay_on, so one file in all is written and green and blue are not reached.
// The rows also give the LED directories mode 0555; without it, opening delay_on for writing might
// create the file and the blink would seem to work.
BoardLed without_trigger(BoardLed made) {
  // The optional is reset and not set to an empty text, because has_trigger_file() asks
  // has_value(): an empty trigger file would still count as one that takes writes.
  made.trigger.reset();
  return made;
}

// The names of three separate status LEDs of the device part `device`.
std::vector<std::string> status_names(const std::string& device) {
  // No device part means no colon either: "" gives "red:status" and "tcpm" gives
  // "tcpm:red:status". A colon put in front regardless would give ":red:status", which is a
  // different LED class device name; the row empty_device_part_beside_none has both and expects
  // them to be told apart.
  const std::string prefix = device.empty() ? "" : device + ":";
  // Red, green, blue is the order that Board::picked needs for separate LEDs, whatever order the
  // row lists its LEDs in. lighting_steps() goes through `picked` by index and takes the byte of
  // the same index, 0xFF for the first, 0x80 for the second and 0x40 for the third, so names in
  // another order would be expected at the wrong levels.
  return {prefix + "red:status", prefix + "green:status", prefix + "blue:status"};
}

// Goes with status_names(): a row calls both with the same `device`, once for the LEDs on the
// board and once for those picked, so that the odd names of the rows near the end of the table are
// written once per call and cannot differ by color. The device part is taken as it is, with
// spaces, control bytes or bytes that are not UTF-8. In long_names it is 60 characters, and with
// the 11 of ":red:status" the first name has the 71 bytes that its expected text speaks of, more
// than the 63 allowed.
std::vector<BoardLed> status_leds(const std::string& device) {
  std::vector<BoardLed> leds;
  // The loop keeps the returned vector alive until it ends, and the reference is not const so that
  // each name can be moved into its LED.
  for (std::string& name : status_names(device)) {
    leds.push_back(led(std::move(name)));
  }
  return leds;
}

// Begins with a colon because a row puts "warning: " and the LED's directory in front of it, not
// the path of one file: two files are missing, and the warning is given once per LED. It is
// expected even for boards whose exit status is 0, such as gpio_separate_indicator, as the files
// are normally absent until the timer trigger is set. A row has to make the LED with its delay
// files to be without it.
const char* const kDelayFiles =
    ": delay_on and delay_off are missing, as while the timer trigger is not active: the kernel "
    "creates the files a trigger makes (the timer's delay_on and delay_off, the pattern "
    "trigger's pattern and repeat, of which the library writes all but repeat) anew at every "
    "activation of the trigger, owned by root, mode 0644; a udev rule (--udev-rule) gives them "
    "to the group only on the change event that follows the library's own write of trigger, "
    "when the library has already tried to write them: a light service that is not root cannot "
    "rely on blinking or breathing through a fresh trigger";
// Follows the path of the trigger file, unlike kDelayFiles, which follows the LED's directory. It
// is expected where the trigger list lacks pattern and the LED's maximum is above 1. In
// no_pattern_trigger, red:status has a maximum of 255 and gets it, while the row's comment exempts
// blue:status with its maximum of 1. That row also repeats the whole text in its JSON expectation,
// so new wording has to be put there as well.
const char* const kNoPatternTrigger =
    ": the pattern trigger is not offered, so a breathing build (-DQORLIGHT_LED_BREATHING=ON) "
    "blinks its breathing requests (flash mode 2) instead: load its module ledtrig-pattern "
    "(modprobe ledtrig-pattern, or a modules-load.d entry; the packages of a breathing build "
    "install /usr/lib/modules-load.d/qorlight.conf, which loads it at boot)";
// Follows the LED's directory and goes with without_trigger(). What else a row expects depends on
// the kind of LED. With three separate LEDs this warning is enough, the configure line turns
// QORLIGHT_LED_TRIGGERS off and the exit status is 0. A multicolor or single LED has a problem
// reported on top of it and exit status 1, because the fixed builds for those kinds write trigger
// for every lit color.
const char* const kNoTriggers =
    ": there is no trigger file (a kernel built without LED triggers): a steady color works, but "
    "blinking is not available, as delay_on and delay_off appear only with the timer trigger and "
    "there is no trigger to select";
// A row appends the picked names, quoted and separated by commas, in the escaped form in which
// they are shown. As this is a plain pointer, the part added has to be a std::string, or the +
// would not compile. A refusal here does not decide the exit status: the names with spaces,
// backticks or ampersands are refused for a udev rule, yet the configure line takes them in quotes
// and those rows expect 0.
const char* const kUdevRefusal =
    "no rule: a udev rule takes only LED names of letters, digits and \"_ . : + - @\", which "
    "these are not: ";
// Opens a parenthesis that the row closes after the reason, such as "the control character 0x0a)".
// It is the problem reported for an LED's path, next to the line that says there is no configure
// line, and the rows that use it expect exit status 1. It concerns fixed builds alone: discovery
// names no LED, so these boards still have their three LEDs picked and lit.
const char* const kConfigureRefusal = ": configure takes no such name for a fixed build (it holds ";

}  // namespace

// The number after the multi_index text is the exit status, the same that some rows repeat in
// their JSON as "exit_status": 1 where no indicator is found or a problem is reported, 0 where
// there are warnings at most. It does not foretell how lighting goes. semicolon_names has 1 and no
// lighting fault, so its LEDs must light; no_led_triggers_separate has 0, yet its blink must fail
// at red:status/delay_on. unwritable_pattern_file has 1 and no fault, as the blinking color of the
// lighting test does not touch the pattern file.
const std::vector<Board>& boards() {
  // Rows are filled by position, so a member added in the middle of Board shifts what the later
  // values mean, and a row that needs a late member has to fill those before it with {} or false.
  // Members left off at the end keep their defaults. A lighting fault without a file matches no
  // step, so the whole sequence is expected. With one, the steps end just before it: for
  // unwritable_brightness that is five writes to red:indicator (trigger, brightness, trigger,
  // delay_on, delay_off) and one to green:indicator/trigger, six in all, followed by the two error
  // records.
  static const std::vector<Board> table = {
      {"gpio_separate_indicator",
       {led("blue:indicator", "1\n"), led("green:indicator", "1\n"), led("red:indicator", "1\n"),
        led("white:flash", "1\n"), led("white:torch", "1\n")},
       {"red:indicator", "green:indicator", "blue:indicator"},
       "",
       0,
       {"indicator: red:indicator green:indicator blue:indicator",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_RED=red:indicator -DQORLIGHT_LED_GREEN=green:indicator "
        "-DQORLIGHT_LED_BLUE=blue:indicator -DQORLIGHT_LED_TRIGGERS=ON "
        "-DQORLIGHT_LED_MAX_BRIGHTNESS=1",
        "    chosen: part of the separate LEDs red:indicator green:indicator blue:indicator "
        "(function \"indicator\"), the indicator picked",
        "    ignored: function \"flash\" is not an indicator's: only status, indicator, charging "
        "or none qualify",
        "    ignored: function \"torch\" is not an indicator's",
        std::string("warning: {dir}/red:indicator") + kDelayFiles,
        std::string("warning: {dir}/blue:indicator") + kDelayFiles},
       {"\"kind\": \"separate\"", "\"function\": \"indicator\"", "\"max_brightness\": 1",
        "\"verdict\": \"chosen\"", "\"problems\": []", "\"exit_status\": 0",
        "\"-DQORLIGHT_LED_TRIGGERS=ON\", \"-DQORLIGHT_LED_MAX_BRIGHTNESS=1\"]",
        "\"needed_files\": [\"{dir}/red:indicator/trigger\", \"{dir}/red:indicator/brightness\", "
        "\"{dir}/red:indicator/delay_on\", \"{dir}/red:indicator/delay_off\", "
        "\"{dir}/red:indicator/pattern\", \"{dir}/green:indicator/trigger\""}},

      {"lpg_multicolor_status",
       {multicolor("rgb:status", "511\n", "blue green red\n"), led("white:flash", "511\n"),
        led("white:torch", "511\n"), led("lcd-backlight")},
       {"rgb:status"},
       "blue green red",
       0,
       {"  rgb:status", "    name parts: device \"\", color \"rgb\", function \"status\"",
        "    multicolor: yes, multi_index \"blue green red\"", "    max_brightness: 511",
        "    trigger: \"none\", timer offered, pattern offered",
        "    chosen: part of the multicolor LED rgb:status (multi_index \"blue green red\", "
        "function \"status\"), the indicator picked",
        "    ignored: color \"lcd-backlight\" is not red, green or blue", "    multicolor: no",
        "indicator: rgb:status",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_MULTICOLOR=rgb:status '-DQORLIGHT_LED_MULTICOLOR_INDEX=blue green red' "
        "-DQORLIGHT_LED_MAX_BRIGHTNESS=511 -DQORLIGHT_LED_BREATHING=ON",
        std::string("warning: {dir}/rgb:status") + kDelayFiles},
       {"\"kind\": \"multicolor\"", "\"multi_index\": [\"blue\", \"green\", \"red\"]",
        "\"multicolor\": true", "\"max_brightness\": 511", "\"exit_status\": 0",
        "\"settings\": [\"-DQORLIGHT_LED_MULTICOLOR=rgb:status\", "
        "\"-DQORLIGHT_LED_MULTICOLOR_INDEX=blue green red\", "
        "\"-DQORLIGHT_LED_MAX_BRIGHTNESS=511\", \"-DQORLIGHT_LED_BREATHING=ON\"]"},
       {},
       true},

      {"pwm_multicolor_status",
       {multicolor("rgb:status", "248\n", "red green blue\n"), led("white:backlight")},
       {"rgb:status"},
       "red green blue",
       0,
       {"indicator: rgb:status",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_MULTICOLOR=rgb:status '-DQORLIGHT_LED_MULTICOLOR_INDEX=red green blue' "
        "-DQORLIGHT_LED_MAX_BRIGHTNESS=248",
        "    ignored: function \"backlight\" is not an indicator's"},
       {"\"max_brightness\": 248"}},

      {"downstream_bare_names",
       {led("blue"), led("button-backlight"), led("green"), led("lcd-backlight"), led("red")},
       {"red", "green", "blue"},
       "",
       0,
       {"indicator: red green blue",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_RED=red "
        "-DQORLIGHT_LED_GREEN=green -DQORLIGHT_LED_BLUE=blue -DQORLIGHT_LED_TRIGGERS=ON "
        "-DQORLIGHT_LED_MAX_BRIGHTNESS=255 -DQORLIGHT_LED_BREATHING=ON",
        "    name parts: device \"\", color \"red\", function \"\"",
        "    chosen: part of the separate LEDs red green blue (function none), the indicator "
        "picked"},
       {"\"function\": \"\"", "\"kind\": \"separate\"",
        "\"-DQORLIGHT_LED_MAX_BRIGHTNESS=255\", \"-DQORLIGHT_LED_BREATHING=ON\"]"}},

      {"laptop_privacy_led_only",
       {led("white:indicator", "1\n"), led("input3::capslock", "1\n"),
        led("platform::micmute", "1\n")},
       {},
       "",
       1,
       {kNoIndicator, "    ignored: color \"white\" is not red, green or blue",
        "    name parts: device \"input3\", color \"\", function \"capslock\"",
        "    ignored: function \"capslock\" is not an indicator's",
        std::string("    ignored: color \"white\" is not red, green or blue; ") + kPrivacyLed,
        kNoSingleLed +
            "the board has no status LED; a single-color indicator LED (white:indicator) is never "
            "lit, as on laptops it is the camera privacy LED"},
       {"\"indicator\": null", "\"configure\": null", "\"settings\": []", "\"exit_status\": 1",
        "\"no_indicator_reason\": \"no LED class device qualifies"}},

      {"multicolor_before_separate_within_a_function",
       {led("blue:status"), led("green:status"), led("red:status"),
        multicolor("rgb:status", "255\n", "red green blue\n")},
       {"rgb:status"},
       "red green blue",
       0,
       {"indicator: rgb:status",
        "    candidate: part of the separate LEDs red:status green:status blue:status (function "
        "\"status\"), a candidate, but the multicolor LED rgb:status (multi_index \"red green "
        "blue\", function \"status\") was picked: within one function a multicolor LED comes "
        "before separate LEDs",
        "  why: the multicolor LED rgb:status (multi_index \"red green blue\", function "
        "\"status\") is the preferred of 2 candidates",
        "warning: {dir}: 2 indicators qualify: the multicolor LED rgb:status (multi_index \"red "
        "green blue\", function \"status\") and the separate LEDs red:status green:status "
        "blue:status (function \"status\"); discovery picks the first, and a fixed build (the "
        "configure line) picks one for certain, whatever other LEDs the board has",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_MULTICOLOR=rgb:status"},
       {"\"verdict\": \"candidate\"",
        "\"warnings\": [\n    {\"path\": \"{dir}\", \"error\": null, "
        "\"message\": \"2 indicators qualify: "}},

      {"function_before_kind",
       {multicolor("rgb:indicator", "511\n", "blue green red\n"), led("blue:status"),
        led("green:status"), led("red:status")},
       {"red:status", "green:status", "blue:status"},
       "",
       0,
       {"indicator: red:status green:status blue:status",
        "    candidate: part of the multicolor LED rgb:indicator (multi_index \"blue green "
        "red\", function \"indicator\"), a candidate, but the separate LEDs red:status "
        "green:status blue:status (function \"status\") was picked: function \"status\" comes "
        "before \"indicator\""}},

      {"charging_before_none",
       {led("red"), led("green"), led("blue"), led("red:charging"), led("green:charging"),
        led("blue:charging")},
       {"red:charging", "green:charging", "blue:charging"},
       "",
       0,
       {"indicator: red:charging green:charging blue:charging",
        "warning: {dir}: 2 indicators qualify: the separate LEDs red:charging green:charging "
        "blue:charging (function \"charging\") and the separate LEDs red green blue (function "
        "none); discovery picks the first"}},

      // Names that parse to the same parts go by name, the earlier first.
      {"bare_name_beside_empty_function",
       {led("blue"), led("green"), led("red"), led("red:")},
       {"red", "green", "blue"},
       "",
       0,
       {"indicator: red green blue", "  red:",
        "    ignored: its name parses to the same parts as red (device part \"\", color \"red\", "
        "function none), and red comes before it by name",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_RED=red -DQORLIGHT_LED_GREEN=green -DQORLIGHT_LED_BLUE=blue"},
       {"{\"name\": \"red:\", \"name_hex\": null, \"device\": \"\", \"color\": \"red\", "
        "\"function\": \"\"",
        "\"verdict\": \"ignored\", \"reason\": \"its name parses to the same parts as red "}},

      {"empty_device_part_beside_none",
       {led("red:status"), led("green:status"), led("blue:status"), led(":red:status")},
       {":red:status", "green:status", "blue:status"},
       "",
       0,
       {"indicator: :red:status green:status blue:status",
        "    ignored: its name parses to the same parts as :red:status (device part \"\", color "
        "\"red\", function \"status\"), and :red:status comes before it by name",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_RED=:red:status -DQORLIGHT_LED_GREEN=green:status"},
       {},
       {},
       true},

      {"ties_go_by_name",
       {multicolor("pm8150b:rgb:status", "511\n", "red green blue\n"),
        multicolor("aw2013:rgb:status", "255\n", "red green blue\n")},
       {"aw2013:rgb:status"},
       "red green blue",
       0,
       {"indicator: aw2013:rgb:status",
        "    name parts: device \"pm8150b\", color \"rgb\", "
        "function \"status\"",
        "    candidate: part of the multicolor LED pm8150b:rgb:status (multi_index \"red green "
        "blue\", function \"status\"), a candidate, but the multicolor LED aw2013:rgb:status "
        "(multi_index \"red green blue\", function \"status\") was picked: ties go by name"}},

      {"four_channel_multicolor",
       {multicolor("rgbw:status", "255\n", "red green blue white\n"), led("white:flash")},
       {},
       "",
       1,
       {kNoIndicator,
        "    ignored: multi_index \"red green blue white\" has 4 channels: only a multicolor LED "
        "of exactly red, green and blue qualifies"},
       {"\"multi_index\": [\"red\", \"green\", \"blue\", \"white\"]", "\"indicator\": null"}},

      {"multicolor_of_other_colors",
       {multicolor("multicolor:status", "255\n", "red green amber\n")},
       {},
       "",
       1,
       {"    ignored: multi_index \"red green amber\" is not red, green and blue, each once"}},

      {"device_parts_differ",
       {led("tcpm:red:status"), led("tcpm:green:status"), led("pmic:blue:status")},
       {},
       "",
       1,
       {kNoIndicator,
        "    ignored: no blue LED beside it with device part \"tcpm\" and function \"status\"",
        "    ignored: no red or green LED beside it with device part \"pmic\" and function "
        "\"status\""}},

      {"device_prefixed_names",
       {led("tcpm:red:status", "192\n"), led("tcpm:green:status", "511\n"),
        led("tcpm:blue:status", "1\n")},
       {"tcpm:red:status", "tcpm:green:status", "tcpm:blue:status"},
       "",
       0,
       {"indicator: tcpm:red:status tcpm:green:status tcpm:blue:status",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_RED=tcpm:red:status -DQORLIGHT_LED_GREEN=tcpm:green:status "
        "-DQORLIGHT_LED_BLUE=tcpm:blue:status -DQORLIGHT_LED_TRIGGERS=ON "
        "-DQORLIGHT_LED_MAX_BRIGHTNESS=auto"},
       {"\"-DQORLIGHT_LED_MAX_BRIGHTNESS=auto\"]"},
       {},
       true},

      // Boards whose LED drivers name LEDs by their own properties, or whose only notification
      // LED has one color, and LEDs that never are a board's indicator.
      {"channel_letters",
       {led("lp5523:b"), led("lp5523:g"), led("lp5523:kb1"), led("lp5523:r")},
       {"lp5523:r", "lp5523:g", "lp5523:b"},
       "",
       0,
       {"indicator: lp5523:r lp5523:g lp5523:b",
        "    chosen: part of the sibling LEDs lp5523:r lp5523:g lp5523:b (named alike but for "
        "their colors), the indicator picked",
        "  why: the sibling LEDs lp5523:r lp5523:g lp5523:b (named alike but for their colors) is "
        "the preferred of 1 candidate (no LED of the functions status, indicator, charging or "
        "none qualifies; then the functions status-N, indicator-N, charging-N in that order",
        "    ignored: function \"kb1\" is not an indicator's",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_RED=lp5523:r -DQORLIGHT_LED_GREEN=lp5523:g -DQORLIGHT_LED_BLUE=lp5523:b "
        "-DQORLIGHT_LED_TRIGGERS=ON -DQORLIGHT_LED_MAX_BRIGHTNESS=255"},
       {"\"kind\": \"separate\", \"function\": \"\", \"leds\": [\"lp5523:r\", \"lp5523:g\", "
        "\"lp5523:b\"]"}},

      {"color_last",
       {led("lm3532::backlight"), led("status-led:blue"), led("status-led:green"),
        led("status-led:red")},
       {"status-led:red", "status-led:green", "status-led:blue"},
       "",
       0,
       {"indicator: status-led:red status-led:green status-led:blue",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_RED=status-led:red -DQORLIGHT_LED_GREEN=status-led:green "
        "-DQORLIGHT_LED_BLUE=status-led:blue -DQORLIGHT_LED_TRIGGERS=ON "
        "-DQORLIGHT_LED_MAX_BRIGHTNESS=255",
        std::string("warning: {dir}/status-led:red") + kDelayFiles},
       {},
       {},
       true},

      // The PMIC's current sinks and the GPIO LEDs, one set of three each.
      {"color_in_the_middle_two_sets",
       {led("bpi-r2:isink:blue", "6\n"), led("bpi-r2:isink:green", "6\n"),
        led("bpi-r2:isink:red", "6\n"), led("bpi-r2:pio:blue", "1\n"),
        led("bpi-r2:pio:green", "1\n"), led("bpi-r2:pio:red", "1\n")},
       {"bpi-r2:isink:red", "bpi-r2:isink:green", "bpi-r2:isink:blue"},
       "",
       0,
       {"indicator: bpi-r2:isink:red bpi-r2:isink:green bpi-r2:isink:blue",
        "    candidate: part of the sibling LEDs bpi-r2:pio:red bpi-r2:pio:green bpi-r2:pio:blue "
        "(named alike but for their colors), a candidate, but the sibling LEDs bpi-r2:isink:red "
        "bpi-r2:isink:green bpi-r2:isink:blue (named alike but for their colors) was picked: ties "
        "go by name",
        "warning: {dir}: 2 indicators qualify: the sibling LEDs bpi-r2:isink:red "
        "bpi-r2:isink:green bpi-r2:isink:blue (named alike but for their colors) and the sibling "
        "LEDs bpi-r2:pio:red bpi-r2:pio:green bpi-r2:pio:blue (named alike but for their colors)",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_RED=bpi-r2:isink:red -DQORLIGHT_LED_GREEN=bpi-r2:isink:green "
        "-DQORLIGHT_LED_BLUE=bpi-r2:isink:blue -DQORLIGHT_LED_TRIGGERS=ON "
        "-DQORLIGHT_LED_MAX_BRIGHTNESS=6"},
       {},
       {},
       true},

      {"enumerated_functions",
       {led("blue:status-1"), led("green:status-1"), led("red:status-1"),
        multicolor("rgb:indicator-0", "511\n", "blue green red\n")},
       {"red:status-1", "green:status-1", "blue:status-1"},
       "",
       0,
       {"indicator: red:status-1 green:status-1 blue:status-1",
        "    candidate: part of the multicolor LED rgb:indicator-0 (multi_index \"blue green "
        "red\", function \"indicator-0\"), a candidate, but the separate LEDs red:status-1 "
        "green:status-1 blue:status-1 (function \"status-1\") was picked: function \"status-1\" "
        "comes before \"indicator-0\"",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_RED=red:status-1 -DQORLIGHT_LED_GREEN=green:status-1 "
        "-DQORLIGHT_LED_BLUE=blue:status-1 -DQORLIGHT_LED_TRIGGERS=ON "
        "-DQORLIGHT_LED_MAX_BRIGHTNESS=255"},
       {"\"function\": \"status-1\""}},

      {"enumerated_multicolor",
       {multicolor("rgb:indicator-0", "511\n", "blue green red\n"), led("white:flash", "511\n")},
       {"rgb:indicator-0"},
       "blue green red",
       0,
       {"indicator: rgb:indicator-0",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_MULTICOLOR=rgb:indicator-0 '-DQORLIGHT_LED_MULTICOLOR_INDEX=blue green "
        "red' -DQORLIGHT_LED_MAX_BRIGHTNESS=511"},
       {"\"kind\": \"multicolor\", \"function\": \"indicator-0\""}},

      // The first kind of candidate found, the later kinds' LEDs are not looked at.
      {"first_kind_before_later_ones",
       {led("blue:indicator"), led("green:indicator"), led("red:indicator"), led("lp5523:b"),
        led("lp5523:g"), led("lp5523:r"), led("blue:status-1"), led("green:status-1"),
        led("red:status-1"), led("white:status")},
       {"red:indicator", "green:indicator", "blue:indicator"},
       "",
       0,
       {"indicator: red:indicator green:indicator blue:indicator",
        std::string("    ignored: one of the sibling LEDs lp5523:r lp5523:g lp5523:b, which are ") +
            kLaterKinds,
        std::string("    ignored: function \"status-1\" is enumerated, and enumerated functions "
                    "are ") +
            kLaterKinds,
        "    ignored: color \"white\" is not red, green or blue"}},

      {"single_white_status",
       {led("white:flash", "511\n"), led("white:status", "511\n")},
       {"white:status"},
       "",
       0,
       {"indicator: white:status",
        "    chosen: it is the single-color LED white:status (function \"status\"), the "
        "indicator picked",
        "  why: the single-color LED white:status (function \"status\") is the board's one "
        "status LED, of one color and held by no trigger, and no RGB indicator qualifies: a "
        "single-color status LED is the last resort",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_SINGLE=white:status -DQORLIGHT_LED_MAX_BRIGHTNESS=511 "
        "-DQORLIGHT_LED_BREATHING=ON",
        std::string("warning: {dir}/white:status") + kDelayFiles},
       {"\"indicator\": {\"kind\": \"single\", \"function\": \"status\", \"leds\": "
        "[\"white:status\"], \"multi_index\": null",
        "\"settings\": [\"-DQORLIGHT_LED_SINGLE=white:status\", "
        "\"-DQORLIGHT_LED_MAX_BRIGHTNESS=511\", \"-DQORLIGHT_LED_BREATHING=ON\"]",
        "\"needed_files\": [\"{dir}/white:status/trigger\", \"{dir}/white:status/brightness\", "
        "\"{dir}/white:status/delay_on\", \"{dir}/white:status/delay_off\", "
        "\"{dir}/white:status/pattern\"]"},
       {},
       true},

      {"single_status_beside_privacy_led",
       {led("white:flash"), led("white:indicator"), led("white:status")},
       {"white:status"},
       "",
       0,
       {"indicator: white:status",
        std::string("    ignored: color \"white\" is not red, green or blue; ") + kPrivacyLed}},

      {"single_status_enumerated_without_color",
       {led(":status-1", "1\n"), led("white:torch", "1\n")},
       {":status-1"},
       "",
       0,
       {"indicator: :status-1",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_SINGLE=:status-1 -DQORLIGHT_LED_MAX_BRIGHTNESS=1"}},

      {"bicolor_status_pair",
       {led("green:status"), led("red:status"), led("white:flash")},
       {},
       "",
       1,
       {kNoSingleLed +
            "the board has 2 status LEDs (green:status red:status), as a bicolor LED has: a "
            "light shown in one of their colors would mislead (a red battery warning in green)",
        "    ignored: no blue LED beside it with device part \"\" and function \"status\"; nor "
        "is it taken as a single-color status LED: the board has 2 status LEDs"},
       {"\"indicator\": null", "\"settings\": []"}},

      {"single_status_of_a_color",
       {led("green:status")},
       {},
       "",
       1,
       {kNoSingleLed +
        "the status LED green:status is green: only a white one, or one without a color part, "
        "shows any light as it is meant"}},

      {"single_status_held_by_a_trigger",
       {with_trigger(led("white:status"), "none timer [heartbeat]\n"), led("white:flash")},
       {},
       "",
       1,
       {kNoSingleLed +
            "the trigger \"heartbeat\" is active on the status LED white:status, so the board "
            "drives it for something of its own",
        "    ignored: color \"white\" is not red, green or blue; nor is it taken as a "
        "single-color status LED: the trigger \"heartbeat\" is active"}},

      {"power_button_rgb",
       {led("blue:power"), led("green:power"), led("red:power")},
       {},
       "",
       1,
       {kNoSingleLed + "the board has no status LED",
        "    ignored: function \"power\" is not an indicator's: only status, indicator, charging "
        "or none qualify"}},

      {"function_in_the_device_part",
       {led("power:blue"), led("power:green"), led("power:red"), led("wlan:blue"),
        led("wlan:green"), led("wlan:red")},
       {},
       "",
       1,
       {kNoSingleLed + "the board has no status LED",
        "    ignored: function \"red\" is not an indicator's: only status, indicator, charging or "
        "none qualify; its name holds the function \"power\", not an indicator's, so it is no "
        "sibling LED",
        "    ignored: function \"blue\" is not an indicator's: only status, indicator, charging "
        "or none qualify; its name holds the function \"wlan\", not an indicator's, so it is no "
        "sibling LED"}},

      // A DualShock 4 and a DualSense plugged into a phone.
      {"game_controllers_beside_the_indicator",
       {led("0005:054C:05C4.0001:blue"), led("0005:054C:05C4.0001:global"),
        led("0005:054C:05C4.0001:green"), led("0005:054C:05C4.0001:red"), led("blue:indicator"),
        led("green:indicator"), multicolor("input5:rgb:indicator", "255\n", "red green blue\n"),
        led("input5:white:player-1"), led("red:indicator")},
       {"red:indicator", "green:indicator", "blue:indicator"},
       "",
       0,
       {"indicator: red:indicator green:indicator blue:indicator",
        std::string("    ignored: ") + kForeignLed +
            "\"input5\"): a game controller's or keyboard's LED is never the board's indicator",
        std::string("    ignored: ") + kForeignLed + "\"0005:054C:05C4.0001\")",
        "    ignored: function \"global\" is not an indicator's",
        "    multicolor: yes, multi_index \"red green blue\""},
       {"\"reason\": \"its name is that of an input or HID device's LED (device "
        "\\\"0005:054C:05C4.0001\\\")"}},

      // A RISC-V board's multicolor LED, labelled without color or function.
      {"multicolor_without_color_or_function",
       {multicolor("d2", "255\n", "red green blue\n")},
       {"d2"},
       "red green blue",
       0,
       {"indicator: d2",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_MULTICOLOR=d2 '-DQORLIGHT_LED_MULTICOLOR_INDEX=red green blue'"}},

      {"charger_trigger_active",
       {with_trigger(led("red:status"), "none [bq27000-battery-charging] timer pattern\n"),
        led("green:status"), led("blue:status")},
       {"red:status", "green:status", "blue:status"},
       "",
       0,
       {"    trigger: \"bq27000-battery-charging\", timer offered, pattern offered",
        "warning: {dir}/red:status/trigger: the trigger \"bq27000-battery-charging\" is active: "
        "the library's writes replace it, and whatever sets it again (a charger's *-charging, a "
        "device tree's default trigger, another program) fights with them"},
       {"\"trigger\": \"bq27000-battery-charging\"",
        "\"warnings\": [\n    {\"path\": \"{dir}/red:status\""}},

      {"no_timer_trigger",
       {with_trigger(led("red:status"), "[none] heartbeat\n"), led("green:status"),
        led("blue:status")},
       {"red:status", "green:status", "blue:status"},
       "",
       0,
       {"    trigger: \"none\", timer not offered, pattern not offered",
        "warning: {dir}/red:status/trigger: the timer trigger is not offered, so blinking "
        "requests fail: load its module ledtrig-timer (modprobe ledtrig-timer, or a "
        "modules-load.d entry; the packages of the discover, trigger-aware, multicolor and "
        "single builds install /usr/lib/modules-load.d/qorlight.conf, which loads it at boot)",
        std::string("warning: {dir}/red:status/trigger") + kNoPatternTrigger},
       {"\"timer\": false, \"pattern\": false", "\"-DQORLIGHT_LED_MAX_BRIGHTNESS=255\"]"}},

      // Without the pattern trigger a fixed build does not breathe, and the module is named for
      // a breathing one; an LED of maximum 1 cannot fade, so it needs none.
      {"no_pattern_trigger",
       {with_trigger(led("red:status"), "[none] timer\n"), led("green:status"),
        with_trigger(led("blue:status", "1\n"), "[none] timer\n", true)},
       {"red:status", "green:status", "blue:status"},
       "",
       0,
       {"    trigger: \"none\", timer offered, pattern not offered",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_RED=red:status -DQORLIGHT_LED_GREEN=green:status "
        "-DQORLIGHT_LED_BLUE=blue:status -DQORLIGHT_LED_TRIGGERS=ON "
        "-DQORLIGHT_LED_MAX_BRIGHTNESS=auto",
        std::string("warning: {dir}/red:status/trigger") + kNoPatternTrigger},
       {"\"-DQORLIGHT_LED_MAX_BRIGHTNESS=auto\"]",
        "\"warnings\": [\n    {\"path\": \"{dir}/red:status\", \"error\": null, \"message\": "
        "\"delay_on and delay_off are missing",
        "\"message\": \"the pattern trigger is not offered, so a breathing build "
        "(-DQORLIGHT_LED_BREATHING=ON) blinks its breathing requests (flash mode 2) instead: load "
        "its module ledtrig-pattern (modprobe ledtrig-pattern, or a modules-load.d entry; the "
        "packages of a breathing build install /usr/lib/modules-load.d/qorlight.conf, which loads "
        "it at boot)\"},\n    {\"path\": \"{dir}/green:status\""}},

      {"multicolor_without_pattern_trigger",
       {with_trigger(multicolor("rgb:status", "511\n", "blue green red\n"), "[none] timer\n")},
       {"rgb:status"},
       "blue green red",
       0,
       {"configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_MULTICOLOR=rgb:status '-DQORLIGHT_LED_MULTICOLOR_INDEX=blue green red' "
        "-DQORLIGHT_LED_MAX_BRIGHTNESS=511",
        std::string("warning: {dir}/rgb:status/trigger") + kNoPatternTrigger},
       {"\"-DQORLIGHT_LED_MAX_BRIGHTNESS=511\"]"}},

      // LEDs of maximum 1 blink where a breath would fade: no breathing build, no module.
      {"gpio_leds_without_pattern_trigger",
       {with_trigger(led("red:indicator", "1\n"), "[none] timer\n", true),
        with_trigger(led("green:indicator", "1\n"), "[none] timer\n", true),
        with_trigger(led("blue:indicator", "1\n"), "[none] timer\n", true)},
       {"red:indicator", "green:indicator", "blue:indicator"},
       "",
       0,
       {"configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_RED=red:indicator"},
       {"\"-DQORLIGHT_LED_MAX_BRIGHTNESS=1\"]", "\"warnings\": []"}},

      {"malformed_max_brightness",
       {multicolor("rgb:status", "0x1ff\n", "red green blue\n")},
       {"rgb:status"},
       "red green blue",
       1,
       {"    max_brightness: cannot be read: it holds \"0x1ff\", not a number from 1 to "
        "2147483647",
        "problem: {dir}/rgb:status/max_brightness: it holds \"0x1ff\", not a number from 1 to "
        "2147483647: the LED's max_brightness cannot be read, so a build that reads it "
        "(QORLIGHT_LED_MAX_BRIGHTNESS auto) fails every write",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_MULTICOLOR=rgb:status '-DQORLIGHT_LED_MULTICOLOR_INDEX=red green blue' "
        "-DQORLIGHT_LED_MAX_BRIGHTNESS=auto"},
       {"\"max_brightness\": null", "\"max_brightness_error\": \"it holds \\\"0x1ff\\\"",
        "\"exit_status\": 1"},
       {},
       false,
       {"rgb:status/max_brightness",
        {"read max_brightness_file error", "operate G_RGB_LED error"}}},

      {"zero_max_brightness",
       {led("red:status", "0\n"), led("green:status"), led("blue:status")},
       {"red:status", "green:status", "blue:status"},
       "",
       1,
       {"problem: {dir}/red:status/max_brightness: it holds \"0\", not a number from 1 to "
        "2147483647"},
       {},
       {},
       false,
       {"red:status/max_brightness",
        {"read max_brightness_file error", "operate G_RED_LED error"}}},

      // Leading zeros make it longer than any maximum the library reads.
      {"long_max_brightness",
       {led("red:status", "000000000255\n"), led("green:status"), led("blue:status")},
       {"red:status", "green:status", "blue:status"},
       "",
       1,
       {"problem: {dir}/red:status/max_brightness: it holds \"000000000255\", not a number from "
        "1 to 2147483647"},
       {},
       {},
       false,
       {"red:status/max_brightness",
        {"read max_brightness_file error", "operate G_RED_LED error"}}},

      {"unreadable_max_brightness",
       {multicolor("rgb:status", "511\n", "blue green red\n")},
       {"rgb:status"},
       "blue green red",
       1,
       {"    max_brightness: cannot be read: Permission denied",
        "problem: {dir}/rgb:status/max_brightness: Permission denied: the LED's max_brightness "
        "cannot be read"},
       {"\"max_brightness_error\": \"Permission denied\""},
       {{"rgb:status/max_brightness", 0200}},
       false,
       {"rgb:status/max_brightness",
        {"read max_brightness_file error", "operate G_RGB_LED error"}}},

      {"unwritable_brightness",
       {led("red:indicator", "1\n"), led("green:indicator", "1\n"), led("blue:indicator", "1\n")},
       {"red:indicator", "green:indicator", "blue:indicator"},
       "",
       1,
       {"problem: {dir}/green:indicator/brightness: Permission denied: this user cannot write it",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_RED=red:indicator"},
       {"{\"path\": \"{dir}/green:indicator/brightness\", \"error\": \"Permission denied\", "
        "\"message\": \"this user cannot write it\"}"},
       {{"green:indicator/brightness", 0444}},
       true,
       {"green:indicator/brightness", {"write led_file error", "operate G_GREEN_LED error"}}},

      {"unwritable_multi_intensity",
       {multicolor("rgb:status", "511\n", "blue green red\n")},
       {"rgb:status"},
       "blue green red",
       1,
       {"problem: {dir}/rgb:status/multi_intensity: Permission denied: this user cannot write "
        "it"},
       {},
       {{"rgb:status/multi_intensity", 0444}},
       false,
       {"rgb:status/multi_intensity",
        {"write multi_intensity_file error", "operate G_RGB_LED error"}}},

      {"unwritable_delay_file_of_the_timer",
       {with_trigger(led("red:status"), "none [timer] pattern\n", true), led("green:status"),
        led("blue:status")},
       {"red:status", "green:status", "blue:status"},
       "",
       1,
       {"problem: {dir}/red:status/delay_off: Permission denied: this user cannot write it",
        "warning: {dir}/red:status/trigger: the trigger \"timer\" is active",
        std::string("warning: {dir}/green:status") + kDelayFiles},
       {},
       {{"red:status/delay_off", 0444}},
       false,
       {"red:status/delay_off", {"write delay_off_file error", "operate G_RED_LED error"}}},

      // The pattern file is there only while the pattern trigger is active; missing, it is no
      // problem.
      {"unwritable_pattern_file",
       {breathing(led("red:status")), led("green:status"), led("blue:status")},
       {"red:status", "green:status", "blue:status"},
       "",
       1,
       {"problem: {dir}/red:status/pattern: Permission denied: this user cannot write it",
        "warning: {dir}/red:status/trigger: the trigger \"pattern\" is active"},
       {"\"problems\": [\n    {\"path\": \"{dir}/red:status/pattern\", \"error\": \"Permission "
        "denied\", \"message\": \"this user cannot write it\"}\n  ]"},
       {{"red:status/pattern", 0444}}},

      {"unreadable_multi_index",
       {multicolor("rgb:status", "511\n", "blue green red\n")},
       {},
       "",
       1,
       {kNoIndicator, "    multicolor: unknown: its multi_index cannot be read: Permission denied",
        "    ignored: its multi_index cannot be read: Permission denied"},
       {"\"multicolor\": null", "\"multi_index_error\": \"Permission denied\""},
       {{"rgb:status/multi_index", 0}}},

      {"single_unwritable_brightness",
       {led("white:status", "1\n")},
       {"white:status"},
       "",
       1,
       {"problem: {dir}/white:status/brightness: Permission denied: this user cannot write it"},
       {},
       {{"white:status/brightness", 0444}},
       false,
       {"white:status/brightness", {"write led_file error", "operate G_MONO_LED error"}}},

      {"single_unreadable_max_brightness",
       {led("white:status", "511\n")},
       {"white:status"},
       "",
       1,
       {"problem: {dir}/white:status/max_brightness: Permission denied: the LED's max_brightness "
        "cannot be read"},
       {},
       {{"white:status/max_brightness", 0200}},
       false,
       {"white:status/max_brightness",
        {"read max_brightness_file error", "operate G_MONO_LED error"}}},

      {"fifo_at_brightness",
       status_leds(""),
       status_names(""),
       "",
       1,
       {"problem: {dir}/red:status/brightness: a FIFO stands in its place, which sysfs never "
        "holds: the library's writes do not reach an LED"},
       {"{\"path\": \"{dir}/red:status/brightness\", \"error\": null, \"message\": \"a FIFO "
        "stands in its place"},
       {},
       false,
       {"red:status/brightness", {"write led_file error", "operate G_RED_LED error"}},
       {"red:status/brightness"}},

      // A kernel built without LED triggers; the tree takes no new file, as sysfs does not.
      {"no_led_triggers_separate",
       {without_trigger(led("red:status")), without_trigger(led("green:status")),
        without_trigger(led("blue:status"))},
       {"red:status", "green:status", "blue:status"},
       "",
       0,
       {"    trigger: cannot be read: No such file or directory, timer not offered, pattern not "
        "offered",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_RED=red:status -DQORLIGHT_LED_GREEN=green:status "
        "-DQORLIGHT_LED_BLUE=blue:status -DQORLIGHT_LED_TRIGGERS=OFF "
        "-DQORLIGHT_LED_MAX_BRIGHTNESS=255",
        std::string("warning: {dir}/red:status") + kNoTriggers,
        std::string("warning: {dir}/blue:status") + kNoTriggers},
       {"\"trigger\": null", "\"problems\": []",
        "\"needed_files\": [\"{dir}/red:status/brightness\", "
        "\"{dir}/red:status/delay_on\", \"{dir}/red:status/delay_off\", "
        "\"{dir}/green:status/brightness\"",
        "\"-DQORLIGHT_LED_TRIGGERS=OFF\", \"-DQORLIGHT_LED_MAX_BRIGHTNESS=255\"]"},
       {{"red:status", 0555}, {"green:status", 0555}, {"blue:status", 0555}},
       false,
       // The library writes no trigger there: a blink fails at the first delay file, which only
       // a trigger would make.
       {"red:status/delay_on", {"write delay_on_file error", "operate G_RED_LED error"}}},

      {"no_led_triggers_multicolor",
       {without_trigger(multicolor("rgb:status", "255\n", "red green blue\n"))},
       {"rgb:status"},
       "red green blue",
       1,
       {"problem: {dir}/rgb:status/trigger: No such file or directory: the kernel has no LED "
        "triggers, and the fixed multicolor build writes trigger for every lit color, so those "
        "writes fail here; a discover build (-DQORLIGHT_LED_DISCOVER=ON) writes trigger only "
        "where it exists and shows the colors",
        std::string("warning: {dir}/rgb:status") + kNoTriggers,
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_MULTICOLOR=rgb:status"},
       {},
       {{"rgb:status", 0555}},
       false,
       {"rgb:status/delay_on", {"write delay_on_file error", "operate G_RGB_LED error"}}},

      {"no_led_triggers_single",
       {without_trigger(led("white:status")), without_trigger(led("white:flash"))},
       {"white:status"},
       "",
       1,
       {"problem: {dir}/white:status/trigger: No such file or directory: the kernel has no LED "
        "triggers, and the fixed single-LED build writes trigger for every lit color",
        std::string("warning: {dir}/white:status") + kNoTriggers,
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "-DQORLIGHT_LED_SINGLE=white:status -DQORLIGHT_LED_MAX_BRIGHTNESS=255"},
       {},
       {{"white:status", 0555}},
       false,
       {"white:status/delay_on", {"write delay_on_file error", "operate G_MONO_LED error"}}},

      // Names that no udev rule, and some that no configure line, takes as they are; every byte
      // is shown escaped, and the JSON stays UTF-8.
      {"name_not_utf8",
       status_leds("led\xff"),
       status_names("led\xff"),
       "",
       0,
       {"  led\\xff:red:status", "    name parts: device \"led\\xff\", color \"red\"",
        "indicator: led\\xff:red:status led\\xff:green:status led\\xff:blue:status",
        "configure a fixed build for this board: cmake --preset release -B build/board "
        "$'-DQORLIGHT_LED_RED=led\\xff:red:status' $'-DQORLIGHT_LED_GREEN=led\\xff:green:status' "
        "$'-DQORLIGHT_LED_BLUE=led\\xff:blue:status' -DQORLIGHT_LED_TRIGGERS=ON"},
       {"{\"name\": \"led\\\\xff:red:status\", \"name_hex\": \"6c6564ff3a7265643a737461747573\", "
        "\"device\": \"led\\\\xff\"",
        "\"configure\": \"cmake --preset release -B build/board "
        "$'-DQORLIGHT_LED_RED=led\\\\xff:red:status'"},
       {},
       false,
       {},
       {},
       kUdevRefusal + std::string("\"led\\xff:red:status\", \"led\\xff:green:status\", "
                                  "\"led\\xff:blue:status\"")},

      {"semicolon_names",
       status_leds("x;touch PWNED;"),
       status_names("x;touch PWNED;"),
       "",
       1,
       {"configure a fixed build for this board: none: the LED class device name \"x;touch "
        "PWNED;:red:status\" holds \";\", which CMake would take for a list",
        std::string("problem: {dir}/x;touch PWNED;:green:status") + kConfigureRefusal +
            "\";\", which CMake would take for a list), so no configure line is given; a "
            "discover build (-DQORLIGHT_LED_DISCOVER=ON) names no LED"},
       {"\"configure\": null,\n  \"no_configure_reason\": \"the LED class device name \\\"x;touch "
        "PWNED;:red:status\\\" holds \\\";\\\", which CMake would take for a list\"",
        "\"settings\": []"},
       {},
       false,
       {},
       {},
       kUdevRefusal + std::string("\"x;touch PWNED;:red:status\", \"x;touch "
                                  "PWNED;:green:status\", \"x;touch PWNED;:blue:status\"")},

      {"space_names",
       status_leds("a b"),
       status_names("a b"),
       "",
       0,
       {"configure a fixed build for this board: cmake --preset release -B build/board "
        "'-DQORLIGHT_LED_RED=a b:red:status'"},
       {"\"no_configure_reason\": null"},
       {},
       false,
       {},
       {},
       kUdevRefusal + std::string("\"a b:red:status\", \"a b:green:status\", \"a b:blue:status\"")},

      {"backtick_names",
       status_leds("`touch PWNED`"),
       status_names("`touch PWNED`"),
       "",
       0,
       {"configure a fixed build for this board: cmake --preset release -B build/board "
        "'-DQORLIGHT_LED_RED=`touch PWNED`:red:status'"},
       {},
       {},
       false,
       {},
       {},
       kUdevRefusal + std::string("\"`touch PWNED`:red:status\", \"`touch PWNED`:green:status\", "
                                  "\"`touch PWNED`:blue:status\"")},

      {"ampersand_names",
       status_leds("a&touch PWNED&"),
       status_names("a&touch PWNED&"),
       "",
       0,
       {"configure a fixed build for this board: cmake --preset release -B build/board "
        "'-DQORLIGHT_LED_RED=a&touch PWNED&:red:status'"},
       {},
       {},
       false,
       {},
       {},
       kUdevRefusal + std::string("\"a&touch PWNED&:red:status\", \"a&touch PWNED&:green:status\", "
                                  "\"a&touch PWNED&:blue:status\"")},

      {"newline_names",
       status_leds("a\ntouch PWNED\n"),
       status_names("a\ntouch PWNED\n"),
       "",
       1,
       {"  a\\x0atouch PWNED\\x0a:red:status",
        "configure a fixed build for this board: none: the LED class device name "
        "\"a\\x0atouch PWNED\\x0a:red:status\" holds the control character 0x0a",
        std::string("problem: {dir}/a\\x0atouch PWNED\\x0a:blue:status") + kConfigureRefusal +
            "the control character 0x0a), so no configure line is given"},
       {"\"name_hex\": \"610a746f7563682050574e45440a3a7265643a737461747573\""},
       {},
       false,
       {},
       {},
       kUdevRefusal + std::string("\"a\\x0atouch PWNED\\x0a:red:status\", "
                                  "\"a\\x0atouch PWNED\\x0a:green:status\", "
                                  "\"a\\x0atouch PWNED\\x0a:blue:status\"")},

      {"escape_sequence_names",
       status_leds("\x1b[2J\\"),
       status_names("\x1b[2J\\"),
       "",
       1,
       {"  \\x1b[2J\\\\:red:status",
        "configure a fixed build for this board: none: the LED class device name "
        "\"\\x1b[2J\\\\:red:status\" holds the control character 0x1b"},
       {"{\"name\": \"\\\\x1b[2J\\\\\\\\:red:status\", \"name_hex\": "
        "\"1b5b324a5c3a7265643a737461747573\""},
       {},
       false,
       {},
       {},
       kUdevRefusal + std::string("\"\\x1b[2J\\\\:red:status\", \"\\x1b[2J\\\\:green:status\", "
                                  "\"\\x1b[2J\\\\:blue:status\"")},

      // File contents are shown escaped too.
      {"control_bytes_in_files",
       {with_trigger(led("red:status", "\x1b[2J\n"), "none timer [\x1b[31mred]\n"),
        led("green:status"), led("blue:status"),
        multicolor("rgb:indicator", "255\n",
                   "red green \xff"
                   "blue\n")},
       {"red:status", "green:status", "blue:status"},
       "",
       1,
       {"    max_brightness: cannot be read: it holds \"\\x1b[2J\", not a number from 1 to "
        "2147483647",
        "    trigger: \"\\x1b[31mred\", timer offered, pattern not offered",
        "warning: {dir}/red:status/trigger: the trigger \"\\x1b[31mred\" is active",
        "    multicolor: yes, multi_index \"red green \\xffblue\"",
        "    ignored: multi_index \"red green \\xffblue\" is not red, green and blue, each once"},
       {"\"trigger\": \"\\\\x1b[31mred\"",
        "\"multi_index\": [\"red\", \"green\", \"\\\\xffblue\"]"},
       {},
       false,
       {"red:status/max_brightness",
        {"read max_brightness_file error", "operate G_RED_LED error"}}},

      {"long_names",
       status_leds(std::string(60, 'a')),
       status_names(std::string(60, 'a')),
       "",
       1,
       {"configure a fixed build for this board: none: the LED class device name \"" +
        std::string(60, 'a') +
        ":red:status\" is 71 bytes long, more than the 63 of an LED class device name"},
       {"\"configure\": null"}},

      {"no_leds",
       {},
       {},
       "",
       1,
       {"LED class devices in {dir}: none",
        "indicator: none: there is no LED class device in {dir}"},
       {"\"leds\": []", "\"indicator\": null"}},
  };
  // The table is built on the first call and kept until the process ends, so the reference and the
  // rows behind it stay valid between tests. Building it reads kNoSingleLed, a std::string that is
  // itself set up when the program starts; the first call must therefore not come from the
  // initializer of a global in another source file, whose order against this one is not fixed.
  return table;
}

// Derives the kind from what the row already says instead of storing it, so a row has to keep two
// things in step: how many LEDs it picks and whether it gives a multi_index text. Names play no
// part; the LED "d2" counts as multicolor purely because its row has "red green blue". A
// multicolor row that forgot the text would be taken for a single LED, and the lighting test would
// wait for one brightness write at the level of the brightest byte and no multi_intensity.
led::LedKind picked_kind(const Board& board) {
  // Anything but one LED is taken as separate, which covers the sets of three and also a board
  // with nothing picked. For the latter the answer has no meaning, and a caller has to look at
  // `picked` first, as expect_lighting() does before it asks for the steps.
  if (board.picked.size() != 1) {
    return led::LedKind::kSeparate;
  }
  // Two rows with one picked LED of maximum 511 show the choice: rgb:status comes with "blue green
  // red" and is multicolor, white:status comes with an empty text and is single.
  return board.multi_index.empty() ? led::LedKind::kSingle : led::LedKind::kMulticolor;
}

// GoogleTest makes this the last part of the test's name when the table is given to
// INSTANTIATE_TEST_SUITE_P. It accepts letters, digits and underscores there and wants each name
// once, so a new row needs a name of that form that no other row has.
std::string board_name(const Board& board) { return board.name; }

// GoogleTest looks this function up by its name and its argument types when it describes a test's
// parameter, so neither may change. Without it a board would be printed as a dump of its bytes,
// which says nothing about the row that failed.
void PrintTo(const Board& board, std::ostream* out) { *out << "board " << board.name; }

// Puts the tree into the state the row describes and then runs `check`, either here or in a child
// process. Because it may be the child, `check` cannot count on changes to memory being seen by
// the caller; what comes back are its failures. It is a plain function pointer and so can carry no
// captures: what it needs has to come from the board and the tree. The tree is changed for good,
// so each call should get one of its own.
void run_as_board_user(const Board& board, const SysfsBoard& tree,
                       void (*check)(const Board&, const SysfsBoard&)) {
  // This needs no change of user: a row with a FIFO and no modes, like fifo_at_brightness, runs
  // its check directly even for root. The write it expects to fail does so because of what stands
  // at the path, not because of permissions.
  for (const std::string& file : board.fifos) {
    tree.make_fifo(file);
  }
  // The modes are octal, and as the tree belongs to the user who runs the check, it is the owner's
  // digit that counts. 0444 leaves a file readable but not writable, 0200 writable but not
  // readable, as for a max_brightness that cannot be read, and 0 neither. An entry may also name
  // an LED's directory, such as "red:status" with 0555, which keeps new files from being made in
  // it while the existing ones can still be written.
  for (const auto& [file, mode] : board.modes) {
    tree.set_mode(file, mode);
  }
  // Modes bind an ordinary user as they are, and such a user could neither give files away nor
  // change ids, so the check runs directly. It also does for root when the row sets no modes, as
  // there is then nothing that root's privileges would override. The check stays in this process
  // here, and its failures are the caller's without any report in between.
  if (board.modes.empty() || ::geteuid() != 0) {
    check(board, tree);
    return;
  }
  // Comes before the drop, while this process is still root. The files were made by root, so
  // without this step the unprivileged user would be refused on files the row means to be
  // writable, and the check would fail at the wrong one: in unwritable_brightness the writes to
  // red:indicator have to succeed before the one to green:indicator/brightness is refused.
  give_to_unprivileged_user(tree.root());
  // The lighting test calls this from within run_in_own_process(), so a second child is forked
  // from the first, which is allowed as the first has a single thread. A failure then travels up
  // twice, keeping its file and line: the inner report puts "as uid 65534: " before the message,
  // and the outer one takes off the "Failed" line and puts "in a process of its own: " before
  // that. The working directory set by the test is inherited, so the library still finds the tree.
  run_as_unprivileged_user([&] { check(board, tree); });
}

}  // namespace qorlight::testing
