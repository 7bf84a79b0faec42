// SPDX-License-Identifier: MIT
// What qorlight-check finds out about a board: the LED class devices with the facts a maker
// needs, the indicator that the library's discovery picks, the settings of a fixed build for it,
// and every problem (with its path and the system's error text) and warning on the way.
#ifndef QORLIGHT_TOOLS_QORLIGHT_CHECK_BOARD_CHECK_H
#define QORLIGHT_TOOLS_QORLIGHT_CHECK_BOARD_CHECK_H

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "light/led/led_discovery.h"

namespace qorlight::check {

/// The facts of one LED class device beside what discovery saw.
struct LedFacts {
  std::optional<int32_t> max_brightness;
  std::string max_brightness_error;    ///< why there is no max_brightness (empty when there is)
  std::optional<std::string> trigger;  ///< the active trigger ("none" when none is)
  std::string trigger_error;           ///< why there is no trigger (empty when there is)
  bool timer = false;                  ///< the timer trigger is offered
  bool pattern = false;                ///< the pattern trigger is offered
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
  /// The -D settings of a fixed build for the indicator (empty when there is none).
  std::vector<std::string> settings;
  std::vector<Finding> problems;  ///< each makes the exit status 1
  std::vector<Finding> warnings;  ///< none changes the exit status
};

/// The files that the library writes on each LED of an indicator of `kind`; trigger only when
/// `selects_trigger` (a multicolor LED's is always written).
std::vector<std::string> needed_file_names(led::LedKind kind, bool selects_trigger);

/// Checks the LED class directory `class_dir` as the user running it. Reads each device's
/// max_brightness and trigger and the multi_index that discovery did not need; writes nothing
/// (writability is asked with faccessat and AT_EACCESS). Never fails: the outcome is in the
/// result.
BoardCheck check_board(const std::string& class_dir);

/// 0 when an indicator was found and there is no problem, else 1.
int exit_status(const BoardCheck& check);

/// `settings` as a command line a shell takes ("cmake --preset release -B build/board
/// -DQORLIGHT_LED_RED=red:status"), each quoted as needed.
std::string configure_line(const std::vector<std::string>& settings);

}  // namespace qorlight::check

#endif  // QORLIGHT_TOOLS_QORLIGHT_CHECK_BOARD_CHECK_H
