// SPDX-License-Identifier: MIT
#include "display.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

#include "led_tree/led_modes.h"

namespace qorlight::sim {
namespace {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

// The modes whose displays differ: without triggers, with them, and one multicolor LED (with the
// multi_index "green blue red").
const LedMode& kDefault = testing::led_mode_named("default");
// A line in this mode gives the level with its maximum, as in "brightness 0/255", and adds a
// trigger column after the delays; kDefault prints the bare level and no trigger. It is a
// reference because the cases store its address with & and read it when their test runs, so the
// mode must outlive every case.
const LedMode& kTriggers = testing::led_mode_named("triggers");
// Here the trigger column comes before the delays, and the intensities get a line of their own.
// The order matters in each case: "0 255 128" is green 0, blue 255, red 128, which at full
// brightness is #8000FF and not #00FF80. Reading the numbers as red, green, blue makes the
// expected colors look wrong.
const LedMode& kMulticolor = testing::led_mode_named("multicolor");

// The content is kept byte for byte, so a case chooses whether its value has a line end. "255" and
// "255\n" read the same, but "0\n\n" is not a number, and its second line end is shown as \x0a.
// The flag after the content stays at its default here; the case with 32 sevens sets it to true
// and expects "..." after them.
LedFile holding(const std::string& content) { return {LedFile::State::kOrdinary, content}; }

// The content and the flag are spelled out only because the kind comes after them in the
// initializer. A foreign file shows its kind in its column and adds a note below the light, so an
// expected ending must go on through the notes. It makes the LED unknown only where its value is
// needed: a dark LED whose delay_on is a directory is still off.
LedFile foreign(LedFile::Foreign kind) { return {LedFile::State::kForeign, "", false, kind}; }

// A broken file shows as "broken" in its column and, unlike a foreign one, adds no note. What it
// costs depends on the attribute: with brightness broken the LED adds 0 to the color, while with
// the trigger broken a green level of 255 still gives #00FF00, and only the way it shows is
// unknown. It differs from LedFile{}, which shows as "-".
const LedFile kBroken{LedFile::State::kBroken, ""};

using Files = std::vector<LedTreeSnapshot::Entry>;

// An LED's files: brightness, delay_on, delay_off, its trigger and its max_brightness (which the
// modes that fix the maximum do not read).
Files channel(const std::string& name, const std::string& brightness,
              const std::string& delay_on = "0", const std::string& delay_off = "0",
              const std::string& trigger = "none", const std::string& max_brightness = "255\n") {
  // The order of these entries is relied on: breathing() removes the delay files by position, as
  // the second and third, so an entry added or moved ahead of them would make it erase the wrong
  // files. All parameters are strings taken as they are, so a case can also pass content that is
  // no number, such as "garbage" for the maximum.
  return {{name + "/brightness", holding(brightness)},
          {name + "/delay_on", holding(delay_on)},
          {name + "/delay_off", holding(delay_off)},
          {name + "/trigger", holding(trigger)},
          {name + "/max_brightness", holding(max_brightness)}};
}

// `files` with `attribute` standing as `file`.
Files with(Files files, const std::string& attribute, const LedFile& file) {
  // The files came in by value, so the changes stay in this copy and calls can be nested to
  // replace several attributes of one LED. If no entry has the attribute, the loop changes nothing
  // and reports nothing: a misspelled attribute gives the plain tree, and the case then tests
  // something other than it says.
  for (LedTreeSnapshot::Entry& entry : files) {
    // Compares the whole part after the last slash, so "brightness" matches "red/brightness" but
    // not "red/max_brightness", which a test for the ending alone would also catch. For a name
    // with no slash, rfind gives npos, and adding 1 wraps it to 0, so the full name is compared.
    if (entry.name.substr(entry.name.rfind('/') + 1) == attribute) {
      // The entry keeps its name and place; only its file changes. Setting LedFile{} therefore
      // leaves an entry in the tree, yet its column shows "-" just as it does for the files that
      // breathing() erases.
      entry.file = file;
    }
  }
  return files;
}

// An LED under the pattern trigger: its files with `pattern` and repeat -1, as the kernel makes
// them.
Files breathing(const std::string& name, const std::string& brightness, const std::string& pattern,
                const std::string& trigger = "pattern") {
  // The two "0" delays only fill the parameters before the trigger; their files are removed again
  // below. The maximum stays at the default 255, so a pattern for an LED with another maximum
  // needs max_brightness replaced through with().
  Files files = channel(name, brightness, "0", "0", trigger);
  // The range is half open: it drops the entries at index 1 and 2 and keeps brightness, trigger
  // and max_brightness. The columns of the erased files then show "-".
  files.erase(files.begin() + 1, files.begin() + 3);  // no delay files but under the timer
  // The pattern is pairs of a level and a duration. For "0 950 255 1000 255 950 0 2000" the ramp
  // up lasts 950 + 50 = 1000 ms, the hold at 255 lasts 1000 and the ramp down 1000, so 3000 ms on,
  // then 2000 off. For "0 40 255 0 255 200 0 1000" the ramps last 0 + 50 and 200 + 50, and the
  // hold between them 0, so 300 ms on and 1000 off. An odd count such as "0 950 255" is no
  // pattern.
  files.push_back({name + "/pattern", holding(pattern)});
  // With -1 the kernel's pattern trigger repeats without end. The line end is dropped when the
  // value is shown, so the cases expect "repeat -1" on the same line as the pattern.
  files.push_back({name + "/repeat", holding("-1\n")});
  return files;
}

// The multicolor LED rgb:status.
Files device(const std::string& intensities, const std::string& brightness,
             const std::string& trigger = "none", const std::string& delay_on = "0",
             const std::string& delay_off = "0", const std::string& max_brightness = "255\n") {
  // The trigger comes before the delays in this function's parameters but after them in
  // channel()'s, so the arguments are reordered here. All of them are strings, so the compiler
  // would accept a swap, and a delay would quietly land in the trigger file.
  Files files = channel("rgb:status", brightness, delay_on, delay_off, trigger, max_brightness);
  // Going in at the front moves every file of channel() one place on, so the positions that
  // breathing() counts on do not hold for these files. The breathing multicolor case therefore
  // replaces its delay files with LedFile{} through with(), and passes its pattern and repeat as a
  // second group of files.
  files.insert(files.begin(), {"rgb:status/multi_intensity", holding(intensities)});
  return files;
}

// Joins the groups into one flat list in the order given. A group need not be a whole LED: entries
// carry full names such as "rgb:status/pattern", so two groups may hold files of the same LED.
// Nothing here checks that the LEDs fit the mode a case prints them with.
LedTreeSnapshot tree_of(std::initializer_list<Files> leds) {
  // Only the entries are filled in; whatever else a snapshot holds keeps its default.
  LedTreeSnapshot tree;
  for (const Files& files : leds) {
    // The elements of an initializer_list are const, so the entries are copied and cannot be moved
    // out.
    tree.entries.insert(tree.entries.end(), files.begin(), files.end());
  }
  return tree;
}

// Gives the whole output as one string, LED lines, light and notes together, so a test can compare
// all of it or just its end. The mode must be the one the tree was made for, since it decides
// which LEDs and files are looked up and which columns appear. Whether a swatch is drawn is the
// caller's choice alone, as a string stream is no terminal.
std::string shown(const LedMode& mode, const LedTreeSnapshot& tree, bool swatch) {
  std::ostringstream out;
  print_leds(out, mode, tree, swatch);
  return out.str();
}

// Prints the same tree with and without the swatch, so the only difference between the outputs is
// the flag.
TEST(LedDisplayTest, TheSwatchIsTheComposedColorAndOnlyWhenAsked) {
  // In this mode the maximum is fixed at 255, so the levels are the color's bytes as they stand:
  // 255, 128 and 0 are FF, 80 and 00.
  const LedTreeSnapshot orange =
      tree_of({channel("red", "255"), channel("green", "128"), channel("blue", "0")});
  // The color is expected twice, in hex and as the decimal numbers of the escape sequence,
  // 255;128;0, so the two cannot drift apart. The sequence sets a 24-bit background, the spaces
  // after it show that background, and the last sequence resets it, so the color does not run on
  // into what the terminal prints next.
  EXPECT_THAT(shown(kDefault, orange, true),
              EndsWith("light  #FF8000  steady  \x1b[48;2;255;128;0m      \x1b[0m\n"));
  // Searches the whole output and not only the light line, so an escape character in an LED's own
  // line would fail as well.
  EXPECT_THAT(shown(kDefault, orange, false), Not(HasSubstr("\x1b")));
  // Also shows that the two spaces before the swatch belong to it: without a swatch, the line ends
  // right after "steady".
  EXPECT_THAT(shown(kDefault, orange, false), EndsWith("light  #FF8000  steady\n"));
}

// One set of inputs to colors_wanted with the answer expected. The rows fill it by position, and
// term and no_color have the same type, so swapping them would still compile.
struct ColorCase {
  // False refuses colors even when the other two values would allow them.
  bool terminal;
  // Null stands for a terminal type that is not set. Null, the empty string and "dumb" all refuse
  // colors.
  const char* term;
  // Only a value that is not empty refuses colors: "1" does, while null and "" leave them on.
  const char* no_color;
  bool wanted;
};

// Holds no state; it only ties the rows to the test below.
class ColorChoiceTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(ColorChoiceTest, ColorsOnlyForATerminalThatShowsThem) {
  // All three conditions go in as arguments, so the test neither reads nor changes the environment
  // it runs in, and its result does not depend on the terminal it is started from.
  EXPECT_EQ(colors_wanted(GetParam().terminal, GetParam().term, GetParam().no_color),
            GetParam().wanted);
}

// The first two rows want colors. Each of the others differs from such a row in one input only, so
// a failing row points at the condition that went wrong. A new condition should keep to this,
// because a row with two reasons to refuse would still pass if one of them stopped working.
INSTANTIATE_TEST_SUITE_P(Environments, ColorChoiceTest,
                         ::testing::Values(ColorCase{true, "xterm-256color", nullptr, true},
                                           ColorCase{true, "xterm", "", true},
                                           ColorCase{false, "xterm", nullptr, false},
                                           ColorCase{true, "xterm", "1", false},
                                           ColorCase{true, "dumb", nullptr, false},
                                           ColorCase{true, "", nullptr, false},
                                           ColorCase{true, nullptr, nullptr, false}));

// A tree and the end of what it should print. The tree is held by value, since tree_of() returns a
// temporary that would otherwise be gone by the time the test runs.
struct LightCase {
  LedTreeSnapshot tree;
  // It must reach the last character printed, line end included. As the notes follow the light, an
  // ending that stops at the light line also proves that no note was printed. Starting it earlier,
  // at an LED's line, checks the columns too, and their padding counts to the space: columns grow
  // with their widest value, so changing one LED's level can move the text in the other lines.
  const char* ending;  ///< the last lines printed
  // Comes last so that cases for the default mode can leave it out. The test dereferences it
  // without a check, so it must not be null, and it must point at a mode that lives as long as the
  // tests, not at a local or a temporary.
  const LedMode* mode = &kDefault;
};

// Shared by all the groups of trees below, whatever their mode, because each case brings its own.
// Each group needs a prefix of its own within this suite; the same prefix may be used again with
// another suite, as "Trees" is further down.
class LightLineTest : public ::testing::TestWithParam<LightCase> {};

TEST_P(LightLineTest, SaysHowTheLightShows) {
  // Printed without the swatch, so the endings are plain text. Only the end is compared: an ending
  // that starts at the light leaves the LED lines above it unchecked.
  EXPECT_THAT(shown(*GetParam().mode, GetParam().tree, false), EndsWith(GetParam().ending));
}

// The light combines its LEDs. One unknown LED makes it unknown, and the first such LED gives the
// reason: with red hard-linked and green behind a link, only red is named. Otherwise the lit LEDs
// must agree: red blinking at 5 and 5 beside a steady green is mixed, while a dark red with times
// 9 and 9 does not disturb green 16 and blue 32, which blink together as #001020. A foreign
// trigger file still gets its note in this mode, though it has no trigger column. The parameters
// are evaluated in InitGoogleTest, after the constants above are set up.
INSTANTIATE_TEST_SUITE_P(
    Trees, LightLineTest,
    ::testing::Values(
        LightCase{tree_of({channel("red", "0", "500", "500"), channel("green", "0"),
                           channel("blue", "0")}),
                  "light  #000000  off\n"},
        // Blinking needs both times of at least 1; a dark channel's times do not count.
        LightCase{tree_of({channel("red", "0", "9", "9"), channel("green", "16", "300", "700"),
                           channel("blue", "32", "300", "700")}),
                  "light  #001020  blinking 300 ms on, 700 ms off\n"},
        // The same files read the same whatever wrote them: after a steady request, which writes
        // only brightness, the delays left by a blink still blink the LED, as the kernel's timer
        // does.
        LightCase{tree_of({channel("red", "0", "9", "9"), channel("green", "16", "300", "700"),
                           channel("blue", "32", "300", "700")}),
                  "  blue   brightness 32      delay_on 300     delay_off 700     blinking 300 ms "
                  "on, 700 ms off\n"
                  "  light  #001020  blinking 300 ms on, 700 ms off\n"},
        LightCase{
            tree_of({channel("red", "1", "0", "700"), channel("green", "0"), channel("blue", "0")}),
            "light  #010000  steady\n"},
        LightCase{tree_of({channel("red", "255", "5", "5"), channel("green", "255"),
                           channel("blue", "0")}),
                  "light  #FFFF00  mixed (the channels differ)\n"},
        LightCase{tree_of({channel("red", "0"), with(channel("green", "0"), "brightness", kBroken),
                           channel("blue", "0")}),
                  "light  #000000  unknown: green brightness is broken\n"},
        // As the kernel's own attribute files read: one line end after the value. Without
        // triggers, the trigger file is not shown.
        LightCase{tree_of({channel("red", "255\n", "100\n", "50\n", "[none] timer\n"),
                           channel("green", "0\n"), channel("blue", "0")}),
                  "  red    brightness 255     delay_on 100     delay_off 50      blinking 100 "
                  "ms on, 50 ms off\n"
                  "  green  brightness 0       delay_on 0       delay_off 0       off\n"
                  "  blue   brightness 0       delay_on 0       delay_off 0       off\n"
                  "  light  #FF0000  blinking 100 ms on, 50 ms off\n"},
        LightCase{tree_of({channel("red", "0"), channel("green", "0"), channel("blue", "0\n\n")}),
                  "  blue   brightness 0\\x0a   delay_on 0       delay_off 0       unknown\n"
                  "  light  #000000  unknown: blue brightness is not a number\n"},
        LightCase{tree_of({channel("red", "0"), channel("green", "0"),
                           with(channel("blue", "0"), "brightness",
                                LedFile{LedFile::State::kOrdinary, std::string(32, '7'), true})}),
                  "  blue   brightness 77777777777777777777777777777777...  delay_on 0       "
                  "delay_off 0       unknown\n"
                  "  light  #000000  unknown: blue brightness is not a number\n"},
        // Foreign files are named in their column and explained below the light.
        LightCase{
            tree_of({channel("red", "0"),
                     with(channel("green", "0"), "delay_on", foreign(LedFile::Foreign::kDirectory)),
                     with(with(channel("blue", "0"), "brightness",
                               foreign(LedFile::Foreign::kLink)),
                          "delay_off", foreign(LedFile::Foreign::kFifo))}),
            "  green  brightness 0       delay_on dir     delay_off 0       off\n"
            "  blue   brightness link    delay_on 0       delay_off fifo    unknown\n"
            "  light  #000000  unknown: blue brightness is a symbolic link\n"
            "  note: green/delay_on is a directory, not the simulator's: left in place, "
            "every write fails\n"
            "  note: blue/brightness is a symbolic link, not the simulator's: left in "
            "place, every write fails\n"
            "  note: blue/delay_off is a fifo, not the simulator's: left in place, the "
            "library is not called to write it\n"},
        // A file with another name, and the files of a directory that is a link.
        LightCase{
            tree_of({with(channel("red", "255"), "brightness",
                          foreign(LedFile::Foreign::kHardLinked)),
                     with(with(with(with(channel("green", "0"), "brightness",
                                         foreign(LedFile::Foreign::kThroughLink)),
                                    "delay_on", foreign(LedFile::Foreign::kThroughLink)),
                               "delay_off", foreign(LedFile::Foreign::kThroughLink)),
                          "trigger", foreign(LedFile::Foreign::kThroughLink)),
                     channel("blue", "0")}),
            // Each column as wide as its widest value.
            "  red    brightness hardlink  delay_on 0         delay_off 0         unknown\n"
            "  green  brightness via link  delay_on via link  delay_off via link  unknown\n"
            "  blue   brightness 0         delay_on 0         delay_off 0         off\n"
            "  light  #000000  unknown: red brightness is a hard-linked file\n"
            "  note: red/brightness is a hard-linked file, not the simulator's: left in place, "
            "the library is not called to write it\n"
            "  note: green/brightness is reached through a directory link, not the "
            "simulator's: left in place, the library is not called to write it\n"
            "  note: green/delay_on is reached through a directory link, not the simulator's: "
            "left in place, the library is not called to write it\n"
            "  note: green/delay_off is reached through a directory link, not the "
            "simulator's: left in place, the library is not called to write it\n"
            "  note: green/trigger is reached through a directory link, not the simulator's: "
            "left in place, the library is not called to write it\n"},
        // LEDs named by their directories, each as wide as the longest.
        LightCase{tree_of({channel("red:status", "255"), channel("green:status", "0"),
                           channel("blue:status", "0")}),
                  "  red:status    brightness 255/255  delay_on 0       delay_off 0       steady\n"
                  "  green:status  brightness 0/255    delay_on 0       delay_off 0       off\n"
                  "  blue:status   brightness 0/255    delay_on 0       delay_off 0       off\n"
                  "  light  #FF0000  steady\n",
                  &testing::led_mode_named("named")}));

// With triggers, the trigger decides: "timer" blinks with delays of at least 1, "none" is steady
// (times left in its delay files are named), and a dark LED is off but under the timer.
INSTANTIATE_TEST_SUITE_P(
    TriggerTrees, LightLineTest,
    ::testing::Values(
        LightCase{tree_of({channel("red", "0"), channel("green", "0"),
                           channel("blue", "255", "500", "500", "timer")}),
                  "  red    brightness 0/255    delay_on 0       delay_off 0       trigger none   "
                  " off\n"
                  "  green  brightness 0/255    delay_on 0       delay_off 0       trigger none   "
                  " off\n"
                  "  blue   brightness 255/255  delay_on 500     delay_off 500     trigger timer  "
                  " blinking 500 ms on, 500 ms off\n"
                  "  light  #0000FF  blinking 500 ms on, 500 ms off\n",
                  &kTriggers},
        // The timer at brightness 0 blinks the LED at its maximum, as the kernel's does; an LED
        // without delay files shows "-" in their columns.
        LightCase{tree_of({channel("red", "0", "500", "500", "timer", "511"),
                           channel("green", "0", "500", "500", "timer"),
                           with(with(channel("blue", "0"), "delay_on", LedFile{}), "delay_off",
                                LedFile{})}),
                  "  red    brightness 0/511   delay_on 500     delay_off 500     trigger timer  "
                  " blinking 500 ms on, 500 ms off\n"
                  "  green  brightness 0/255   delay_on 500     delay_off 500     trigger timer  "
                  " blinking 500 ms on, 500 ms off\n"
                  "  blue   brightness 0/255   delay_on -       delay_off -       trigger none   "
                  " off\n"
                  "  light  #FFFF00  blinking 500 ms on, 500 ms off\n",
                  &kTriggers},
        LightCase{
            tree_of({channel("red", "0"), channel("green", "0"),
                     channel("blue", "255", "500", "500", "none")}),
            "trigger none    steady, delays left from an earlier blink\n  light  #0000FF  steady "
            "(delay files hold an earlier blink's times, which the trigger none ignores)\n",
            &kTriggers},
        LightCase{tree_of({channel("red", "0"), channel("green", "255", "500", "500", "timer\n"),
                           channel("blue", "0")}),
                  "light  #00FF00  blinking 500 ms on, 500 ms off\n", &kTriggers},
        LightCase{tree_of({channel("red", "0"), channel("green", "255", "0", "500", "timer"),
                           channel("blue", "0")}),
                  "light  #00FF00  steady\n", &kTriggers},
        // As the kernel lists the triggers it offers, the selected one in brackets.
        LightCase{tree_of({channel("red", "0"),
                           channel("green", "255", "500", "500", "none [timer] pattern\n"),
                           channel("blue", "0", "0", "0", "[none] timer pattern\n")}),
                  "  green  brightness 255/255  delay_on 500     delay_off 500     trigger [timer] "
                  " blinking 500 ms on, 500 ms off\n"
                  "  blue   brightness 0/255    delay_on 0       delay_off 0       trigger [none]  "
                  " off\n"
                  "  light  #00FF00  blinking 500 ms on, 500 ms off\n",
                  &kTriggers},
        LightCase{tree_of({channel("red", "255", "0", "0", "heartbeat"), channel("green", "0"),
                           channel("blue", "0")}),
                  "light  #FF0000  unknown: red trigger is \"heartbeat\", neither none, timer nor "
                  "pattern\n",
                  &kTriggers},
        LightCase{tree_of({channel("red", "0"), with(channel("green", "255"), "trigger", kBroken),
                           channel("blue", "0")}),
                  "  green  brightness 255/255  delay_on 0       delay_off 0       trigger broken "
                  " unknown\n"
                  "  blue   brightness 0/255    delay_on 0       delay_off 0       trigger none   "
                  " off\n"
                  "  light  #00FF00  unknown: green trigger is broken\n",
                  &kTriggers},
        LightCase{tree_of({channel("red", "255", "500", "500", "timer"),
                           channel("green", "255", "500", "500", "timer"),
                           channel("blue", "255", "0", "0", "none")}),
                  "light  #FFFFFF  mixed (the channels differ)\n", &kTriggers}));

// Under the pattern trigger an LED breathes: lit over the ramps and holds of its pattern, dark over
// the holds at 0, each ramp lasting its duration rounded down to 50 ms, plus 50, as the kernel
// plays it; it shows the color of its peak, whatever level its brightness file reads at the
// moment, and its pattern and repeat beneath it.
INSTANTIATE_TEST_SUITE_P(
    BreathingTrees, LightLineTest,
    ::testing::Values(
        LightCase{
            tree_of({breathing("red", "255", "0 950 255 1000 255 950 0 2000\n"),
                     breathing("green", "128", "0 950 128 1000 128 950 0 2000\n"),
                     channel("blue", "0")}),
            "  red    brightness 255/255  delay_on -       delay_off -       trigger pattern  "
            "breathing 3000 ms on, 2000 ms off\n"
            "         pattern 0 950 255 1000 255 950 0 2000  repeat -1\n"
            "  green  brightness 128/255  delay_on -       delay_off -       trigger pattern  "
            "breathing 3000 ms on, 2000 ms off\n"
            "         pattern 0 950 128 1000 128 950 0 2000  repeat -1\n"
            "  blue   brightness 0/255    delay_on 0       delay_off 0       trigger none     "
            "off\n"
            "  light  #FF8000  breathing 3000 ms on, 2000 ms off\n",
            &kTriggers},
        // At a dark step of its pattern; a ramp of less than 50 ms jumps, and lasts 50.
        LightCase{
            tree_of({breathing("red", "0", "0 100 77 100 0 1", "none timer [pattern]\n"),
                     channel("green", "0"), breathing("blue", "3", "0 40 255 0 255 200 0 1000\n")}),
            "  red    brightness 0/255   delay_on -       delay_off -       trigger [pattern]  "
            "breathing 300 ms on, 1 ms off\n"
            "         pattern 0 100 77 100 0 1  repeat -1\n"
            "  green  brightness 0/255   delay_on 0       delay_off 0       trigger none       "
            "off\n"
            "  blue   brightness 3/255   delay_on -       delay_off -       trigger pattern    "
            "breathing 300 ms on, 1000 ms off\n"
            "         pattern 0 40 255 0 255 200 0 1000  repeat -1\n"
            "  light  #4D00FF  mixed (the channels differ)\n",
            &kTriggers},
        LightCase{tree_of({breathing("red", "1", "0 100 1 100 0 1"), channel("green", "0"),
                           channel("blue", "0")}),
                  "  light  #010000  breathing 300 ms on, 1 ms off\n", &kTriggers},
        // A pattern of dark steps alone leaves the LED dark; the trigger without a pattern, as
        // it is made, leaves it as it is.
        LightCase{tree_of({breathing("red", "9", "0 100 0 100\n"), channel("green", "0"),
                           channel("blue", "0")}),
                  "  light  #000000  off\n", &kTriggers},
        LightCase{tree_of({channel("red", "0"), channel("green", "0"), breathing("blue", "9", "")}),
                  "  blue   brightness 9/255   delay_on -       delay_off -       trigger pattern  "
                  "steady\n"
                  "         pattern \"\"  repeat -1\n"
                  "  light  #000009  steady\n",
                  &kTriggers},
        LightCase{tree_of({breathing("red", "9", "0 950 255\n"), channel("green", "0"),
                           channel("blue", "0")}),
                  "  light  #090000  unknown: red pattern is not pairs of a brightness and a "
                  "duration\n",
                  &kTriggers},
        LightCase{
            tree_of({with(breathing("red", "255", "0 950 255 1000\n"), "pattern", kBroken),
                     channel("green", "0"), channel("blue", "0")}),
            "         pattern broken  repeat -1\n"
            "  green  brightness 0/255    delay_on 0       delay_off 0       trigger none     "
            "off\n"
            "  blue   brightness 0/255    delay_on 0       delay_off 0       trigger none     "
            "off\n"
            "  light  #FF0000  unknown: red pattern is broken\n",
            &kTriggers},
        // A multicolor LED keeps its hue: each sub-LED at its intensity of the peak.
        LightCase{
            tree_of({with(with(with(device("128 0 255", "255", "pattern"), "delay_on", LedFile{}),
                               "delay_off", LedFile{}),
                          "max_brightness", holding("511\n")),
                     Files{{"rgb:status/pattern", holding("0 950 511 1000 511 950 0 2000\n")},
                           {"rgb:status/repeat", holding("-1\n")}}}),
            "  rgb:status  brightness 255/511  trigger pattern  delay_on -       delay_off -   "
            "    breathing 3000 ms on, 2000 ms off\n"
            "              multi_intensity 128 0 255: green 128, blue 0, red 255\n"
            "              pattern 0 950 511 1000 511 950 0 2000  repeat -1\n"
            "  light  #7F4000  breathing 3000 ms on, 2000 ms off\n",
            &kMulticolor}));

// One multicolor LED: its intensities by multi_index (here green blue red), each scaled by the
// brightness out of 255, and its trigger as with separate LEDs.
INSTANTIATE_TEST_SUITE_P(
    MulticolorTrees, LightLineTest,
    ::testing::Values(
        LightCase{tree_of({device("0 255 128", "255", "timer", "300", "700")}),
                  "  rgb:status  brightness 255/255  trigger timer   delay_on 300     delay_off "
                  "700     blinking 300 ms on, 700 ms off\n"
                  "              multi_intensity 0 255 128: green 0, blue 255, red 128\n"
                  "  light  #8000FF  blinking 300 ms on, 700 ms off\n",
                  &kMulticolor},
        LightCase{tree_of({device("255 255 255", "128", "none", "300", "700")}),
                  "light  #808080  steady (delay files hold an earlier blink's times, which the "
                  "trigger none ignores)\n",
                  &kMulticolor},
        // Brightness 0 darkens it whatever the intensities, but for the timer, which blinks it at
        // the maximum, as the kernel's does.
        LightCase{tree_of({device("255 0 0", "0")}), "light  #000000  off\n", &kMulticolor},
        LightCase{tree_of({device("255 0 0", "0", "timer", "300", "700")}),
                  "light  #00FF00  blinking 300 ms on, 700 ms off\n", &kMulticolor},
        LightCase{tree_of({device("0 0 0", "255", "none")}), "light  #000000  off\n", &kMulticolor},
        LightCase{tree_of({device("255 0", "255")}),
                  "              multi_intensity 255 0\n"
                  "  light  #000000  unknown: rgb:status multi_intensity is not three "
                  "intensities\n",
                  &kMulticolor},
        LightCase{
            tree_of({with(device("0 0 255", "255", "timer", "200", "200"), "delay_on", kBroken)}),
            "  rgb:status  brightness 255/255  trigger timer   delay_on broken  delay_off "
            "200     unknown\n"
            "              multi_intensity 0 0 255: green 0, blue 0, red 255\n"
            "  light  #FF0000  unknown: rgb:status delay_on is broken\n",
            &kMulticolor},
        LightCase{tree_of({with(device("0 0 255", "255"), "brightness",
                                foreign(LedFile::Foreign::kFifo))}),
                  "  light  #000000  unknown: rgb:status brightness is a fifo\n"
                  "  note: rgb:status/brightness is a fifo, not the simulator's: left in place, "
                  "the library is not called to write it\n",
                  &kMulticolor}));

// A build that fixes every LED's maximum at 511: its levels are shown out of 511 and no file is
// read.
constexpr LedMode kFixed511 = {"fixed", "fixed at 511",           led::LedKind::kSeparate,
                               0,       {"red", "green", "blue"}, {"red", "green", "blue"},
                               511};

// Levels out of each LED's maximum, and the color they show: level × 255 / max, rounded; a
// multicolor sub-LED's level is brightness × intensity / max. The level column is as wide as the
// widest.
INSTANTIATE_TEST_SUITE_P(
    MaximumTrees, LightLineTest,
    ::testing::Values(
        LightCase{tree_of({channel("red", "1", "0", "0", "none", "1\n"),
                           channel("green", "96", "0", "0", "none", "192\n"),
                           channel("blue", "1028", "0", "0", "none", "4095\n")}),
                  "  red    brightness 1/1        delay_on 0       delay_off 0       trigger none "
                  "   steady\n"
                  "  green  brightness 96/192     delay_on 0       delay_off 0       trigger none "
                  "   steady\n"
                  "  blue   brightness 1028/4095  delay_on 0       delay_off 0       trigger none "
                  "   steady\n"
                  "  light  #FF8040  steady\n",
                  &kTriggers},
        LightCase{tree_of({channel("red:status", "511", "0", "0", "none", "511\n"),
                           channel("green:status", "0", "0", "0", "none", "511\n"),
                           channel("blue:status", "256", "0", "0", "none", "511\n")}),
                  "blue:status   brightness 256/511  delay_on 0       delay_off 0       "
                  "steady\n  light  #FF0080  steady\n",
                  &testing::led_mode_named("named")},
        // Above the maximum counts as the maximum, as the kernel clamps a brightness.
        LightCase{tree_of({channel("red", "600", "0", "0", "none", "511"),
                           channel("green", "0", "0", "0", "none", "511"),
                           channel("blue", "0", "0", "0", "none", "511")}),
                  "light  #FF0000  steady\n", &kTriggers},
        // A lit LED's color needs its maximum; a dark one is off without it.
        LightCase{tree_of({with(channel("red", "128"), "max_brightness", kBroken),
                           with(channel("green", "0"), "max_brightness", holding("0\n")),
                           channel("blue", "0")}),
                  "  red    brightness 128/broken  delay_on 0       delay_off 0       trigger "
                  "none    unknown\n"
                  "  green  brightness 0/0         delay_on 0       delay_off 0       trigger "
                  "none    off\n"
                  "  blue   brightness 0/255       delay_on 0       delay_off 0       trigger "
                  "none    off\n"
                  "  light  #000000  unknown: red max_brightness is broken\n",
                  &kTriggers},
        LightCase{tree_of({channel("red", "0"), channel("green", "0"),
                           with(channel("blue", "9"), "max_brightness", holding("0\n"))}),
                  "  light  #000000  unknown: blue max_brightness is not a maximum (1 to "
                  "2147483647)\n",
                  &kTriggers},
        LightCase{tree_of({with(channel("red", "0"), "max_brightness",
                                foreign(LedFile::Foreign::kHardLinked)),
                           channel("green", "0"), channel("blue", "7")}),
                  "  light  #000007  steady\n"
                  "  note: red/max_brightness is a hard-linked file, not the simulator's: left in "
                  "place, the library reads it as it is\n",
                  &kTriggers},
        LightCase{tree_of({with(channel("red", "0"), "max_brightness",
                                foreign(LedFile::Foreign::kDevice)),
                           channel("green", "0"), channel("blue", "0")}),
                  "  note: red/max_brightness is a device node, not the simulator's: left in "
                  "place, the library is not called to read it\n",
                  &kTriggers},
        // The build's maximum, whatever a file holds: 255 as ever, or 511.
        LightCase{tree_of({channel("red", "255", "0", "0", "none", "511\n"),
                           channel("green", "0", "0", "0", "none", "1\n"), channel("blue", "0")}),
                  "  red    brightness 255     delay_on 0       delay_off 0       steady\n"
                  "  green  brightness 0       delay_on 0       delay_off 0       off\n"
                  "  blue   brightness 0       delay_on 0       delay_off 0       off\n"
                  "  light  #FF0000  steady\n"},
        LightCase{
            tree_of({channel("red", "511", "0", "0", "none", "1\n"),
                     channel("green", "256", "0", "0", "none", "garbage"), channel("blue", "0")}),
            "  red    brightness 511/511  delay_on 0       delay_off 0       steady\n"
            "  green  brightness 256/511  delay_on 0       delay_off 0       steady\n"
            "  blue   brightness 0/511    delay_on 0       delay_off 0       off\n"
            "  light  #FF8000  steady\n",
            &kFixed511},
        LightCase{tree_of({device("0 511 256", "511", "none", "0", "0", "511\n")}),
                  "  rgb:status  brightness 511/511  trigger none    delay_on 0       delay_off 0 "
                  "      steady\n"
                  "              multi_intensity 0 511 256: green 0, blue 511, red 256\n"
                  "  light  #8000FF  steady\n",
                  &kMulticolor},
        LightCase{tree_of({device("4095 4095 4095", "2048", "timer", "100", "100", "4095")}),
                  "light  #808080  blinking 100 ms on, 100 ms off\n", &kMulticolor},
        // A sub-LED shows brightness × intensity / max: 248 × 124 / 248 = 124 of 248.
        LightCase{tree_of({device("124 248 1", "248", "none", "0", "0", "248\n")}),
                  "light  #0180FF  steady\n", &kMulticolor},
        LightCase{tree_of({device("1 1 1", "1", "none", "0", "0", "1\n")}),
                  "light  #FFFFFF  steady\n", &kMulticolor},
        LightCase{tree_of({device("255 0 0", "255", "none", "0", "0", "")}),
                  "  rgb:status  brightness 255/\"\"  trigger none    delay_on 0       "
                  "delay_off 0       unknown\n"
                  "              multi_intensity 255 0 0: green 255, blue 0, red 0\n"
                  "  light  #000000  unknown: rgb:status max_brightness is not a maximum (1 to "
                  "2147483647)\n",
                  &kMulticolor}));

// A single-color LED: one line, its level out of its own maximum shown as gray, and its trigger
// deciding as with separate LEDs.
struct SingleLedCase {
  // Holds the files of one LED, white:status, the name that the expected lines show for this mode.
  LedTreeSnapshot tree;
  // Compared in full, from the first character on, so an extra line or a note would fail the case.
  // Within this struct the name hides the function shown(), which the test calls from outside it.
  const char* shown;  ///< everything printed
};

// Kept apart from LightLineTest because its cases need no mode and compare the whole output
// instead of its end.
class SingleLedTest : public ::testing::TestWithParam<SingleLedCase> {};

// Gray means that the one level fills all three bytes of the color. It is scaled first: 2048 of
// 4095 is 2048 × 255 / 4095 = 127.53, rounded to 128, so #808080, the same as 128 of 255.
TEST_P(SingleLedTest, ShowsItsOneLineAndItsLevelAsGray) {
  // The mode is fixed here, so every case must use files this mode reads. The left side is a
  // std::string, so the text is compared and not the pointers.
  EXPECT_EQ(shown(testing::led_mode_named("single"), GetParam().tree, false), GetParam().shown);
}

// The rows take the LED through steady, blinking and off. A maximum of 1 is the smallest allowed:
// under the timer, brightness 0 counts as 1 of 1, so the color is 1 × 255 / 1 = 255, #FFFFFF,
// though the level column still shows the file's own value, 0/1. With the trigger none, the times
// 500 and 500 are left out of account, and both the LED's line and the light say so. From the list
// "[none] timer" only the selected entry is shown, with its brackets.
INSTANTIATE_TEST_SUITE_P(
    Trees, SingleLedTest,
    ::testing::Values(
        SingleLedCase{tree_of({channel("white:status", "128")}),
                      "  white:status  brightness 128/255  delay_on 0       delay_off 0       "
                      "trigger none    steady\n"
                      "  light  #808080  steady\n"},
        SingleLedCase{
            tree_of({channel("white:status", "2048", "0", "0", "none", "4095\n")}),
            "  white:status  brightness 2048/4095  delay_on 0       delay_off 0       trigger none "
            "   steady\n"
            "  light  #808080  steady\n"},
        // The timer at brightness 0 blinks it at its maximum, as the kernel's does.
        SingleLedCase{tree_of({channel("white:status", "0", "500", "500", "timer", "1\n")}),
                      "  white:status  brightness 0/1     delay_on 500     delay_off 500     "
                      "trigger timer   blinking 500 ms on, 500 ms off\n"
                      "  light  #FFFFFF  blinking 500 ms on, 500 ms off\n"},
        SingleLedCase{tree_of({channel("white:status", "255", "500", "500", "none")}),
                      "  white:status  brightness 255/255  delay_on 500     delay_off 500     "
                      "trigger none    steady, delays left from an earlier blink\n"
                      "  light  #FFFFFF  steady (delay files hold an earlier blink's times, which "
                      "the trigger none ignores)\n"},
        SingleLedCase{tree_of({channel("white:status", "0", "0", "0", "[none] timer\n")}),
                      "  white:status  brightness 0/255   delay_on 0       delay_off 0       "
                      "trigger [none]  off\n"
                      "  light  #000000  off\n"}));

}  // namespace
}  // namespace qorlight::sim
