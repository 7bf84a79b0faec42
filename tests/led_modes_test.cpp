// SPDX-License-Identifier: MIT
// What each LED mode writes for the same requests, from one table: this program is built once
// against the objects of each mode (QORLIGHT_LED_MODE_NAME names it in `kLedModes`), so every
// mode is checked in every build, whatever mode the build ships.
#include "led_tree/led_modes.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "led_tree/led_file_ops.h"
#include "led_tree/led_tree.h"
#include "led_tree/trigger_list.h"
#include "light/led/write_refusal.h"
#include "support/light_fixture.h"
#include "support/log_capture.h"
#include "support/write_recorder.h"

namespace qorlight::testing {
namespace {

/// One closed write: the file and what it holds afterwards. For separate LEDs "R/", "G/" and "B/"
/// stand for the mode's red, green and blue directories; for a multicolor LED "M/" stands for its
/// directory, and the intensities are given by `intensities`; for a single LED "S/" stands for
/// its directory.
using Write = std::pair<std::string, std::string>;
using Writes = std::vector<Write>;

constexpr const LedMode& kMode = led_mode_named(QORLIGHT_LED_MODE_NAME);

/// A way of writing the LEDs: their kind, whether they are written trigger-aware and whether flash
/// mode 2 breathes (led_kind.h; whether the mode discovers its LEDs does not change its writes).
struct Writing {
  led::LedKind kind;
  bool triggers;
  bool breathing = false;
};
constexpr Writing kSeparate{led::LedKind::kSeparate, false};
constexpr Writing kSeparateTriggers{led::LedKind::kSeparate, true};
constexpr Writing kMulticolor{led::LedKind::kMulticolor, true};
constexpr Writing kSeparateBreathing{led::LedKind::kSeparate, true, true};
constexpr Writing kMulticolorBreathing{led::LedKind::kMulticolor, true, true};
constexpr Writing kSingle{led::LedKind::kSingle, true};
constexpr Writing kSingleBreathing{led::LedKind::kSingle, true, true};

/// Expectations keyed by the way of writing they are for.
template <typename Expected>
using ByWriting = std::vector<std::pair<Writing, Expected>>;

/// The expectation of `table` for this mode's way of writing. A mode that breathes writes every
/// request but a breath as the same way without breathing does, so that way's expectation holds
/// for it where the table gives none of its own.
template <typename Expected>
const Expected& for_this_mode(const ByWriting<Expected>& table) {
  for (const bool breathing : {kMode.has(led::kBreathing), false}) {
    for (const auto& [writing, expected] : table) {
      if (writing.kind == kMode.kind && writing.triggers == kMode.has(led::kTriggers) &&
          writing.breathing == breathing) {
        return expected;
      }
    }
  }
  ADD_FAILURE() << "no expectation for the way the mode " << kMode.name << " writes";
  static const Expected none{};
  return none;
}

/// The cases of `cases` for this mode: those for the modes that breathe only where it does.
template <typename Case>
std::vector<Case> where_breathing(const std::vector<Case>& cases) {
  return kMode.has(led::kBreathing) ? cases : std::vector<Case>{};
}

// The multi_intensity of the levels `red`, `green` and `blue`: in the mode's multi_index order.
std::string intensities(int red, int green, int blue) {
  const std::array<int, 3> levels = {red, green, blue};
  std::string text;
  for (const char* color : kMode.multi_index) {
    text += (text.empty() ? "" : " ") + std::to_string(levels[channel_of_color(color)]);
  }
  return text;
}

// `file` with its placeholder resolved for this mode; a multicolor or single LED's one directory
// is each of the mode's three.
std::string resolve(const std::string& file) {
  const std::size_t led = std::string_view("RGBMS").find(file.front());
  if (file.size() < 2 || file[1] != '/' || led == std::string_view::npos) {
    return file;
  }
  return kMode.leds[led % 3] + file.substr(1);
}

class LedModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The battery light's state outlives a test. In a build that discovers its LEDs, the
    // process's first call finds them here, in the tree as made, before a test breaks a file.
    ASSERT_EQ(turn_off(1), 0);
    writes.take();
    log.clear();
  }

  /// Checks that exactly `expected` was written since the last check, in that order, and that
  /// each file holds what was written to it last.
  void expect_writes(const Writes& expected) {
    std::vector<std::string> names;
    std::map<std::string, std::string> last;
    for (const Write& write : expected) {
      names.push_back(resolve(write.first));
      last[names.back()] = write.second;
    }
    EXPECT_EQ(writes.take(), names);
    for (const auto& [file, content] : last) {
      EXPECT_EQ(tree.read(file), content) << file;
    }
  }

  LedTree tree{kMode};
  LogCapture log;
  WriteRecorder writes{tree};
};

struct RequestCase {
  const char* name;
  std::function<int32_t()> request;
  ByWriting<Writes> writes;
  /// A request made first, so that `request` meets the files it left; none when empty.
  std::function<int32_t()> before = {};
};

