// SPDX-License-Identifier: MIT
#include "light_model.h"

#include <algorithm>

#include "led_tree/trigger_list.h"

namespace qorlight::fuzz {
namespace {

bool drivable(int32_t light_id) { return light_id == 1 || light_id == 2; }

constexpr const char* kNoPatternTrigger = "pattern trigger not available, blinking";

// Whether the content of a trigger file marks "none" as the active trigger: of its words,
// separated by white space, the last of more than two bytes in brackets names the active one.
bool marks_none_active(std::string_view content) {
  constexpr std::string_view kSpace = " \t\n\v\f\r";
  std::string_view active;
  while (!content.empty()) {
    const std::size_t start = content.find_first_not_of(kSpace);
    if (start == std::string_view::npos) {
      break;
    }
    content.remove_prefix(start);
    const std::string_view word = content.substr(0, content.find_first_of(kSpace));
    if (word.size() > 2 && word.front() == '[' && word.back() == ']') {
      active = word.substr(1, word.size() - 2);
    }
    content.remove_prefix(word.size());
  }
  return active == "none";
}

// Whether a breath shows at all: its ramps are at least two of the pattern trigger's 50 ms steps
// (an on time of 300 ms), and there is a level between dark and the peak.
bool fades(int32_t on_time, int32_t peak) { return on_time >= 300 && peak >= 2; }

// The pattern of a breath: two ramps, each half the on time but at most a second, in whole 50 ms
// steps, and each written a step shorter, since the trigger plays a ramp a step longer; the rest of
// the on time held at the peak; then dark for the off time.
std::string breath_pattern(int32_t on_time, int32_t off_time, int32_t peak) {
  const int32_t ramp = std::min(on_time / 2, 1000) / 50 * 50;
  const int32_t hold = on_time - 2 * ramp;
  const std::string written_ramp = std::to_string(ramp - 50);
  std::string pattern = "0 " + written_ramp + " " + std::to_string(peak);
  if (hold != 0) {
    pattern += " " + std::to_string(hold) + " " + std::to_string(peak);
  }
  return pattern + " " + written_ramp + " 0 " + std::to_string(off_time);
}

}  // namespace

int32_t level_of_byte(uint32_t byte, int32_t max) {
  if (byte == 0) {
    return 0;
  }
  // 255 is odd: no product lies halfway between two levels.
  const uint64_t product = uint64_t{byte} * static_cast<uint64_t>(max);
  const uint64_t nearest = product / 255 + (product % 255 > 127 ? 1 : 0);
  return static_cast<int32_t>(std::max<uint64_t>(nearest, 1));
}

std::optional<int32_t> maximum_in(std::string_view content) {
  constexpr std::size_t kLongest = 11;  // "2147483647\n"
  constexpr int64_t kLargest = 2147483647;
  if (content.size() > kLongest) {
    return std::nullopt;
  }
  if (!content.empty() && content.back() == '\n') {
    content.remove_suffix(1);
  }
  if (content.empty()) {
    return std::nullopt;
  }
  int64_t value = 0;  // of at most 11 digits
  for (const char digit : content) {
    if (digit < '0' || digit > '9') {
      return std::nullopt;
    }
    value = value * 10 + (digit - '0');
  }
  if (value < 1 || value > kLargest) {
    return std::nullopt;
  }
  return static_cast<int32_t>(value);
}

LightModel::LightModel(const LedLayout& layout, ModelLedFiles& files)
    : layout_(layout), files_(files), knows_leds_(!layout.discovers()) {
  known_maxima_.fill(layout_.max_brightness);
}

void LightModel::reset() {
  battery_ = LightState{};
  set_switches(true, false);
}

void LightModel::set_switches(bool privacy_switch, bool debug) {
  privacy_switch_ = privacy_switch;
  debug_ = debug;
}

std::string LightModel::shown(const std::string& value) const {
  return privacy_switch_ && !debug_ ? "<private>" : value;
}

Outcome LightModel::refuse(int32_t status, const char* reason, const char* operation) const {
  return {status,
          {{kError, reason},
           {kError, std::string(operation) + ": parameter is false, ret is %" +
                        shown(std::to_string(status))}}};
}

// A build that discovers its LEDs looks for them at its first call that writes, and again at each
// such call while it finds none, which fails before writing anything; what it found it keeps for
// the life of the process. The mode's devices are the only ones of the tree: they are found when
// each device's directory is there and, for a multicolor LED, its multi_index reads as red, green
// and blue. The fuzzer gives that file its fresh content, which does, or "healed", which does
// not; a multi_index that reads as no regular file (missing, a directory, a link, a device node,
// a FIFO) leaves the device no multicolor LED of red, green and blue either. A single LED is
// found only while no trigger holds it: its trigger file is missing, or reads as a regular file
// whose active trigger is "none", as the fresh one and some of the fuzzer's lists are. Each device
// found keeps whether anything stood at its trigger file then: one without gets no trigger write.
bool LightModel::find_leds(Outcome& outcome) {
  if (!knows_leds_) {
    bool found = true;
    for (std::size_t device = 0; device < layout_.device_count; ++device) {
      found = found && files_.has_device(device);
    }
    if (layout_.multicolor()) {
      const FileIndex index = layout_.file_of(0, FileRole::kMultiIndex);
      const std::string* content = files_.read(index);
      found = found && content != nullptr && *content == layout_.fresh_content(index);
    }
    if (layout_.single()) {
      const FileIndex trigger = layout_.file_of(0, FileRole::kTrigger);
      const std::string* content = files_.read(trigger);
      found =
          found && (!files_.exists(trigger) || (content != nullptr && marks_none_active(*content)));
    }
    knows_leds_ = found;
    if (!found) {
      outcome.records.push_back({kError, "no RGB indicator LED found"});
    }
    for (std::size_t device = 0; found && device < layout_.device_count; ++device) {
      has_trigger_[device] = files_.exists(layout_.file_of(device, FileRole::kTrigger));
    }
  }
  return knows_leds_;
}

// An LED's maximum is read when a call first lights it, and kept; a failed read ends the color
// as a failed write does, and the next call that lights the LED reads again.
bool LightModel::maximum(std::size_t device, int32_t& max, Outcome& outcome) {
  int32_t& known = known_maxima_[device];
  if (known == 0) {
    const std::string* content = files_.read(layout_.file_of(device, FileRole::kMaxBrightness));
    const std::optional<int32_t> read = content == nullptr ? std::nullopt : maximum_in(*content);
    if (!read) {
      outcome.records.push_back({kError, failure_record(FileRole::kMaxBrightness)});
      outcome.records.push_back({kError, layout_.device_failures[device]});
      return false;
    }
    known = *read;
  }
  max = known;
  return true;
}

// A trigger is written only on a device that has one, as the LEDs were found; else nothing is
// written, as on a kernel without LED triggers.
bool LightModel::select_trigger(std::size_t device, std::string_view trigger, Outcome& outcome) {
  return !has_trigger_[device] || put(device, FileRole::kTrigger, trigger, outcome);
}

// The fuzzer's kernel has the triggers its tree's trigger file lists, where the file holds the
// kernel's list form; a file of any other content offers every trigger.
bool LightModel::refuses(std::size_t device, std::string_view trigger) const {
  const std::string* content = files_.read(layout_.file_of(device, FileRole::kTrigger));
  return content != nullptr && !testing::offers_trigger(*content, trigger);
}

// A failed write, a refused trigger among them, ends the color with the file's record and the
// device's; a refused write leaves the file as it was.
bool LightModel::put(std::size_t device, FileRole role, std::string_view value, Outcome& outcome) {
  const FileIndex file = layout_.file_of(device, role);
  if ((role == FileRole::kTrigger && refuses(device, value)) || !files_.writable(file)) {
    outcome.records.push_back({kError, failure_record(role)});
    outcome.records.push_back({kError, layout_.device_failures[device]});
    return false;
  }
  files_.write(file, value);
  return true;
}

// A breath after the brightness of 0 that ends any trigger: "pattern" to the trigger, unless the
// kernel lacks it, and the pattern. Any other failure of the trigger ends the color.
LightModel::Shown LightModel::breathe(std::size_t device, const Flash& flash, int32_t peak,
                                      Outcome& outcome) {
  if (refuses(device, "pattern")) {
    return Shown::kBlinkedInstead;
  }
  return put(device, FileRole::kTrigger, "pattern", outcome) &&
                 put(device, FileRole::kPattern,
                     breath_pattern(flash.on_time, flash.off_time, peak), outcome)
             ? Shown::kAsAsked
             : Shown::kFailed;
}

// Without triggers: brightness, then both delays when blinking. With them, a lit LED first
// gets the trigger "none" and its brightness, then, blinking, the trigger "timer" and its delays.
// In a build that breathes, a lit LED with a trigger that can fade gets brightness 0 and its
// breath instead; where the kernel has no pattern trigger, it then blinks as above.
LightModel::Shown LightModel::show_separate(std::size_t device, int32_t level, const Flash& flash,
                                            Outcome& outcome) {
  const bool blink = flash.on_time >= 1 && flash.off_time >= 1;
  const auto delays = [&] {
    return !blink || (put(device, FileRole::kDelayOn, std::to_string(flash.on_time), outcome) &&
                      put(device, FileRole::kDelayOff, std::to_string(flash.off_time), outcome));
  };
  const auto brightness = [&] {
    return put(device, FileRole::kBrightness, std::to_string(level), outcome);
  };
  const auto shown = [](bool written) { return written ? Shown::kAsAsked : Shown::kFailed; };
  if (!layout_.selects_trigger()) {
    return shown(brightness() && delays());
  }
  if (level < 1) {
    return shown(brightness());
  }
  Shown blinked = Shown::kAsAsked;
  if (flash.breathes && has_trigger_[device] && fades(flash.on_time, level)) {
    if (!put(device, FileRole::kBrightness, "0", outcome)) {
      return Shown::kFailed;
    }
    blinked = breathe(device, flash, level, outcome);
    if (blinked != Shown::kBlinkedInstead) {
      return blinked;
    }
  }
  const bool written = select_trigger(device, "none", outcome) && brightness() &&
                       (!blink || (select_trigger(device, "timer", outcome) && delays()));
  return written ? blinked : Shown::kFailed;
}

// Black is a brightness of 0 alone. Else no trigger, the levels in multi_index order as the
// intensities, the maximum as the brightness, so that each sub-LED shows its level; a blink then
// starts the timer trigger with its times. A breath that can fade at the maximum gets brightness 0
// and the intensities, then its breath; where the kernel has no pattern trigger, the LED then
// blinks as above.
LightModel::Shown LightModel::show_multicolor(uint32_t color, const Flash& flash,
                                              Outcome& outcome) {
  if (color == 0) {
    return put(0, FileRole::kBrightness, "0", outcome) ? Shown::kAsAsked : Shown::kFailed;
  }
  int32_t max = 0;
  if (!maximum(0, max, outcome)) {
    return Shown::kFailed;
  }
  std::string intensities;
  for (const std::size_t component : layout_.multi_index) {
    intensities += (intensities.empty() ? "" : " ") +
                   std::to_string(level_of_byte((color >> (16 - 8 * component)) & 0xFF, max));
  }
  Shown blinked = Shown::kAsAsked;
  if (flash.breathes && has_trigger_[0] && fades(flash.on_time, max)) {
    if (!put(0, FileRole::kBrightness, "0", outcome) ||
        !put(0, FileRole::kMultiIntensity, intensities, outcome)) {
      return Shown::kFailed;
    }
    blinked = breathe(0, flash, max, outcome);
    if (blinked != Shown::kBlinkedInstead) {
      return blinked;
    }
  }
  const bool blink = flash.on_time >= 1 && flash.off_time >= 1;
  const bool written =
      select_trigger(0, "none", outcome) &&
      put(0, FileRole::kMultiIntensity, intensities, outcome) &&
      put(0, FileRole::kBrightness, std::to_string(max), outcome) &&
      (!blink || (select_trigger(0, "timer", outcome) &&
                  put(0, FileRole::kDelayOn, std::to_string(flash.on_time), outcome) &&
                  put(0, FileRole::kDelayOff, std::to_string(flash.off_time), outcome)));
  return written ? blinked : Shown::kFailed;
}

// The first LED that blinks for want of a pattern trigger says so, once for the call.
int32_t LightModel::show_color(uint32_t color, const Flash& flash, Outcome& outcome) {
  if (!find_leds(outcome)) {
    return -1;
  }
  bool told = false;
  const auto tell = [&](Shown shown) {
    if (shown == Shown::kBlinkedInstead && !told) {
      outcome.records.push_back({kInfo, kNoPatternTrigger});
      told = true;
    }
    return shown != Shown::kFailed;
  };
  if (layout_.multicolor()) {
    return tell(show_multicolor(color, flash, outcome)) ? 0 : -1;
  }
  // A single LED shows the brightest byte as one channel does its own.
  const uint32_t brightest = std::max({color >> 16, (color >> 8) & 0xFF, color & 0xFF});
  for (std::size_t device = 0; device < layout_.device_count; ++device) {
    const uint32_t byte = layout_.single() ? brightest : (color >> (16 - 8 * device)) & 0xFF;
    // A dark LED needs no maximum.
    int32_t max = 0;
    if ((byte != 0 && !maximum(device, max, outcome)) ||
        !tell(show_separate(device, level_of_byte(byte, max), flash, outcome))) {
      return -1;
    }
  }
  return 0;
}

Outcome LightModel::turn_on(int32_t light_id, const QorLightEffect& effect) {
  const QorLightFlashEffect& flash = effect.flash_effect;
  if (!drivable(light_id)) {
    return refuse(-2, "on_light_validity_judgment: id not supported", "turn_on_light");
  }
  if (flash.flash_mode < 0 || flash.flash_mode > 2) {
    return refuse(-3, "flashMode not supported", "turn_on_light");
  }
  const bool blinking = flash.flash_mode != 0;
  if (blinking && (flash.on_time < 1 || flash.off_time < 1)) {
    return refuse(-3, "flash_effect parameter error", "turn_on_light");
  }
  const ColorValue& rgb = effect.light_color.color_value;
  const uint32_t color = rgb.red * 65536U + rgb.green * 256U + rgb.blue;
  Outcome outcome;
  if (light_id == 2 && battery_.color != 0) {
    outcome.records.push_back({kInfo, "set_light_notification not set for battery_light is on"});
    return outcome;
  }
  if (light_id == 1) {
    battery_ = LightState{color, flash.flash_mode, flash.on_time, flash.off_time};
  }
  // Mode 2 breathes where the build does: the request and the build decide, nothing else.
  const Flash shown{blinking ? flash.on_time : 0, blinking ? flash.off_time : 0,
                    flash.flash_mode == 2 && layout_.breathes()};
  outcome.status = show_color(color, shown, outcome);
  return outcome;
}

Outcome LightModel::turn_on_multi(int32_t light_id, const std::vector<QorLightColor>& colors) {
  if (!drivable(light_id)) {
    return refuse(-2, "on_mult_light_validity_judgment: id not supported", "turn_on_multi_lights");
  }
  // Every light accepts one color at a time; the count is never cut to 32 bits.
  if (colors.size() != 1) {
    return refuse(-3, "num of multiLights out of range", "turn_on_multi_lights");
  }
  Outcome outcome = turn_on(light_id, QorLightEffect{colors.front(), QorLightFlashEffect{}});
  if (outcome.status != 0) {
    outcome.records.push_back({kError, "turn_on_multi_lights: turn_on_light failed"});
  }
  return outcome;
}

// Every device's brightness gets 0 whatever each write gives; each failure is named and fails
// the call.
int32_t LightModel::darken(Outcome& outcome) {
  int32_t status = 0;
  for (std::size_t device = 0; device < layout_.device_count; ++device) {
    const FileIndex file = layout_.file_of(device, FileRole::kBrightness);
    if (!files_.writable(file)) {
      outcome.records.push_back({kError, failure_record(FileRole::kBrightness)});
      status = -1;
    }
    files_.write(file, "0");
  }
  return status;
}

Outcome LightModel::turn_off(int32_t light_id) {
  if (!drivable(light_id)) {
    return {-2, {{kError, "light id is error, id is %" + shown(std::to_string(light_id))}}};
  }
  Outcome outcome;
  outcome.status = find_leds(outcome) ? darken(outcome) : -1;
  if (light_id == 1) {
    battery_ = LightState{};
  }
  return outcome;
}

Outcome LightModel::get_info() const {
  return {0,
          {{kError, "not support light name: " + shown("attention")},
           {kError, "not support light name: " + shown("buttons")}}};
}

}  // namespace qorlight::fuzz
