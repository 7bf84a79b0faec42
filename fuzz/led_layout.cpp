// SPDX-License-Identifier: MIT
#include "led_layout.h"

#include <cstdlib>

#include "led_tree/file_fault.h"
#include "led_tree/trigger_list.h"

namespace qorlight::fuzz {
namespace {

using Role = FileRole;

// Indexed by device, in the order of the mode's separate LEDs: a failed write on device 1 gives
// the file's record from failure_record and then entry 1 here.
constexpr std::array<const char*, kMaxDevices> kSeparateFailures = {
    "operate G_RED_LED error", "operate G_GREEN_LED error", "operate G_BLUE_LED error"};

// Every LED class device has a trigger file, written only by the trigger-aware build.
constexpr std::array<LayoutFile, kMaxFiles> kSeparateFiles = {{
    {0, Role::kBrightness, "brightness"},
    {0, Role::kDelayOn, "delay_on"},
    {0, Role::kDelayOff, "delay_off"},
    {0, Role::kTrigger, "trigger"},
    {1, Role::kBrightness, "brightness"},
    {1, Role::kDelayOn, "delay_on"},
    {1, Role::kDelayOff, "delay_off"},
    {1, Role::kTrigger, "trigger"},
    {2, Role::kBrightness, "brightness"},
    {2, Role::kDelayOn, "delay_on"},
    {2, Role::kDelayOff, "delay_off"},
    {2, Role::kTrigger, "trigger"},
    {0, Role::kMaxBrightness, "max_brightness"},
    {1, Role::kMaxBrightness, "max_brightness"},
    {2, Role::kMaxBrightness, "max_brightness"},
    {0, Role::kPattern, "pattern"},
    {1, Role::kPattern, "pattern"},
    {2, Role::kPattern, "pattern"},
}};
// Stops short of the three pattern entries; layout_of adds them for a build that breathes, and 15
// + 3 fills all kMaxFiles slots.
constexpr std::size_t kSeparateFileCount = 15;

// Ten slots stay value-initialized: device 0, role kBrightness, null name. They look like a
// brightness file, so loops must end at file_count, not at files.size().
constexpr std::array<LayoutFile, kMaxFiles> kMulticolorFiles = {{
    {0, Role::kMultiIntensity, "multi_intensity"},
    {0, Role::kBrightness, "brightness"},
    {0, Role::kTrigger, "trigger"},
    {0, Role::kDelayOn, "delay_on"},
    {0, Role::kDelayOff, "delay_off"},
    {0, Role::kMaxBrightness, "max_brightness"},
    {0, Role::kMultiIndex, "multi_index"},
    {0, Role::kPattern, "pattern"},
}};
// The pattern entry at index 7 is counted only when the build breathes.
constexpr std::size_t kMulticolorFileCount = 7;

constexpr std::array<LayoutFile, kMaxFiles> kSingleFiles = {{
    {0, Role::kBrightness, "brightness"},
    {0, Role::kDelayOn, "delay_on"},
    {0, Role::kDelayOff, "delay_off"},
    {0, Role::kTrigger, "trigger"},
    {0, Role::kMaxBrightness, "max_brightness"},
    {0, Role::kPattern, "pattern"},
}};
constexpr std::size_t kSingleFileCount = 5;

// Maxima unlike 255 and unlike one another (a phone's LPG, a PWM LED, a 12-bit controller), so
// that a byte written as it is, or a level of another LED's maximum, shows in any input that
// lights the LEDs.
constexpr std::array<const char*, kMaxDevices> kFreshSeparateMaxima = {"511\n", "248\n", "4095\n"};
// With 248, the model turns byte 255 into level 248 and byte 128 into 124 (31744 / 255, rounded to
// nearest).
constexpr const char* kFreshMulticolorMaximum = "248\n";
// With 511, byte 128 becomes level 257 and even byte 1 becomes 2, so no nonzero byte equals its
// level.
constexpr const char* kFreshSingleMaximum = "511\n";

}  // namespace

LedLayout layout_of(const testing::LedMode& mode) {
  // The pattern files, last, are there where the build breathes.
  const std::size_t patterns = mode.has(led::kBreathing) ? 1 : 0;
  if (mode.kind == led::LedKind::kSingle) {
    return {mode.name,
            mode.kind,
            mode.flags,
            1,
            {mode.leds[0]},
            {"operate G_MONO_LED error"},
            kSingleFileCount + patterns,
            kSingleFiles,
            {},
            mode.max_brightness,
            {}};
  }
  // Device n shows color byte n, counted from red, hence the identity multi_index. Each breathing
  // device adds one pattern file, so the count is 15 or 18.
  if (mode.kind != led::LedKind::kMulticolor) {
    return {mode.name,
            mode.kind,
            mode.flags,
            3,
            mode.leds,
            kSeparateFailures,
            kSeparateFileCount + 3 * patterns,
            kSeparateFiles,
            {0, 1, 2},
            mode.max_brightness,
            {}};
  }
  LedLayout layout{mode.name,
                   mode.kind,
                   mode.flags,
                   1,
                   {mode.leds[0]},
                   {"operate G_RGB_LED error"},
                   kMulticolorFileCount + patterns,
                   kMulticolorFiles,
                   {},
                   mode.max_brightness,
                   {}};
  // Builds the index and the text from the same color names in one pass, so they can't disagree:
  // blue, green, red gives {2, 1, 0} and "blue green red\n". The model shifts the color by 16 - 8
  // * index, so the first intensity takes the lowest byte, blue.
  for (std::size_t intensity = 0; intensity < layout.multi_index.size(); ++intensity) {
    layout.multi_index[intensity] = testing::channel_of_color(mode.multi_index[intensity]);
    layout.multi_index_text += std::string(intensity == 0 ? "" : " ") + mode.multi_index[intensity];
  }
  layout.multi_index_text += "\n";
  return layout;
}

FileIndex LedLayout::file_of(std::size_t device, FileRole role) const {
  // Bounded by file_count, so asking for kPattern in a build that does not breathe reaches the
  // abort, although the table has the entry.
  for (FileIndex file = 0; file < file_count; ++file) {
    if (files[file].device == device && files[file].role == role) {
      return file;
    }
  }
  // Asked only for roles the mode writes: a miss is a fault of the fuzzer itself.
  std::abort();
}

// For a multi_index the view points into this layout's own string, so it is valid only while the
// layout lives and that string is unchanged.
std::string_view LedLayout::fresh_content(FileIndex file) const {
  const FileRole role = files[file].role;
  if (role == FileRole::kMaxBrightness) {
    // Separate maxima are picked by the entry's device, not its file number: file 13 belongs to
    // device 1 and gets "248\n".
    return multicolor() ? kFreshMulticolorMaximum
           : single()   ? kFreshSingleMaximum
                        : kFreshSeparateMaxima[files[file].device];
  }
  // Discovery takes a single LED only while no trigger holds it.
  if (role == FileRole::kTrigger && single()) {
    return testing::kIdleTriggerList;
  }
  // The model's discovery compares the multi_index file with this exact text, newline included;
  // any other content means no LED is found.
  return role == FileRole::kMultiIndex ? std::string_view(multi_index_text) : testing::kUntouched;
}

const char* failure_record(FileRole role) {
  switch (role) {
    case FileRole::kBrightness:
      return "write led_file error";
    case FileRole::kDelayOn:
      return "write delay_on_file error";
    case FileRole::kDelayOff:
      return "write delay_off_file error";
    case FileRole::kTrigger:
      return "write trigger_file error";
    case FileRole::kMultiIntensity:
      return "write multi_intensity_file error";
    case FileRole::kMaxBrightness:
      return "read max_brightness_file error";
    case FileRole::kPattern:
      return "write pattern_file error";
    case FileRole::kMultiIndex:
      break;
  }
  // Reached for kMultiIndex, which has no record of its own; the result is never null, so callers
  // can build a string from it.
  return "?";
}

}  // namespace qorlight::fuzz