class RequestWritesTest : public LedModeTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(RequestWritesTest, WritesTheModesFilesInItsOrder) {
  if (GetParam().before) {
    ASSERT_EQ(GetParam().before(), 0);
    writes.take();
  }
  EXPECT_EQ(GetParam().request(), 0);
  EXPECT_TRUE(log.records().empty());
  expect_writes(for_this_mode(GetParam().writes));
}

INSTANTIATE_TEST_SUITE_P(
    Requests, RequestWritesTest,
    ::testing::Values(
        RequestCase{
            "Steady",
            [] { return turn_on(1, effect_of(0x123456)); },
            {{kSeparate, {{"R/brightness", "18"}, {"G/brightness", "52"}, {"B/brightness", "86"}}},
             {kSeparateTriggers,
              {{"R/trigger", "none"},
               {"R/brightness", "18"},
               {"G/trigger", "none"},
               {"G/brightness", "52"},
               {"B/trigger", "none"},
               {"B/brightness", "86"}}},
             {kMulticolor,
              {{"M/trigger", "none"},
               {"M/multi_intensity", intensities(18, 52, 86)},
               {"M/brightness", "255"}}},
             // The brightest byte, 0x56.
             {kSingle, {{"S/trigger", "none"}, {"S/brightness", "86"}}}}},
        RequestCase{"BlinkingWithADarkChannel",
                    [] { return turn_on(1, effect_of(0x120056, 1, 500, 250)); },
                    {{kSeparate,
                      {{"R/brightness", "18"},
                       {"R/delay_on", "500"},
                       {"R/delay_off", "250"},
                       {"G/brightness", "0"},
                       {"G/delay_on", "500"},
                       {"G/delay_off", "250"},
                       {"B/brightness", "86"},
                       {"B/delay_on", "500"},
                       {"B/delay_off", "250"}}},
                     {kSeparateTriggers,
                      {{"R/trigger", "none"},
                       {"R/brightness", "18"},
                       {"R/trigger", "timer"},
                       {"R/delay_on", "500"},
                       {"R/delay_off", "250"},
                       {"G/brightness", "0"},
                       {"B/trigger", "none"},
                       {"B/brightness", "86"},
                       {"B/trigger", "timer"},
                       {"B/delay_on", "500"},
                       {"B/delay_off", "250"}}},
                     {kMulticolor,
                      {{"M/trigger", "none"},
                       {"M/multi_intensity", intensities(18, 0, 86)},
                       {"M/brightness", "255"},
                       {"M/trigger", "timer"},
                       {"M/delay_on", "500"},
                       {"M/delay_off", "250"}}},
                     {kSingle,
                      {{"S/trigger", "none"},
                       {"S/brightness", "86"},
                       {"S/trigger", "timer"},
                       {"S/delay_on", "500"},
                       {"S/delay_off", "250"}}}}},
        RequestCase{"BlinkingBlack",
                    [] { return turn_on(2, effect_of(0x000000, 2, 100, 100)); },
                    {{kSeparate,
                      {{"R/brightness", "0"},
                       {"R/delay_on", "100"},
                       {"R/delay_off", "100"},
                       {"G/brightness", "0"},
                       {"G/delay_on", "100"},
                       {"G/delay_off", "100"},
                       {"B/brightness", "0"},
                       {"B/delay_on", "100"},
                       {"B/delay_off", "100"}}},
                     {kSeparateTriggers,
                      {{"R/brightness", "0"}, {"G/brightness", "0"}, {"B/brightness", "0"}}},
                     {kMulticolor, {{"M/brightness", "0"}}},
                     {kSingle, {{"S/brightness", "0"}}}}},
        RequestCase{
            "MultiColor",
            [] { return turn_on_multi(2, colors_of(0xFF8000)); },
            {{kSeparate, {{"R/brightness", "255"}, {"G/brightness", "128"}, {"B/brightness", "0"}}},
             {kSeparateTriggers,
              {{"R/trigger", "none"},
               {"R/brightness", "255"},
               {"G/trigger", "none"},
               {"G/brightness", "128"},
               {"B/brightness", "0"}}},
             {kMulticolor,
              {{"M/trigger", "none"},
               {"M/multi_intensity", intensities(255, 128, 0)},
               {"M/brightness", "255"}}},
             {kSingle, {{"S/trigger", "none"}, {"S/brightness", "255"}}}}},
        RequestCase{
            "TurnOff",
            [] { return turn_off(1); },
            {{kSeparate, {{"R/brightness", "0"}, {"G/brightness", "0"}, {"B/brightness", "0"}}},
             {kSeparateTriggers,
              {{"R/brightness", "0"}, {"G/brightness", "0"}, {"B/brightness", "0"}}},
             {kMulticolor, {{"M/brightness", "0"}}},
             {kSingle, {{"S/brightness", "0"}}}}},
        // After a blink a steady color selects no trigger for the channels it lights.
        RequestCase{
            "SteadyAfterABlink",
            [] { return turn_on(1, effect_of(0x00FF00)); },
            {{kSeparate, {{"R/brightness", "0"}, {"G/brightness", "255"}, {"B/brightness", "0"}}},
             {kSeparateTriggers,
              {{"R/brightness", "0"},
               {"G/trigger", "none"},
               {"G/brightness", "255"},
               {"B/brightness", "0"}}},
             {kMulticolor,
              {{"M/trigger", "none"},
               {"M/multi_intensity", intensities(0, 255, 0)},
               {"M/brightness", "255"}}},
             {kSingle, {{"S/trigger", "none"}, {"S/brightness", "255"}}}},
            [] { return turn_on(1, effect_of(0x00FFFF, 1, 500, 500)); }},
        // The turn-off writes no trigger, whatever the blink left in it.
        RequestCase{
            "TurnOffAfterABlink",
            [] { return turn_off(2); },
            {{kSeparate, {{"R/brightness", "0"}, {"G/brightness", "0"}, {"B/brightness", "0"}}},
             {kSeparateTriggers,
              {{"R/brightness", "0"}, {"G/brightness", "0"}, {"B/brightness", "0"}}},
             {kMulticolor, {{"M/brightness", "0"}}},
             {kSingle, {{"S/brightness", "0"}}}},
            [] { return turn_on(2, effect_of(0x102030, 2, 50, 50)); }}),
    [](const ::testing::TestParamInfo<RequestCase>& info) { return std::string(info.param.name); });

