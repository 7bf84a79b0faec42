// SPDX-License-Identifier: MIT
// Finding the indicator among the LED class devices of a board, from their names, their
// multi_index files and, for a single-color LED, its trigger file. The library runs it once, at its
// first call that writes, and the board check tool (qorlight-check) runs it to tell a maker what a
// board has.
//
// Names follow the kernel's convention "devicename:color:function", where any part may be empty:
// "red" is a color alone, "red:status" a color and a function, "tcpm:red:status" all three. The
// candidates, in the order of preference (each later kind is looked for only where no earlier one
// qualifies, so that its reads are made only then):
//  1. A multicolor device whose multi_index is red, green and blue in any order, or three devices
//     without multi_index whose colors are red, green and blue and whose device parts and
//     functions are the same; of the functions status, indicator, charging and none (no function
//     part), preferred in that order; within one function a multicolor device comes before three
//     separate ones; the rest goes by name. So of separate LEDs whose names parse to the same parts
//     ("red" and "red:", "red:status" and ":red:status") the earlier by name counts, and the
//     others are ignored.
//  2. The same of the enumerated functions "status-N", "indicator-N" and "charging-N" (N any
//     decimal number), in that order of function, then as above.
//  3. Sibling LEDs, as drivers that name LEDs by their own properties give them ("lp5523:r",
//     "status-led:red", "bpi-r2:pio:red"): three devices without multi_index whose names, split at
//     ":", have the same number of parts and are the same in all but one position, which reads
//     "red", "green" and "blue" (or "r", "g" and "b"); then by name. A name takes part only when
//     its color part (`parse_led_name`) is not red, green or blue, and its other parts hold none
//     of the kernel's function names but status, indicator and charging, so a power button's
//     "red:power" or "power:red" never does.
//  4. Where none of those qualifies, a single-color status LED: the board's only LED of the
//     function status (or status-N), white or without a color part, without multi_index, whose
//     active trigger is "none" (or which has no trigger file). Never a single-color indicator LED,
//     which on laptops is the camera privacy LED.
// An input device's LED ("input5:rgb:indicator") or a HID device's ("0005:054C:05C4.0001:red")
// is never a candidate, nor counts as one of the board's LEDs: game controllers and keyboards come
// and go.
//
// Nothing here locks or keeps state: the caller keeps what it found (the library under its light
// lock, for the life of the process). Everything allocates; failures are reported in the result.
#ifndef QORLIGHT_SRC_LIGHT_LED_LED_DISCOVERY_H
#define QORLIGHT_SRC_LIGHT_LED_LED_DISCOVERY_H

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "light/led/led_kind.h"

