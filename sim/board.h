// SPDX-License-Identifier: MIT
// The board a session works on: the LEDs of the tree under the working directory, the indicator
// among them that the library drives, and what the tree held when the session found it.
//
// A fixed build's board is its LED mode's: the simulator's example board, every LED part of the
// indicator. In the discover build the board is whatever the tree holds, found as the library
// finds it (light/led/led_discovery.h): either the simulator's own example board, made in a new
// root, or a board saved from a device (`DIR/sys/class/leds/<device>/<file>`, as
// `qorlight-check --save DIR` writes it), which the simulator shows as it is and adds nothing to.
#ifndef QORLIGHT_SIM_BOARD_H
#define QORLIGHT_SIM_BOARD_H

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "led_tree.h"
#include "light/led/led_discovery.h"
#include "max_brightness.h"

namespace qorlight::sim {

class Board {
 public:
  /// The configured mode's LEDs, with `maxima`: the board of a fixed build.
  static Board configured(Maxima maxima);

  /// The board of the tree under the working directory as the discover build's library finds it:
  /// every LED class device of sys/class/leds with the files it has of those an LED class device
  /// offers, the indicator's with every file the library writes and reads. `saved` when the tree
  /// is not the simulator's example board (of `maxima`): then what the tree holds now is what
  /// `reset` puts back. None, with `error` set, when a file of a saved tree holds more than
  /// kFileLimit, which could not be put back.
  static std::optional<Board> discovered(bool saved, Maxima maxima, std::string& error);

  const LedLayout& layout() const { return layout_; }

  /// How the library writes the indicator and how it shows (its LEDs in channel order); none while
  /// no indicator qualifies. Points into this board: valid while it lives, unchanged.
  std::optional<LedMode> indicator() const;

  /// The indicator's LED directories, the only ones the library writes.
  const std::vector<std::string>& driven_leds() const { return driven_; }

  /// True when `file` ("rgb:status/brightness") is one of an LED the library writes.
  bool drives(std::string_view file) const;

  /// What discovery found, in the discover build; null in a fixed build.
  const led::Discovery* discovery() const { return discovery_ ? &*discovery_ : nullptr; }

  /// True for a board saved from a device, false for the simulator's example board.
  bool saved() const { return saved_; }

  /// The example board's maxima, what `repair` and `reset` give its max_brightness files.
  const Maxima& maxima() const { return maxima_; }

  /// A saved board's files as the session found them; empty for the example board.
  const LedTreeSnapshot& found() const { return found_; }

  /// What `file` holds when whole: as the session found it on a saved board where it was a file
  /// then, else its `initial_content`.
  std::string original_content(const std::string& file) const;

 private:
  Board() = default;

  LedLayout layout_;
  std::vector<std::string> driven_;
  led::LedKind kind_ = kSimMode.kind;
  std::array<const char*, 3> multi_index_ = kSimMode.multi_index;
  std::optional<led::Discovery> discovery_;
  bool saved_ = false;
  Maxima maxima_;
  LedTreeSnapshot found_;
};

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_BOARD_H