/// What a request meets with one file broken: the file, the records and the writes before it.
struct FaultOutcome {
  const char* broken;
  std::vector<Record> records;
  Writes writes;
};

struct FaultCase {
  const char* name;
  std::function<int32_t()> request;
  ByWriting<FaultOutcome> outcomes;
};

class FaultWritesTest : public LedModeTest, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(FaultWritesTest, StopsAtTheFailedFileWithItsRecordsAndKeepsTheWritesBefore) {
  const FaultOutcome& fault = for_this_mode(GetParam().outcomes);
  tree.break_file(resolve(fault.broken), FileFault::kDirectoryInPlace);
  EXPECT_EQ(GetParam().request(), -1);
  EXPECT_EQ(log.records(), fault.records);
  expect_writes(fault.writes);
}

auto blink_cyan() { return turn_on(1, effect_of(0x00FFFF, 1, 200, 300)); }
auto blink_grey() { return turn_on(1, effect_of(0x102030, 1, 7, 8)); }

const Record kRedFailed{kError, "operate G_RED_LED error"};
const Record kGreenFailed{kError, "operate G_GREEN_LED error"};
const Record kBlueFailed{kError, "operate G_BLUE_LED error"};
const Record kRgbFailed{kError, "operate G_RGB_LED error"};
const Record kMonoFailed{kError, "operate G_MONO_LED error"};
const Record kMultiFailed{kError, "turn_on_multi_lights: turn_on_light failed"};

