// SPDX-License-Identifier: MIT
#include "display.h"

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <iomanip>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "max_brightness.h"
#include "pattern_trigger.h"
#include "printable.h"
#include "qorlight/status.h"

namespace qorlight::sim {
namespace {

// The narrowest column: wide enough for "broken" and the values the library writes at 255.
constexpr std::size_t kValueWidth = 6;
// The most of a content shown: more than any value the library writes (11 characters), so that a
// stray long content still shows, cut.
constexpr std::size_t kContentShown = 32;
// The most of a pattern shown: more than the library's longest (eight numbers, 55 characters).
constexpr std::size_t kPatternShown = 64;
constexpr std::string_view kSwatch = "      ";

std::string_view status_meaning(int32_t status) {
  const auto known =
      std::find_if(kStatusMeanings.begin(), kStatusMeanings.end(),
                   [status](const StatusMeaning& entry) { return entry.status == status; });
  return known == kStatusMeanings.end() ? "not a status of the library" : known->meaning;
}

// The content without the one line end that a kernel's own attribute files end with.
std::string_view value_text(const LedFile& file) {
  std::string_view text = file.content;
  if (!file.cut && !text.empty() && text.back() == '\n') {
    text.remove_suffix(1);
  }
  return text;
}

std::optional<int32_t> number_in(const LedFile& file) {
  if (file.state != LedFile::State::kOrdinary) {
    return std::nullopt;
  }
  const std::string_view text = value_text(file);
  int32_t value = 0;
  const char* const end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  if (file.cut || result.ec != std::errc() || result.ptr != end) {
    return std::nullopt;
  }
  return value;
}

std::string shown(const LedFile& file, std::size_t limit = kContentShown) {
  const std::string_view text = value_text(file);
  switch (file.state) {
    case LedFile::State::kOrdinary:
      return file.content.empty() ? "\"\""
                                  : printable(text.substr(0, limit)) +
                                        (file.cut || text.size() > limit ? "..." : "");
    case LedFile::State::kBroken:
      return "broken";
    case LedFile::State::kForeign:
      return std::string(foreign_name(file.foreign).column);
    case LedFile::State::kMissing:
      break;
  }
  return "missing";
}

// The trigger a whole trigger file selects; empty for any other.
std::string_view trigger_of(const LedFile& file) {
  return file.state == LedFile::State::kOrdinary && !file.cut ? active_trigger(file.content)
                                                              : std::string_view();
}

// A trigger file: as the kernel lists its triggers, the one selected in brackets ("[none]");
// else as `shown`.
std::string shown_trigger(const LedFile& file) {
  const std::size_t open = file.content.find('[');
  const bool listed = file.state == LedFile::State::kOrdinary && !file.cut &&
                      open != std::string::npos &&
                      file.content.find(']', open) != std::string::npos;
  return listed ? "[" + printable(trigger_of(file).substr(0, kContentShown)) + "]" : shown(file);
}

// Why an LED's state cannot be told from `file`, its `attribute` ("red brightness is broken").
std::string unreadable(std::string_view led, std::string_view attribute, const LedFile& file) {
  const std::string what = printable(led) + " " + std::string(attribute) + " is ";
  switch (file.state) {
    case LedFile::State::kOrdinary:
      return what + (attribute == "trigger"
                         ? quoted(trigger_of(file)) + ", neither none, timer nor pattern"
                     : attribute == "multi_intensity" ? "not three intensities"
                     : attribute == "max_brightness"  ? "not a maximum (1 to 2147483647)"
                     : attribute == "pattern"         ? "not pairs of a brightness and a duration"
                                                      : "not a number");
    case LedFile::State::kForeign:
      return what + std::string(foreign_name(file.foreign).sentence);
    default:
      return what + shown(file);
  }
}

// The LED's maximum: the build's, or what its max_brightness file holds.
std::optional<int32_t> maximum_of(const LedMode& mode, const LedTreeSnapshot& tree,
                                  std::string_view led) {
  if (mode.max_brightness > 0) {
    return mode.max_brightness;
  }
  const LedFile& file = tree.file(led, "max_brightness");
  if (file.state != LedFile::State::kOrdinary || file.cut) {
    return std::nullopt;
  }
  return maximum_in(file.content);
}

// Levels are shown out of their maximum unless every LED's is 255, as the build fixes it there.
bool shows_maximum(const LedMode& mode) { return mode.max_brightness != kDefaultMaximum; }

// The LED's brightness as shown: "128", or out of its maximum, "128/511".
std::string shown_brightness(const LedMode& mode, const LedTreeSnapshot& tree,
                             std::string_view led) {
  std::string level = shown(tree.file(led, "brightness"));
  if (!shows_maximum(mode)) {
    return level;
  }
  return level + "/" +
         (mode.max_brightness > 0 ? std::to_string(mode.max_brightness)
                                  : shown(tree.file(led, "max_brightness")));
}

// Why a lit LED's color cannot be told: its maximum is unknown.
std::string unknown_maximum(std::string_view led, const LedTreeSnapshot& tree) {
  return unreadable(led, "max_brightness", tree.file(led, "max_brightness"));
}

// True for an LED of `mode` whose trigger is "timer" at brightness 0: the kernel's timer then
// blinks it at its maximum.
bool blinks_at_maximum(const LedMode& mode, const LedTreeSnapshot& tree, std::string_view led) {
  return mode.has(led::kTriggers) && number_in(tree.file(led, "brightness")) == 0 &&
         trigger_of(tree.file(led, "trigger")) == "timer";
}

// How the pattern trigger plays the LED's pattern, where it is the LED's trigger and its pattern
// file holds one the kernel takes.
std::optional<PatternPlay> breath_of(const LedMode& mode, const LedTreeSnapshot& tree,
                                     std::string_view led) {
  if (!mode.has(led::kTriggers) || trigger_of(tree.file(led, "trigger")) != "pattern") {
    return std::nullopt;
  }
  const std::optional<std::vector<PatternStep>> steps = pattern_steps(tree.file(led, "pattern"));
  return steps ? std::optional(played(*steps)) : std::nullopt;
}

// The level the LED is lit at: its brightness; its maximum where it `blinks_at_maximum`; the
// pattern's peak where it breathes (the kernel sets its brightness at each step), so that a
// breathing LED shows the color it rises to. None when that is unknown.
std::optional<int32_t> lit_level(const LedMode& mode, const LedTreeSnapshot& tree,
                                 std::string_view led) {
  if (const std::optional<PatternPlay> breath = breath_of(mode, tree, led)) {
    return breath->peak;
  }
  return blinks_at_maximum(mode, tree, led) ? maximum_of(mode, tree, led)
                                            : number_in(tree.file(led, "brightness"));
}

// How one LED shows, as the kernel would drive it from its files: "off", "steady" or
// "blinking ...", or empty with `unknown` saying why it cannot be told. `left_over`: lit and
// steady under a trigger other than "timer", with delay files holding times, which that trigger
// ignores. The files alone decide, whatever request came before.
struct LedState {
  std::string shows;
  std::string unknown;
  bool left_over = false;
};

LedState showing(std::string shows, bool left_over = false) {
  return {std::move(shows), {}, left_over};
}

LedState unknown_state(std::string why) { return {{}, std::move(why), false}; }

// "blinking 500 ms on, 500 ms off", "breathing 3000 ms on, 2000 ms off".
std::string flashing(std::string_view how, int64_t on_time, int64_t off_time) {
  return std::string(how) + " " + std::to_string(on_time) + " ms on, " + std::to_string(off_time) +
         " ms off";
}

std::string blinking(int32_t on_time, int32_t off_time) {
  return flashing("blinking", on_time, off_time);
}

// A lit LED under the pattern trigger: breathing with the times its pattern plays, lit and dark;
// steady while the trigger has no pattern, which leaves the LED as it is.
LedState breathing_state(const LedTreeSnapshot& tree, std::string_view led) {
  const LedFile& pattern = tree.file(led, "pattern");
  if (pattern.state == LedFile::State::kOrdinary && !pattern.cut && pattern.content.empty()) {
    return showing("steady");
  }
  const std::optional<std::vector<PatternStep>> steps = pattern_steps(pattern);
  if (!steps) {
    return unknown_state(unreadable(led, "pattern", pattern));
  }
  const PatternPlay play = played(*steps);
  return showing(flashing("breathing", play.lit_time, play.dark_time));
}

// A lit LED of `led` whose trigger decides: "none" is steady, "timer" blinks with delays of at
// least 1, "pattern" breathes.
LedState triggered_state(const LedTreeSnapshot& tree, std::string_view led) {
  const LedFile& trigger = tree.file(led, "trigger");
  const std::string_view name = trigger_of(trigger);
  if (name == "pattern") {
    return breathing_state(tree, led);
  }
  if (name == "none") {
    const bool times_left = number_in(tree.file(led, "delay_on")).value_or(0) >= 1 ||
                            number_in(tree.file(led, "delay_off")).value_or(0) >= 1;
    return showing("steady", times_left);
  }
  if (name != "timer") {
    return unknown_state(unreadable(led, "trigger", trigger));
  }
  for (const std::string_view delay : {"delay_on", "delay_off"}) {
    if (!number_in(tree.file(led, delay))) {
      return unknown_state(unreadable(led, delay, tree.file(led, delay)));
    }
  }
  const int32_t on_time = *number_in(tree.file(led, "delay_on"));
  const int32_t off_time = *number_in(tree.file(led, "delay_off"));
  return showing(on_time >= 1 && off_time >= 1 ? blinking(on_time, off_time) : "steady");
}

// One of separate LEDs, or a single-color LED. Without trigger files, lit LEDs blink when both
// delays are at least 1: the device's own delay files blink it, as the kernel's timer trigger does.
LedState channel_state(const LedMode& mode, const LedTreeSnapshot& tree, std::string_view led) {
  const LedFile& brightness_file = tree.file(led, "brightness");
  if (!number_in(brightness_file)) {
    return unknown_state(unreadable(led, "brightness", brightness_file));
  }
  if (lit_level(mode, tree, led) == 0) {
    return showing("off");
  }
  if (!maximum_of(mode, tree, led)) {
    return unknown_state(unknown_maximum(led, tree));
  }
  if (mode.has(led::kTriggers)) {
    return triggered_state(tree, led);
  }
  const std::optional<int32_t> on_time = number_in(tree.file(led, "delay_on"));
  const std::optional<int32_t> off_time = number_in(tree.file(led, "delay_off"));
  if (!on_time || !off_time || *on_time < 1 || *off_time < 1) {
    return showing("steady");
  }
  return showing(blinking(*on_time, *off_time));
}

// The color byte that a separate LED's brightness shows; 0 when it or the maximum is unknown.
uint8_t byte_of_led(const LedMode& mode, const LedTreeSnapshot& tree, std::string_view led) {
  const std::optional<int32_t> level = lit_level(mode, tree, led);
  const std::optional<int32_t> max = maximum_of(mode, tree, led);
  return level && max ? byte_of_level(*level, *max) : 0;
}

// The red, green and blue a display shows, and how.
struct Light {
  std::array<uint8_t, 3> rgb{};
  std::string state;
};

// What the light line adds to a steady light with delay times left (see `LedState`).
constexpr std::string_view kTimesLeftNote =
    " (delay files hold an earlier blink's times, which the trigger none ignores)";

// Shared by all lit channels, or "mixed" when they disagree, as after a failed write.
std::string separate_light_state(const LedMode& mode, const LedTreeSnapshot& tree) {
  std::string common = "off";
  bool left_over = false;
  for (const char* led : mode.leds) {
    const LedState state = channel_state(mode, tree, led);
    if (state.shows.empty()) {
      return "unknown: " + state.unknown;
    }
    left_over = left_over || state.left_over;
    if (state.shows == "off" || state.shows == common) {
      continue;
    }
    if (common != "off") {
      return "mixed (the channels differ)";
    }
    common = state.shows;
  }
  return left_over ? common + std::string(kTimesLeftNote) : common;
}

// A value padded to the column of `width`, so that the files of LEDs line up.
void print_value(std::ostream& out, std::string_view attribute, const std::string& value,
                 bool first, std::size_t width = kValueWidth) {
  out << (first ? " " : "  ") << attribute << ' ' << std::left << std::setw(static_cast<int>(width))
      << value << std::right;
}

// A file `attribute` of `mode` as its column shows it: where the kernel's triggers own the delay
// files, "-" for one that the trigger does not offer.
std::string shown_in_column(const LedMode& mode, std::string_view attribute, const LedFile& file) {
  if (mode.has(led::kTriggers) && file.state == LedFile::State::kMissing) {
    return "-";
  }
  return attribute == "trigger" ? shown_trigger(file) : shown(file);
}

// The pattern trigger's files of an LED that has them, on a line beneath the LED's own, `indent`
// past its start.
void print_pattern_files(std::ostream& out, const LedMode& mode, const LedTreeSnapshot& tree,
                         std::string_view led, std::size_t indent) {
  const LedFile& pattern = tree.file(led, "pattern");
  const LedFile& repeat = tree.file(led, "repeat");
  if (pattern.state == LedFile::State::kMissing && repeat.state == LedFile::State::kMissing) {
    return;
  }
  out << std::string(indent, ' ') << " pattern "
      << (pattern.state == LedFile::State::kMissing ? shown_in_column(mode, "pattern", pattern)
                                                    : shown(pattern, kPatternShown))
      << "  repeat " << shown_in_column(mode, "repeat", repeat) << '\n';
}

// How an LED's line ends: its state, "unknown" when it cannot be told.
std::string described(const LedState& state) {
  return (state.shows.empty() ? "unknown" : state.shows) +
         (state.left_over ? ", delays left from an earlier blink" : "");
}

// The LEDs a line each: three separate ones, or the one single-color LED that stands for every
// channel.
std::size_t leds_shown(const LedMode& mode) {
  return mode.kind == led::LedKind::kSingle ? 1 : mode.leds.size();
}

Light print_separate_leds(std::ostream& out, const LedMode& mode, const LedTreeSnapshot& tree) {
  // The shown columns of every LED: brightness (out of its maximum), then the files the library
  // writes. Each column is as wide as its widest value, so that the LEDs line up.
  constexpr std::array<const char*, 4> kColumns = {"brightness", "delay_on", "delay_off",
                                                   "trigger"};
  std::array<std::array<std::string, kColumns.size()>, 3> values;
  std::array<std::size_t, kColumns.size()> widths{};
  widths.fill(kValueWidth);
  std::size_t name_width = 0;
  for (std::size_t channel = 0; channel < leds_shown(mode); ++channel) {
    const char* led = mode.leds[channel];
    name_width = std::max(name_width, printable(led).size());
    for (std::size_t column = 0; column < kColumns.size(); ++column) {
      values[channel][column] =
          column == 0 ? shown_brightness(mode, tree, led)
                      : shown_in_column(mode, kColumns[column], tree.file(led, kColumns[column]));
      widths[column] = std::max(widths[column], values[channel][column].size());
    }
  }
  Light light;
  for (std::size_t channel = 0; channel < leds_shown(mode); ++channel) {
    const char* led = mode.leds[channel];
    out << "  " << std::left << std::setw(static_cast<int>(name_width) + 1) << printable(led)
        << std::right;
    for (std::size_t column = 0; column < kColumns.size(); ++column) {
      if (column == 0 || written_by_library(mode, std::string(led) + "/" + kColumns[column])) {
        print_value(out, kColumns[column], values[channel][column], column == 0, widths[column]);
      }
    }
    out << "  " << described(channel_state(mode, tree, led)) << '\n';
    print_pattern_files(out, mode, tree, led, name_width + 3);
    light.rgb[channel] = byte_of_led(mode, tree, led);
  }
  if (mode.kind == led::LedKind::kSingle) {
    light.rgb.fill(light.rgb[0]);  // one color's level, shown as gray
  }
  light.state = separate_light_state(mode, tree);
  return light;
}

// The intensities of multi_intensity, in multi_index order; none unless there are exactly three
// numbers.
std::optional<std::array<int32_t, 3>> intensities_in(const LedFile& file) {
  if (file.state != LedFile::State::kOrdinary || file.cut) {
    return std::nullopt;
  }
  std::array<int32_t, 3> intensities{};
  std::string_view rest = value_text(file);
  for (std::size_t index = 0; index < intensities.size(); ++index) {
    if (index > 0) {
      if (rest.empty() || rest.front() != ' ') {
        return std::nullopt;
      }
      rest.remove_prefix(1);
    }
    const auto result = std::from_chars(rest.data(), rest.data() + rest.size(), intensities[index]);
    if (result.ec != std::errc()) {
      return std::nullopt;
    }
    rest.remove_prefix(static_cast<std::size_t>(result.ptr - rest.data()));
  }
  return rest.empty() ? std::optional(intensities) : std::nullopt;
}

// The one multicolor LED: each sub-LED shows brightness × intensity / max_brightness, rounded to
// the nearest, as the kernel drives it, out of the maximum.
LedState multicolor_state(const LedMode& mode, const LedTreeSnapshot& tree,
                          const std::optional<std::array<int32_t, 3>>& intensities,
                          std::array<uint8_t, 3>& rgb) {
  const char* led = mode.leds[0];
  const LedFile& brightness_file = tree.file(led, "brightness");
  const std::optional<int32_t> level = lit_level(mode, tree, led);
  const std::optional<int32_t> max = maximum_of(mode, tree, led);
  for (std::size_t index = 0; level && max && index < mode.multi_index.size(); ++index) {
    const std::string_view color = mode.multi_index[index];
    const std::size_t channel = testing::channel_of_color(color);
    const int64_t intensity = intensities ? std::max((*intensities)[index], 0) : 0;
    const int64_t sub_led = (int64_t{std::clamp(*level, 0, *max)} * intensity + *max / 2) / *max;
    rgb[channel] = byte_of_level(sub_led, *max);
  }
  if (!number_in(brightness_file)) {
    return unknown_state(unreadable(led, "brightness", brightness_file));
  }
  if (!level || (*level != 0 && !max)) {
    return unknown_state(unknown_maximum(led, tree));
  }
  if (!intensities && *level != 0) {
    return unknown_state(unreadable(led, "multi_intensity", tree.file(led, "multi_intensity")));
  }
  if (rgb == std::array<uint8_t, 3>{}) {
    return showing("off");
  }
  return triggered_state(tree, led);
}

// Its files and how it shows, then its intensities by color.
Light print_multicolor_led(std::ostream& out, const LedMode& mode, const LedTreeSnapshot& tree) {
  const char* led = mode.leds[0];
  const LedFile& intensity_file = tree.file(led, "multi_intensity");
  const std::optional<std::array<int32_t, 3>> intensities = intensities_in(intensity_file);
  Light light;
  const LedState state = multicolor_state(mode, tree, intensities, light.rgb);
  light.state = state.shows.empty()
                    ? "unknown: " + state.unknown
                    : state.shows + (state.left_over ? std::string(kTimesLeftNote) : "");
  out << "  " << printable(led) << ' ';
  print_value(out, "brightness", shown_brightness(mode, tree, led), true);
  for (const char* attribute : {"trigger", "delay_on", "delay_off"}) {
    print_value(out, attribute, shown_in_column(mode, attribute, tree.file(led, attribute)), false);
  }
  out << "  " << described(state) << "\n  " << std::string(printable(led).size() + 1, ' ')
      << " multi_intensity " << shown(intensity_file);
  for (std::size_t index = 0; intensities && index < mode.multi_index.size(); ++index) {
    out << (index == 0 ? ": " : ", ") << mode.multi_index[index] << ' ' << (*intensities)[index];
  }
  out << '\n';
  print_pattern_files(out, mode, tree, led, printable(led).size() + 3);
  return light;
}

// A note for each foreign file; `used` tells the files the library writes or reads.
template <typename Used>
void print_foreign_notes(std::ostream& out, const LedTreeSnapshot& tree, Used used) {
  for (const LedTreeSnapshot::Entry& entry : tree.entries) {
    if (entry.file.state != LedFile::State::kForeign) {
      continue;
    }
    out << "  note: " << printable(entry.name) << " is "
        << foreign_name(entry.file.foreign).sentence << ", not the simulator's: left in place, ";
    if (!used(entry.name)) {
      out << "the library does not use it\n";
      continue;
    }
    // A file the library only reads.
    if (is_max_brightness(entry.name)) {
      out << (library_hazard(entry.file, Access::kRead).empty()
                  ? "the library reads it as it is\n"
                  : "the library is not called to read it\n");
      continue;
    }
    out << (library_hazard(entry.file).empty() ? "every write fails\n"
                                               : "the library is not called to write it\n");
  }
}

// The indicator's LEDs, then the light line: its color, its state and, with `swatch`, the color
// itself.
void print_indicator(std::ostream& out, const LedMode& mode, const LedTreeSnapshot& tree,
                     bool swatch) {
  const Light light = mode.kind == led::LedKind::kMulticolor ? print_multicolor_led(out, mode, tree)
                                                             : print_separate_leds(out, mode, tree);
  const auto [red, green, blue] = light.rgb;
  out << "  light  #" << std::hex << std::uppercase << std::setfill('0') << std::setw(2) << int{red}
      << std::setw(2) << int{green} << std::setw(2) << int{blue} << std::dec << std::nouppercase
      << std::setfill(' ') << "  " << light.state;
  if (swatch) {
    out << "  \x1b[48;2;" << int{red} << ';' << int{green} << ';' << int{blue} << 'm' << kSwatch
        << "\x1b[0m";
  }
  out << '\n';
}

// An LED outside the indicator, which the library never writes: each of its files as it stands.
void print_plain_led(std::ostream& out, std::string_view led, const LedTreeSnapshot& tree) {
  out << "  " << printable(led);
  for (const LedTreeSnapshot::Entry& entry : tree.entries) {
    const std::size_t slash = entry.name.rfind('/');
    if (std::string_view(entry.name).substr(0, slash) != led) {
      continue;
    }
    const std::string_view attribute = std::string_view(entry.name).substr(slash + 1);
    out << "  " << attribute << ' '
        << (attribute == "trigger" ? shown_trigger(entry.file) : shown(entry.file));
  }
  out << '\n';
}

// What discovery picked, and why each other LED is not part of it.
void print_discovery(std::ostream& out, const led::Discovery& discovery) {
  if (discovery.indicator) {
    out << "  indicator: " << printable(discovery.indicator->reason) << '\n';
  }
  for (const led::LedDevice& device : discovery.devices) {
    if (device.verdict != led::LedDevice::Verdict::kChosen) {
      out << "  " << printable(device.name) << ": " << printable(device.reason) << '\n';
    }
  }
}

}  // namespace

bool colors_wanted(bool terminal, const char* term, const char* no_color) {
  return terminal && term != nullptr && *term != '\0' && std::string_view(term) != "dumb" &&
         (no_color == nullptr || *no_color == '\0');
}

bool terminal_colors_wanted() {
  return colors_wanted(isatty(STDOUT_FILENO) == 1, std::getenv("TERM"), std::getenv("NO_COLOR"));
}

void print_status(std::ostream& out, int32_t status) {
  out << "  status " << status << " (" << status_meaning(status) << ")\n";
}

void print_record(std::ostream& out, const ZeLogTestRecord& record) {
  const int length = ZeLogTestFormatRecord(&record, nullptr, 0);
  std::string line(static_cast<std::size_t>(std::max(length, 0)), '\0');
  ZeLogTestFormatRecord(&record, line.data(), line.size() + 1);
  out << "  log: " << line << '\n';
}

void print_lights(std::ostream& out, const std::vector<QorLightInfo>& lights) {
  for (const QorLightInfo& light : lights) {
    out << "  light " << light.light_name << ": light_id " << light.light_id << ", light_number "
        << light.light_number << ", light_type " << light.light_type << '\n';
  }
}

void print_leds(std::ostream& out, const LedMode& mode, const LedTreeSnapshot& tree, bool swatch) {
  print_indicator(out, mode, tree, swatch);
  // Each file of an example board's layout is one the library uses, but the pattern trigger's
  // repeat.
  print_foreign_notes(out, tree, [](std::string_view file) {
    return file.substr(file.rfind('/') + 1) != "repeat";
  });
}

void print_board(std::ostream& out, const Board& board, const LedTreeSnapshot& tree, bool swatch,
                 bool discovery) {
  const std::optional<LedMode> indicator = board.indicator();
  const led::Discovery* found = board.discovery();
  if (!indicator && found != nullptr) {
    out << "  no indicator: " << printable(found->reason) << '\n';
  }
  if (discovery && found != nullptr) {
    print_discovery(out, *found);
  }
  if (indicator) {
    print_indicator(out, *indicator, tree, swatch);
  }
  const std::vector<std::string>& driven = board.driven_leds();
  for (const std::string& led : board.layout().leds) {
    if (std::find(driven.begin(), driven.end(), led) == driven.end()) {
      print_plain_led(out, led, tree);
    }
  }
  print_foreign_notes(out, tree, [&board, &indicator](std::string_view file) {
    return board.drives(file) && (written_by_library(*indicator, file) || is_max_brightness(file));
  });
}

}  // namespace qorlight::sim
