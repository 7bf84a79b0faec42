#include "led_layout.h"

#include <cstdlib>

namespace qorlight::fuzz {
namespace {

using Role = FileRole;

constexpr std::array<const char*, kMaxDevices> kSeparateFailures = {
    "operate G_RED_LED error", "operate G_GREEN_LED error", "operate G_BLUE_LED error"};

// Every LED class device has a trigger file, written only by the trigger-aware build.
constexpr std::array<LedFile, kMaxFiles> kSeparateFiles = {{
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
}};

constexpr std::array<std::size_t, 3> kRgb = {0, 1, 2};

const std::array<LedLayout, 4> kLayouts = {{
    {LedMode::kDefault, 3, {"red", "green", "blue"}, kSeparateFailures, 12, kSeparateFiles, kRgb},
    {LedMode::kTriggers, 3, {"red", "green", "blue"}, kSeparateFailures, 12, kSeparateFiles, kRgb},
    {LedMode::kNamed,
     3,
     {"red:status", "green:status", "blue:status"},
     kSeparateFailures,
     12,
     kSeparateFiles,
     kRgb},
    // multi_index "green blue red": the order is really tested.
    {LedMode::kMulticolor,
     1,
     {"rgb:status"},
     {"operate G_RGB_LED error"},
     5,
     {{{0, Role::kMultiIntensity, "multi_intensity"},
       {0, Role::kBrightness, "brightness"},
       {0, Role::kTrigger, "trigger"},
       {0, Role::kDelayOn, "delay_on"},
       {0, Role::kDelayOff, "delay_off"}}},
     {1, 2, 0}},
}};

}  // namespace

std::string_view mode_name(LedMode mode) {
  switch (mode) {
    case LedMode::kDefault:
      return "default";
    case LedMode::kTriggers:
      return "triggers";
    case LedMode::kNamed:
      return "named";
    case LedMode::kMulticolor:
      return "multicolor";
  }
  return "?";
}

FileIndex LedLayout::file_of(std::size_t device, FileRole role) const {
  for (FileIndex file = 0; file < file_count; ++file) {
    if (files[file].device == device && files[file].role == role) {
      return file;
    }
  }
  // Asked only for roles the mode writes: a miss is a fault of the fuzzer itself.
  std::abort();
}

const LedLayout& layout_of(LedMode mode) { return kLayouts[static_cast<std::size_t>(mode)]; }

const char* write_failure(FileRole role) {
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
  }
  return "?";
}

}  // namespace qorlight::fuzz