INSTANTIATE_TEST_SUITE_P(
    Faults, FaultWritesTest,
    ::testing::Values(
        FaultCase{
            "FirstFile",
            blink_grey,
            {{kSeparate, {"R/brightness", {{kError, "write led_file error"}, kRedFailed}, {}}},
             {kSeparateTriggers,
              {"R/trigger", {{kError, "write trigger_file error"}, kRedFailed}, {}}},
             {kMulticolor, {"M/trigger", {{kError, "write trigger_file error"}, kRgbFailed}, {}}},
             {kSingle, {"S/trigger", {{kError, "write trigger_file error"}, kMonoFailed}, {}}}}},
        FaultCase{"Brightness",
                  blink_cyan,
                  {{kSeparate,
                    {"G/brightness",
                     {{kError, "write led_file error"}, kGreenFailed},
                     {{"R/brightness", "0"}, {"R/delay_on", "200"}, {"R/delay_off", "300"}}}},
                   {kSeparateTriggers,
                    {"G/brightness",
                     {{kError, "write led_file error"}, kGreenFailed},
                     {{"R/brightness", "0"}, {"G/trigger", "none"}}}},
                   {kMulticolor,
                    {"M/brightness",
                     {{kError, "write led_file error"}, kRgbFailed},
                     {{"M/trigger", "none"}, {"M/multi_intensity", intensities(0, 255, 255)}}}},
                   {kSingle,
                    {"S/brightness",
                     {{kError, "write led_file error"}, kMonoFailed},
                     {{"S/trigger", "none"}}}}}},
        FaultCase{"DelayOn",
                  blink_cyan,
                  {{kSeparate,
                    {"G/delay_on",
                     {{kError, "write delay_on_file error"}, kGreenFailed},
                     {{"R/brightness", "0"},
                      {"R/delay_on", "200"},
                      {"R/delay_off", "300"},
                      {"G/brightness", "255"}}}},
                   {kSeparateTriggers,
                    {"G/delay_on",
                     {{kError, "write delay_on_file error"}, kGreenFailed},
                     {{"R/brightness", "0"},
                      {"G/trigger", "none"},
                      {"G/brightness", "255"},
                      {"G/trigger", "timer"}}}},
                   {kMulticolor,
                    {"M/delay_on",
                     {{kError, "write delay_on_file error"}, kRgbFailed},
                     {{"M/trigger", "none"},
                      {"M/multi_intensity", intensities(0, 255, 255)},
                      {"M/brightness", "255"},
                      {"M/trigger", "timer"}}}},
                   {kSingle,
                    {"S/delay_on",
                     {{kError, "write delay_on_file error"}, kMonoFailed},
                     {{"S/trigger", "none"}, {"S/brightness", "255"}, {"S/trigger", "timer"}}}}}},
        FaultCase{"LastFile",
                  blink_grey,
                  {{kSeparate,
                    {"B/delay_off",
                     {{kError, "write delay_off_file error"}, kBlueFailed},
                     {{"R/brightness", "16"},
                      {"R/delay_on", "7"},
                      {"R/delay_off", "8"},
                      {"G/brightness", "32"},
                      {"G/delay_on", "7"},
                      {"G/delay_off", "8"},
                      {"B/brightness", "48"},
                      {"B/delay_on", "7"}}}},
                   {kSeparateTriggers,
                    {"B/delay_off",
                     {{kError, "write delay_off_file error"}, kBlueFailed},
                     {{"R/trigger", "none"},
                      {"R/brightness", "16"},
                      {"R/trigger", "timer"},
                      {"R/delay_on", "7"},
                      {"R/delay_off", "8"},
                      {"G/trigger", "none"},
                      {"G/brightness", "32"},
                      {"G/trigger", "timer"},
                      {"G/delay_on", "7"},
                      {"G/delay_off", "8"},
                      {"B/trigger", "none"},
                      {"B/brightness", "48"},
                      {"B/trigger", "timer"},
                      {"B/delay_on", "7"}}}},
                   {kMulticolor,
                    {"M/delay_off",
                     {{kError, "write delay_off_file error"}, kRgbFailed},
                     {{"M/trigger", "none"},
                      {"M/multi_intensity", intensities(16, 32, 48)},
                      {"M/brightness", "255"},
                      {"M/trigger", "timer"},
                      {"M/delay_on", "7"}}}},
                   {kSingle,
                    {"S/delay_off",
                     {{kError, "write delay_off_file error"}, kMonoFailed},
                     {{"S/trigger", "none"},
                      {"S/brightness", "48"},
                      {"S/trigger", "timer"},
                      {"S/delay_on", "7"}}}}}},
        FaultCase{"MultiIntensity",
                  [] { return turn_on_multi(1, colors_of(0x00FF00)); },
                  {{kSeparate,
                    {"B/brightness",
                     {{kError, "write led_file error"}, kBlueFailed, kMultiFailed},
                     {{"R/brightness", "0"}, {"G/brightness", "255"}}}},
                   {kSeparateTriggers,
                    {"B/brightness",
                     {{kError, "write led_file error"}, kBlueFailed, kMultiFailed},
                     {{"R/brightness", "0"}, {"G/trigger", "none"}, {"G/brightness", "255"}}}},
                   {kMulticolor,
                    {"M/multi_intensity",
                     {{kError, "write multi_intensity_file error"}, kRgbFailed, kMultiFailed},
                     {{"M/trigger", "none"}}}},
                   {kSingle,
                    {"S/brightness",
                     {{kError, "write led_file error"}, kMonoFailed, kMultiFailed},
                     {{"S/trigger", "none"}}}}}},
        FaultCase{"TurnOff",
                  [] { return turn_off(2); },
                  {{kSeparate,
                    {"R/brightness",
                     {{kError, "write led_file error"}},
                     {{"G/brightness", "0"}, {"B/brightness", "0"}}}},
                   {kSeparateTriggers,
                    {"R/brightness",
                     {{kError, "write led_file error"}},
                     {{"G/brightness", "0"}, {"B/brightness", "0"}}}},
                   {kMulticolor, {"M/brightness", {{kError, "write led_file error"}}, {}}},
                   {kSingle, {"S/brightness", {{kError, "write led_file error"}}, {}}}}}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

// A FIFO without a reader in place of any file of the mode: opening it to write would wait for a
// reader, with the light lock held. The call that writes it fails at that file at once instead,
// and the next call finds the lock free. A call that waited would never return: the test would
// then end by its timeout, however fast or slow the machine.
TEST_F(LedModeTest, FifoInPlaceOfAFileFailsAtOnce) {
  for (const std::string& file : tree.files()) {
    SCOPED_TRACE(file);
    const std::string path = LedTree::path_of(file);
    const std::string attribute = std::filesystem::path(file).filename();
    ASSERT_TRUE(std::filesystem::remove(path));
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    log.clear();
    // A blinking white writes every file of the mode, but a separate LED's trigger where the mode
    // selects no trigger; a turn-off writes the brightness files alone.
    const bool turn_on_writes_it = kMode.has(led::kTriggers) || attribute != "trigger";
    EXPECT_EQ(turn_on(1, effect_of(0xFFFFFF, 1, 100, 100)), turn_on_writes_it ? -1 : 0);
    EXPECT_EQ(log.records().empty(), !turn_on_writes_it);
    EXPECT_EQ(turn_off(1), attribute == "brightness" ? -1 : 0);
    std::filesystem::remove(path);
    tree.reset();
  }
}

// The light operations above the writer are the same in every mode.
TEST_F(LedModeTest, BatteryPriorityAndRefusalsWriteNothing) {
  ASSERT_EQ(turn_on(1, effect_of(0xFF0000)), 0);
  writes.take();
  log.clear();
  EXPECT_EQ(turn_on(2, effect_of(0x00FF00, 1, 10, 10)), 0);
  EXPECT_EQ(turn_on(3, effect_of(0x00FF00)), -2);
  EXPECT_EQ(turn_on_multi(1, {}), -3);
  EXPECT_EQ(log.records(),
            (std::vector<Record>{
                kHeldBack,
                {kError, "on_light_validity_judgment: id not supported"},
                {kError, "turn_on_light: parameter is false, ret is %<private>"},
                {kError, "num of multiLights out of range"},
                {kError, "turn_on_multi_lights: parameter is false, ret is %<private>"}}));
  EXPECT_TRUE(writes.take().empty());
}

// The LEDs that the mode's tree holds beside its own (a phone's camera flash beside its status LED,
// which discovery must not take) are never written, whatever the calls, and keep their files.
TEST_F(LedModeTest, LeavesTheOtherLedsAlone) {
  const std::vector<std::string> others = led_mode_others(kMode);
  std::map<std::string, std::string> untouched;
  for (const std::string& other : others) {
    for (const char* file : {"brightness", "trigger", "max_brightness"}) {
      untouched[other + "/" + file] = tree.read(other + "/" + file);
    }
  }
  ASSERT_EQ(turn_on(1, effect_of(0xFFFFFF, 1, 100, 100)), 0);
  ASSERT_EQ(turn_on(1, effect_of(0x808080, 2, 3000, 2000)), 0);
  ASSERT_EQ(turn_on_multi(1, colors_of(0x0000FF)), 0);
  ASSERT_EQ(turn_off(1), 0);
  for (const std::string& written : writes.take()) {
    const std::string led = written.substr(0, written.rfind('/'));
    EXPECT_EQ(std::find(others.begin(), others.end(), led), others.end()) << written;
  }
  for (const auto& [file, content] : untouched) {
    EXPECT_EQ(tree.read(file), content) << file;
  }
}

// ---- Flash mode 2 ---------------------------------------------------------------------------

// Where a mode does not breathe, or a breath cannot show (an on time below 300 ms, LEDs of maximum
// 1), flash mode 2 writes exactly what mode 1 writes, and logs nothing.
struct ModeTwoCase {
  const char* name;
  uint32_t color;
  int32_t on_time;
  int32_t off_time;
  /// Every LED's max_brightness file, where the mode reads it; "" for the tree's 255.
  const char* max_brightness;
  /// Whether a mode that breathes fades it.
  bool fades;
};

class ModeTwoTest : public LedModeTest, public ::testing::WithParamInterface<ModeTwoCase> {};

TEST_P(ModeTwoTest, WritesWhatModeOneWrites) {
  const ModeTwoCase& request = GetParam();
  if (*request.max_brightness != '\0') {
    for (const char* led : kMode.leds) {
      tree.set_max_brightness(led, request.max_brightness);
    }
    writes.take();
  }
  ASSERT_EQ(turn_on(1, effect_of(request.color, 1, request.on_time, request.off_time)), 0);
  const std::vector<std::string> mode_one = writes.take();
  const std::map<std::string, std::string> shown = tree.contents();
  ASSERT_EQ(turn_off(1), 0);
  writes.take();
  EXPECT_EQ(turn_on(1, effect_of(request.color, 2, request.on_time, request.off_time)), 0);
  EXPECT_EQ(writes.take(), mode_one);
  EXPECT_EQ(tree.contents(), shown);
  EXPECT_TRUE(log.records().empty());
}

const std::vector<ModeTwoCase> kModeTwoCases = {
    {"Breath", 0x123456, 3000, 2000, "", true},
    {"OnTimeBelow300", 0x123456, 299, 1000, "", false},
    {"LedsOfMaximumOne", 0xFFFFFF, 3000, 2000, "1\n", false},
};

std::vector<ModeTwoCase> mode_two_cases() {
  std::vector<ModeTwoCase> cases;
  for (const ModeTwoCase& request : kModeTwoCases) {
    if (!request.fades || !kMode.has(led::kBreathing)) {
      cases.push_back(request);
    }
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(FlashModes, ModeTwoTest, ::testing::ValuesIn(mode_two_cases()),
                         [](const ::testing::TestParamInfo<ModeTwoCase>& info) {
                           return std::string(info.param.name);
                         });

// In a mode that breathes, a lit channel (a multicolor LED) that can fade gets 0 to brightness,
// then "pattern" to trigger and its pattern, whose peak is the channel's level (the multicolor
// LED's maximum, the hue in its intensities); a channel at 0 gets brightness 0 alone, and one at
// level 1 blinks as mode 1 would.
const std::vector<RequestCase> kBreathCases = {
    RequestCase{"DarkChannel",
                [] { return turn_on(1, effect_of(0x120056, 2, 3000, 2000)); },
                {{kSeparateBreathing,
                  {{"R/brightness", "0"},
                   {"R/trigger", "pattern"},
                   {"R/pattern", "0 950 18 1000 18 950 0 2000"},
                   {"G/brightness", "0"},
                   {"B/brightness", "0"},
                   {"B/trigger", "pattern"},
                   {"B/pattern", "0 950 86 1000 86 950 0 2000"}}},
                 {kMulticolorBreathing,
                  {{"M/brightness", "0"},
                   {"M/multi_intensity", intensities(18, 0, 86)},
                   {"M/trigger", "pattern"},
                   {"M/pattern", "0 950 255 1000 255 950 0 2000"}}},
                 {kSingleBreathing,
                  {{"S/brightness", "0"},
                   {"S/trigger", "pattern"},
                   {"S/pattern", "0 950 86 1000 86 950 0 2000"}}}}},
    // On 300, the shortest breath: two ramps of 150 ms, written as 100, and no hold.
    RequestCase{
        "ShortestBreath",
        [] { return turn_on(2, effect_of(0x00FF00, 2, 300, 1)); },
        {{kSeparateBreathing,
          {{"R/brightness", "0"},
           {"G/brightness", "0"},
           {"G/trigger", "pattern"},
           {"G/pattern", "0 100 255 100 0 1"},
           {"B/brightness", "0"}}},
         {kMulticolorBreathing,
          {{"M/brightness", "0"},
           {"M/multi_intensity", intensities(0, 255, 0)},
           {"M/trigger", "pattern"},
           {"M/pattern", "0 100 255 100 0 1"}}},
         {kSingleBreathing,
          {{"S/brightness", "0"}, {"S/trigger", "pattern"}, {"S/pattern", "0 100 255 100 0 1"}}}}},
    // Ramps of 777 / 2 rounded down to 350, held for the 77 ms left.
    RequestCase{"LevelOneBlinks",
                [] { return turn_on(1, effect_of(0x01FF80, 2, 777, 500)); },
                {{kSeparateBreathing,
                  {{"R/trigger", "none"},
                   {"R/brightness", "1"},
                   {"R/trigger", "timer"},
                   {"R/delay_on", "777"},
                   {"R/delay_off", "500"},
                   {"G/brightness", "0"},
                   {"G/trigger", "pattern"},
                   {"G/pattern", "0 300 255 77 255 300 0 500"},
                   {"B/brightness", "0"},
                   {"B/trigger", "pattern"},
                   {"B/pattern", "0 300 128 77 128 300 0 500"}}},
                 {kMulticolorBreathing,
                  {{"M/brightness", "0"},
                   {"M/multi_intensity", intensities(1, 255, 128)},
                   {"M/trigger", "pattern"},
                   {"M/pattern", "0 300 255 77 255 300 0 500"}}},
                 // The brightest byte's level breathes.
                 {kSingleBreathing,
                  {{"S/brightness", "0"},
                   {"S/trigger", "pattern"},
                   {"S/pattern", "0 300 255 77 255 300 0 500"}}}}},
    // Any later request ends the breath as it ends a blink.
    RequestCase{"SteadyAfterABreath",
                [] { return turn_on(1, effect_of(0x00FF00)); },
                {{kSeparateBreathing,
                  {{"R/brightness", "0"},
                   {"G/trigger", "none"},
                   {"G/brightness", "255"},
                   {"B/brightness", "0"}}},
                 {kMulticolorBreathing,
                  {{"M/trigger", "none"},
                   {"M/multi_intensity", intensities(0, 255, 0)},
                   {"M/brightness", "255"}}},
                 {kSingleBreathing, {{"S/trigger", "none"}, {"S/brightness", "255"}}}},
                [] { return turn_on(1, effect_of(0x00FFFF, 2, 1000, 1000)); }},
    // No byte above 1: separate LEDs and a single LED, at level 1, blink; a multicolor LED
    // breathes at its maximum, the hue in its intensities.
    RequestCase{"DimColor",
                [] { return turn_on(1, effect_of(0x010001, 2, 3000, 2000)); },
                {{kSeparateBreathing,
                  {{"R/trigger", "none"},
                   {"R/brightness", "1"},
                   {"R/trigger", "timer"},
                   {"R/delay_on", "3000"},
                   {"R/delay_off", "2000"},
                   {"G/brightness", "0"},
                   {"B/trigger", "none"},
                   {"B/brightness", "1"},
                   {"B/trigger", "timer"},
                   {"B/delay_on", "3000"},
                   {"B/delay_off", "2000"}}},
                 {kMulticolorBreathing,
                  {{"M/brightness", "0"},
                   {"M/multi_intensity", intensities(1, 0, 1)},
                   {"M/trigger", "pattern"},
                   {"M/pattern", "0 950 255 1000 255 950 0 2000"}}},
                 {kSingleBreathing,
                  {{"S/trigger", "none"},
                   {"S/brightness", "1"},
                   {"S/trigger", "timer"},
                   {"S/delay_on", "3000"},
                   {"S/delay_off", "2000"}}}}},
};

INSTANTIATE_TEST_SUITE_P(Breaths, RequestWritesTest,
                         ::testing::ValuesIn(where_breathing(kBreathCases)),
                         [](const ::testing::TestParamInfo<RequestCase>& info) {
                           return std::string(info.param.name);
                         });

auto breathe_cyan() { return turn_on(1, effect_of(0x00FFFF, 2, 1000, 1000)); }

const std::vector<FaultCase> kBreathFaultCases = {
    FaultCase{"Brightness",
              breathe_cyan,
              {{kSeparateBreathing,
                {"G/brightness",
                 {{kError, "write led_file error"}, kGreenFailed},
                 {{"R/brightness", "0"}}}},
               {kMulticolorBreathing,
                {"M/multi_intensity",
                 {{kError, "write multi_intensity_file error"}, kRgbFailed},
                 {{"M/brightness", "0"}}}},
               {kSingleBreathing,
                {"S/brightness", {{kError, "write led_file error"}, kMonoFailed}, {}}}}},
    FaultCase{"Trigger",
              breathe_cyan,
              {{kSeparateBreathing,
                {"G/trigger",
                 {{kError, "write trigger_file error"}, kGreenFailed},
                 {{"R/brightness", "0"}, {"G/brightness", "0"}}}},
               {kMulticolorBreathing,
                {"M/trigger",
                 {{kError, "write trigger_file error"}, kRgbFailed},
                 {{"M/brightness", "0"}, {"M/multi_intensity", intensities(0, 255, 255)}}}},
               {kSingleBreathing,
                {"S/trigger",
                 {{kError, "write trigger_file error"}, kMonoFailed},
                 {{"S/brightness", "0"}}}}}},
    FaultCase{"Pattern",
              breathe_cyan,
              {{kSeparateBreathing,
                {"B/pattern",
                 {{kError, "write pattern_file error"}, kBlueFailed},
                 {{"R/brightness", "0"},
                  {"G/brightness", "0"},
                  {"G/trigger", "pattern"},
                  {"G/pattern", "0 450 255 450 0 1000"},
                  {"B/brightness", "0"},
                  {"B/trigger", "pattern"}}}},
               {kMulticolorBreathing,
                {"M/pattern",
                 {{kError, "write pattern_file error"}, kRgbFailed},
                 {{"M/brightness", "0"},
                  {"M/multi_intensity", intensities(0, 255, 255)},
                  {"M/trigger", "pattern"}}}},
               {kSingleBreathing,
                {"S/pattern",
                 {{kError, "write pattern_file error"}, kMonoFailed},
                 {{"S/brightness", "0"}, {"S/trigger", "pattern"}}}}}},
};

INSTANTIATE_TEST_SUITE_P(Breaths, FaultWritesTest,
                         ::testing::ValuesIn(where_breathing(kBreathFaultCases)),
                         [](const ::testing::TestParamInfo<FaultCase>& info) {
                           return std::string(info.param.name);
                         });

// A kernel without the pattern trigger refuses its name with EINVAL: here a trigger file in the
// kernel's list form that does not offer it, through the test variant's stand-in for the
// kernel's refusals. Each LED that cannot breathe then blinks as mode 1 would, and the call
// succeeds, saying so once.
struct CallOutcome {
  std::vector<Record> records;
  Writes writes;
};

struct MissingTriggerCase {
  const char* name;
  /// What each LED's trigger file lists, red to blue; a multicolor or single LED's is the first.
  std::array<const char*, 3> lists;
  int32_t status;
  ByWriting<CallOutcome> outcomes;
};

class MissingTriggerTest : public LedModeTest,
                           public ::testing::WithParamInterface<MissingTriggerCase> {
 protected:
  void SetUp() override {
    LedModeTest::SetUp();
    led::set_write_refusal(refused_by_trigger_list);
    const std::size_t leds = kMode.kind == led::LedKind::kSeparate ? kMode.leds.size() : 1;
    for (std::size_t led = 0; led < leds; ++led) {
      std::string error;
      ASSERT_TRUE(rewrite_led_file(LedTree::path_of(std::string(kMode.leds[led]) + "/trigger"),
                                   GetParam().lists[led], error))
          << error;
    }
    writes.take();
  }
  void TearDown() override { led::set_write_refusal(nullptr); }
};
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(MissingTriggerTest);

TEST_P(MissingTriggerTest, BlinksWhereTheKernelHasNoPatternTrigger) {
  const CallOutcome& outcome = for_this_mode(GetParam().outcomes);
  EXPECT_EQ(turn_on(1, effect_of(0x123456, 2, 3000, 2000)), GetParam().status);
  EXPECT_EQ(log.records(), outcome.records);
  expect_writes(outcome.writes);
}

const Record kNoPatternTrigger{kInfo, "pattern trigger not available, blinking"};
constexpr const char* kWithoutPattern = "[none] timer\n";

const Writes kMulticolorBlinkInstead{
    {"M/brightness", "0"},   {"M/multi_intensity", intensities(18, 52, 86)},
    {"M/trigger", "none"},   {"M/multi_intensity", intensities(18, 52, 86)},
    {"M/brightness", "255"}, {"M/trigger", "timer"},
    {"M/delay_on", "3000"},  {"M/delay_off", "2000"}};

const std::vector<MissingTriggerCase> kMissingTriggerCases = {
    // One record for the call, however many LEDs fell back.
    MissingTriggerCase{"OnEveryLed",
                       {kWithoutPattern, kWithoutPattern, kWithoutPattern},
                       0,
                       {{kSeparateBreathing,
                         {{kNoPatternTrigger},
                          {{"R/brightness", "0"},
                           {"R/trigger", "none"},
                           {"R/brightness", "18"},
                           {"R/trigger", "timer"},
                           {"R/delay_on", "3000"},
                           {"R/delay_off", "2000"},
                           {"G/brightness", "0"},
                           {"G/trigger", "none"},
                           {"G/brightness", "52"},
                           {"G/trigger", "timer"},
                           {"G/delay_on", "3000"},
                           {"G/delay_off", "2000"},
                           {"B/brightness", "0"},
                           {"B/trigger", "none"},
                           {"B/brightness", "86"},
                           {"B/trigger", "timer"},
                           {"B/delay_on", "3000"},
                           {"B/delay_off", "2000"}}}},
                        {kMulticolorBreathing, {{kNoPatternTrigger}, kMulticolorBlinkInstead}},
                        {kSingleBreathing,
                         {{kNoPatternTrigger},
                          {{"S/brightness", "0"},
                           {"S/trigger", "none"},
                           {"S/brightness", "86"},
                           {"S/trigger", "timer"},
                           {"S/delay_on", "3000"},
                           {"S/delay_off", "2000"}}}}}},
    // Decided per LED: the others breathe.
    MissingTriggerCase{"OnTheGreenLed",
                       {"[none] timer pattern\n", "none [timer] heartbeat\n", "none"},
                       0,
                       {{kSeparateBreathing,
                         {{kNoPatternTrigger},
                          {{"R/brightness", "0"},
                           {"R/trigger", "pattern"},
                           {"R/pattern", "0 950 18 1000 18 950 0 2000"},
                           {"G/brightness", "0"},
                           {"G/trigger", "none"},
                           {"G/brightness", "52"},
                           {"G/trigger", "timer"},
                           {"G/delay_on", "3000"},
                           {"G/delay_off", "2000"},
                           {"B/brightness", "0"},
                           {"B/trigger", "pattern"},
                           {"B/pattern", "0 950 86 1000 86 950 0 2000"}}}},
                        // Its one trigger file offers the pattern trigger.
                        {kMulticolorBreathing,
                         {{},
                          {{"M/brightness", "0"},
                           {"M/multi_intensity", intensities(18, 52, 86)},
                           {"M/trigger", "pattern"},
                           {"M/pattern", "0 950 255 1000 255 950 0 2000"}}}},
                        {kSingleBreathing,
                         {{},
                          {{"S/brightness", "0"},
                           {"S/trigger", "pattern"},
                           {"S/pattern", "0 950 86 1000 86 950 0 2000"}}}}}},
};

INSTANTIATE_TEST_SUITE_P(Kernels, MissingTriggerTest,
                         ::testing::ValuesIn(where_breathing(kMissingTriggerCases)),
                         [](const ::testing::TestParamInfo<MissingTriggerCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace qorlight::testing
