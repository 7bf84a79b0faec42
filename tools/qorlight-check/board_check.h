// SPDX-License-Identifier: MIT
// What qorlight-check finds out about a board: the LED class devices with the facts a maker
// needs, the indicator that the library's discovery picks, the settings of a fixed build for it,
// and every problem (with its path and the system's error text) and warning on the way.
#ifndef QORLIGHT_TOOLS_QORLIGHT_CHECK_BOARD_CHECK_H
#define QORLIGHT_TOOLS_QORLIGHT_CHECK_BOARD_CHECK_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "light/led/led_discovery.h"

namespace qorlight::check {

/// How the files that a trigger makes stand for a user other than root: said by the warning on
/// missing delay files and by the comment of the udev rule (udev_rule.h).
inline constexpr std::string_view kTriggerFilesNote =
    "the kernel creates the files a trigger makes (the timer's delay_on and delay_off, the "
    "pattern trigger's pattern and repeat, of which the library writes all but repeat) anew at "
    "every activation of the trigger, owned by root, mode 0644; a udev rule (--udev-rule) gives "
    "them to the group only on the change event that follows the library's own write of "
    "trigger, when the library has already tried to write them: a light service that is not "
    "root cannot rely on blinking or breathing through a fresh trigger (run it as root, or give "
    "it the files by a platform permission setup; run qorlight-check as its user to see what it "
    "may write)";

/// The facts of one LED class device beside what discovery saw.
struct LedFacts {
  std::optional<int32_t> max_brightness;
  std::string max_brightness_error;    ///< why there is no max_brightness (empty when there is)
  bool trigger_file = false;           ///< the device has a trigger file
  std::optional<std::string> trigger;  ///< the active trigger ("none" when none is)
  std::string trigger_error;           ///< why there is no trigger (empty when there is)
  std::vector<std::string> offered;    ///< the triggers that the trigger file lists

  /// Whether the trigger `name` ("timer") is offered.
  bool offers(std::string_view name) const;
};

/// A file or directory and what is wrong with it.
struct Finding {
  std::string path;
  std::string error;    ///< the system's error text ("Permission denied"), or empty
  std::string message;  ///< what it means for the library
};

struct BoardCheck {
  led::Discovery discovery;
  std::vector<LedFacts> facts;  ///< one per discovery.devices entry, in the same order
  /// Whether the indicator's LEDs offer trigger, as a stock kernel's do: the fixed build then
  /// selects the trigger (QORLIGHT_LED_TRIGGERS=ON for separate LEDs).
  bool selects_trigger = false;
  /// The files of the indicator that the library's writes need, existing or not, by full path.
  std::vector<std::string> needed_files;
  /// The -D settings of a fixed build for the indicator (empty when there is none), with
  /// -DQORLIGHT_LED_BREATHING=ON last where flash mode 2 can breathe on each of its LEDs: each
  /// offers the pattern trigger, has a maximum of at least 2 and is one whose trigger the build
  /// selects (trigger-aware separate LEDs, a multicolor or single LED).
  std::vector<std::string> settings;
  /// Why there are no settings although there is an indicator: a name that configure refuses.
  std::string no_configure_reason;
  std::vector<Finding> problems;  ///< each makes the exit status 1
  std::vector<Finding> warnings;  ///< none changes the exit status
};

/// The files that the library writes on each LED of an indicator of `kind`; trigger only when
/// `selects_trigger` (a multicolor or single LED's is always written), and the pattern trigger's
/// pattern, which a breathing build writes, where separate LEDs select the trigger and on a
/// multicolor or single LED.
std::vector<std::string> needed_file_names(led::LedKind kind, bool selects_trigger);

/// Checks the LED class directory `class_dir` as the user running it. Reads each device's
/// max_brightness and trigger and the multi_index that discovery did not need; writes nothing
/// (writability is asked with faccessat and AT_EACCESS). Never fails: the outcome is in the
/// result.
BoardCheck check_board(const std::string& class_dir);

/// 0 when an indicator was found and there is no problem, else 1.
int exit_status(const BoardCheck& check);

/// Why configure refuses `name` as the LED class device name of a fixed build, as
/// cmake/QorlightLedMode.cmake checks it (empty, longer than 63 bytes, "." or "..", a "/" or
/// ";", a control character); nothing when it takes it.
std::optional<std::string> configure_refusal(std::string_view name);

/// `settings` as a command line a shell takes ("cmake --preset release -B build/board
/// -DQORLIGHT_LED_RED=red:status"), each quoted as needed: one that `escaped` (escaped_text.h)
/// changes in bash's $'...', in its escaped form, so that the line itself is printable UTF-8.
std::string configure_line(const std::vector<std::string>& settings);

}  // namespace qorlight::check

#endif  // QORLIGHT_TOOLS_QORLIGHT_CHECK_BOARD_CHECK_H
