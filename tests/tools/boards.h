// SPDX-License-Identifier: MIT
// The table of boards that the discovery, qorlight-check and discover build tests share: the
// layouts of real boards' mainline device trees and downstream kernels, and the faults a maker
// meets on them.
#ifndef QORLIGHT_TESTS_TOOLS_BOARDS_H
#define QORLIGHT_TESTS_TOOLS_BOARDS_H

#include <sys/types.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "light/led/led_kind.h"
#include "tools/sysfs_board.h"

namespace qorlight::testing {

/// Where a discover build's blinking turn_on of a color on every channel fails on a board whose
/// indicator is picked.
struct LightingFault {
  /// The first file whose read or write fails ("green:indicator/brightness"): the writes before it
  /// are made, none after it. Empty when the call succeeds.
  std::string file;
  /// The call's error records, in order.
  std::vector<std::string> records;
};

struct Board {
  std::string name;
  std::vector<BoardLed> leds;
  /// What discovery picks: the red, green and blue devices, or the one multicolor or single
  /// device; empty when nothing qualifies.
  std::vector<std::string> picked;
  /// A multicolor pick's channels in multi_intensity order ("blue green red"); empty for any other
  /// pick.
  std::string multi_index;
  /// qorlight-check's exit status as the user that the row runs as.
  int exit_status = 0;
  /// Lines of the text report, each the start of a whole line; "{dir}" is the class directory.
  std::vector<std::string> lines;
  /// Fragments of the JSON report.
  std::vector<std::string> json;
  /// Files ("red:status/brightness") and the modes they get. Rows with any run as an unprivileged
  /// user, since root reads and writes whatever the mode says.
  std::vector<std::pair<std::string, mode_t>> modes;
  /// Each entry a link into another directory, as in sysfs.
  bool as_links = false;
  LightingFault lighting_fault;
  /// Files ("red:status/brightness") that are FIFOs.
  std::vector<std::string> fifos;
  /// Where `--udev-rule` refuses the indicator's names: its message, after "qorlight-check: ".
  std::string udev_error;
};

/// The kind of what `board` picks: one device with a multi_index is multicolor, one without is a
/// single LED.
led::LedKind picked_kind(const Board& board);

/// Every board of the table.
const std::vector<Board>& boards();

/// A row's name for the test's name.
std::string board_name(const Board& board);

/// Prints a row as its name, for googletest's messages about a failed case.
void PrintTo(const Board& board, std::ostream* out);

/// Makes the board's FIFOs and gives its files their modes, then runs `check`: as the
/// unprivileged user when there are modes, which root would ignore, and the test runs as root;
/// else as it is.
void run_as_board_user(const Board& board, const SysfsBoard& tree,
                       void (*check)(const Board&, const SysfsBoard&));

}  // namespace qorlight::testing

#endif  // QORLIGHT_TESTS_TOOLS_BOARDS_H