namespace qorlight::led {

/// The three parts of an LED class device name. A name without ":" is a color alone; with one
/// ":" it is color and function; with more, the last two parts are color and function and the
/// rest, colons included, is the device part.
struct LedName {
  std::string device;
  std::string color;
  std::string function;
};
LedName parse_led_name(std::string_view name);

/// A channel of the indicator.
enum class Channel { kRed, kGreen, kBlue };

/// The channel that the kernel's color name `color` ("red", "green", "blue") stands for, if any.
std::optional<Channel> channel_of_color(std::string_view color);

/// The kernel's color name of `channel`.
std::string_view color_of_channel(Channel channel);

/// How a device's multi_index file stood when it was read.
struct MultiIndex {
  enum class State {
    kNotRead,  ///< not needed for discovery
    kAbsent,   ///< no multi_index file: not a multicolor device
    kRead,
    kError,  ///< the file is there but could not be read; `error` is the errno
  };
  State state = State::kNotRead;
  std::vector<std::string> colors;  ///< kRead: its colors in sub-LED order
  int error = 0;
};

/// The longest trigger file content read: the kernel shows the list through a binary attribute,
/// which may be longer than a page.
inline constexpr std::size_t kTriggerFileLimit = 65536;

/// The triggers that a trigger file lists ("none [timer] pattern"): every offered one, and the
/// active one, which the kernel shows in brackets.
struct TriggerList {
  std::vector<std::string> offered;
  std::optional<std::string> active;  ///< none when no word is in brackets
};
TriggerList parse_trigger_list(std::string_view content);

/// The system's text for the errno value `error` ("Permission denied"); safe from any thread.
std::string error_text(int error);

/// Reads the whole of the LED class file at `path` into `content`, at most `limit` bytes: opened
/// read-only, without following a link in the file's own place (links among the directories on
/// the way are followed) and without waiting (a FIFO fails at once). Returns 0, or the errno of
/// the failed open or read (EFBIG when the file holds more than `limit` bytes).
int read_led_file(const std::string& path, std::size_t limit, std::string& content);

/// Reads the multi_index file of `device` in the LED class directory `class_dir` with
/// `read_led_file`. Never fails: the outcome is in the result.
MultiIndex read_multi_index(const std::string& class_dir, const std::string& device);

/// One LED class device as discovery saw it, with its verdict.
struct LedDevice {
  enum class Verdict {
    kChosen,     ///< part of the indicator that discovery picked
    kCandidate,  ///< would qualify, but a preferred candidate was picked
    kIgnored,    ///< does not qualify; `reason` says why
  };
  std::string name;
  LedName parts;
  MultiIndex multi_index;
  Verdict verdict = Verdict::kIgnored;
  std::string reason;  ///< a sentence without its final full stop
};

/// The indicator that discovery picked.
struct Indicator {
  LedKind kind = LedKind::kSeparate;
  /// "status", "indicator", "charging", one of them enumerated ("status-1"), or "" (none, and
  /// sibling LEDs).
  std::string function;
  /// kSeparate only: sibling LEDs, found by names alike but for their colors.
  bool siblings = false;
  /// kSeparate: the red, green and blue devices; kMulticolor and kSingle: the one device.
  std::vector<std::string> devices;
  /// The channel of each value of multi_intensity, in multi_index order (kMulticolor only).
  std::array<Channel, 3> multi_index{Channel::kRed, Channel::kGreen, Channel::kBlue};
  /// Whether each of `devices`, in their order, has a trigger file: a kernel built without LED
  /// triggers gives none.
  std::array<bool, 3> has_trigger{};
  std::string reason;  ///< why it was picked: its kind, function and rank
};

/// `indicator` in words: "the multicolor LED rgb:status (multi_index "blue green red", function
/// "status")", "the separate LEDs red green blue (function none)", "the sibling LEDs lp5523:r
/// lp5523:g lp5523:b (named alike but for their colors)" or "the single-color LED white:status
/// (function "status")".
std::string describe_indicator(const Indicator& indicator);

/// What discovery found in one LED class directory.
struct Discovery {
  std::string class_dir;
  int list_error = 0;  ///< the errno of listing `class_dir`, or 0 when it was listed
  /// Every LED class device (each directory entry that is a directory or a link to one), by name.
  std::vector<LedDevice> devices;
  std::optional<Indicator> indicator;
  /// Every indicator that qualifies among the kinds looked for (a later kind is looked for only
  /// where the earlier ones give none), the preferred first (that is `indicator`); without their
  /// `reason`.
  std::vector<Indicator> candidates;
  std::string reason;  ///< why no indicator qualifies (empty when one was found)
};

/// Lists the LED class devices of `class_dir` ("/sys/class/leds") and picks the indicator among
/// them. Reads the directory and the multi_index files of the devices whose function is status,
/// indicator, charging or none; only where none of those gives a candidate, the multi_index files
/// of the devices of enumerated functions and of three sibling LEDs, and only where that gives none
/// either, the trigger file of the one status LED. Then looks whether each device of an RGB
/// indicator picked has a trigger file. Nothing else; follows the directory entries' own links (on
/// sysfs each device is a link into /sys/devices) but no link in a file's place. Never fails: the
/// outcome is in the result.
Discovery discover_indicator(const std::string& class_dir);

/// The path of file `file` ("brightness") of LED class device `device` in `class_dir`.
std::string led_file_path(const std::string& class_dir, const std::string& device,
                          std::string_view file);

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_LED_DISCOVERY_H
