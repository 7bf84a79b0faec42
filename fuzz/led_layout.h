// SPDX-License-Identifier: MIT
// The LED class files of each build mode, as the fuzzer's model of that mode knows them: its
// device directories under sys/class/leds and, in each, the files the library may write (and a
// separate LED's trigger, which only the trigger-aware build writes, and the pattern, which only a
// build that breathes writes), the max_brightness it may read and a multicolor LED's multi_index,
// which only a build that discovers its LEDs reads, as it reads a single LED's trigger. The
// devices, the way of writing, the multi_index and the build's maximum come from the table of the
// modes (led_tree/led_modes.h), the roles and records are the model's: both are written apart
// from the library, so that a wrong table in the library shows.
#ifndef QORLIGHT_FUZZ_LED_LAYOUT_H
#define QORLIGHT_FUZZ_LED_LAYOUT_H

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "led_tree/led_modes.h"
#include "light/led/led_kind.h"

namespace qorlight::fuzz {

/// What an LED file controls; one file per role and device.
enum class FileRole {
  kBrightness,
  kDelayOn,
  kDelayOff,
  kTrigger,
  kMultiIntensity,
  kMaxBrightness,
  kMultiIndex,
  kPattern,
};

/// Index of a file in `LedLayout::files`.
using FileIndex = std::size_t;
inline constexpr std::size_t kMaxFiles = 18;
inline constexpr std::size_t kMaxDevices = 3;

/// One file of a layout.
struct LayoutFile {
  std::size_t device;  ///< index in `LedLayout::devices`
  FileRole role;
  const char* name;  ///< "brightness", "delay_on", ...
};

struct LedLayout {
  /// The mode's name in the table, as the fuzz programs and the CI stage name it: "default", ...
  const char* mode_name;
  /// What the LEDs are, and the build's choices (led_kind.h).
  led::LedKind kind;
  led::LedFlags flags;
  std::size_t device_count;
  /// Directory names under sys/class/leds: red, green, blue (separate LEDs), or the one
  /// multicolor or single device.
  std::array<const char*, kMaxDevices> devices;
  /// Record naming a device whose write failed: "operate G_RED_LED error", ...
  std::array<const char*, kMaxDevices> device_failures;
  std::size_t file_count;
  /// The written files device by device, then the files the library only reads: each device's
  /// max_brightness, then a multicolor device's multi_index; last, where the build breathes, each
  /// device's pattern. Each came after the files before it, so that those keep the numbers that
  /// the corpus gives them.
  std::array<LayoutFile, kMaxFiles> files;
  /// For the multicolor device: which color byte each of the three intensities is, as in its
  /// multi_index (0 red, 1 green, 2 blue).
  std::array<std::size_t, 3> multi_index;
  /// Every LED's max_brightness as the build fixes it, or 0 when the library reads each LED's
  /// max_brightness file.
  int32_t max_brightness;
  /// A multicolor device's multi_index as the kernel shows it: the mode's colors in intensity
  /// order, separated by spaces, and a newline ("blue green red\n"). Empty for separate LEDs.
  std::string multi_index_text;

  bool multicolor() const { return kind == led::LedKind::kMulticolor; }
  bool single() const { return kind == led::LedKind::kSingle; }
  /// Whether separate or single LEDs are written trigger-aware (a single one always is); a
  /// multicolor LED always is.
  bool selects_trigger() const { return !multicolor() && led::has_flag(flags, led::kTriggers); }
  /// Whether the build finds its LEDs at run time, at its first call that writes, rather than
  /// knowing them: `devices` are then the ones it must find, the only ones of the tree.
  bool discovers() const { return led::has_flag(flags, led::kDiscover); }
  /// Whether flash mode 2 fades with the pattern trigger rather than blinking as mode 1.
  bool breathes() const { return led::has_flag(flags, led::kBreathing); }
  /// The file of `role` on `device`; every role the mode writes exists on every device.
  FileIndex file_of(std::size_t device, FileRole role) const;
  /// What `file` holds in a fresh tree: `testing::kUntouched` for a written file, but a single
  /// LED's trigger, which holds `testing::kIdleTriggerList`; for a max_brightness, a maximum of its
  /// own per device; for a multi_index, `multi_index_text`.
  std::string_view fresh_content(FileIndex file) const;
};

/// The layout of `mode`.
LedLayout layout_of(const testing::LedMode& mode);

/// The record a failed write of a file of `role` gives ("write led_file error", ...), and for
/// max_brightness, a failed read. Not for multi_index: a failed read of it names no file.
const char* failure_record(FileRole role);

}  // namespace qorlight::fuzz

#endif  // QORLIGHT_FUZZ_LED_LAYOUT_H
