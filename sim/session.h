// SPDX-License-Identifier: MIT
// One light service's session with the library: requests carried out in order in one process,
// so the battery light's remembered state carries from one request to the next.
#ifndef QORLIGHT_SIM_SESSION_H
#define QORLIGHT_SIM_SESSION_H

#include <cstdint>
#include <ostream>

#include "board.h"
#include "led_tree.h"
#include "request.h"

namespace qorlight::sim {

/// How one request went.
struct Outcome {
  int32_t status = 0;  ///< the library's status; 0 or -1 for the simulator's own requests
  /// False when a foreign file stands at an LED path (shown with the request); the library is
  /// then not called if the request may write that file and its write would be unsafe (see
  /// `library_hazard`).
  bool tree_whole = true;

  bool succeeded() const { return status == 0 && tree_whole; }
};

class Session {
 public:
  /// Prints to `out`; with `swatch`, the LEDs' color in 24-bit terminal color as well. Takes the
  /// log stand-in over: its records are captured per request and shown with it, not echoed. Sets
  /// the library's stand-in for the kernel's refusals: a trigger file in the kernel's list form
  /// refuses a trigger it does not list (`testing::refused_by_trigger_list`); `follow_kernel`
  /// shows the list again after each call.
  /// Works on the LED tree under the working directory, which holds `board`.
  Session(std::ostream& out, bool swatch, Board board);

  /// The board, whose layout names the files a request may break.
  const Board& board() const { return board_; }

  /// Carries out `request` and prints its outcome: a library call's status with its meaning, the
  /// records the call produced and then the LEDs, as the kernel would leave them (see
  /// `follow_kernel`, for the LEDs the library drives); for the simulator's own requests what
  /// changed. `reset` puts the example board's files back as new and a saved board's as the
  /// session found them; `repair` likewise for each broken file. `quit` does nothing here: ending
  /// the run is its reader's.
  Outcome execute(const Request& request);

 private:
  Outcome carry_out(const InfoRequest& request);
  Outcome carry_out(const TurnOnRequest& request);
  Outcome carry_out(const TurnOnMultiRequest& request);
  Outcome carry_out(const TurnOffRequest& request);
  Outcome carry_out(const ShowRequest& request);
  Outcome carry_out(const SwitchRequest& request);
  Outcome carry_out(const BreakRequest& request);
  Outcome carry_out(const RepairRequest& request);
  Outcome carry_out(const ResetRequest& request);
  Outcome carry_out(const HelpRequest& request);
  Outcome carry_out(const QuitRequest& request);

  /// Reads the tree, then makes the library call `call`, which may write what `writes` says, and
  /// prints its status, records and the LEDs. Does not call, and says why, when the tree it read
  /// has a file that the call may write and must not (see `library_hazard`).
  template <typename Call>
  Outcome drive_leds(Call call, LibraryWrites writes);
  /// Prints the records captured since the call began, as the log stand-in prints them.
  void print_records();
  /// Makes the tree what the kernel would leave (`follow_kernel`); false, after saying why, when
  /// that fails.
  bool follow_kernel_or_say(const LedTreeSnapshot* before);
  /// Turns both lights off through the library, so that it no longer remembers a battery light that
  /// holds notifications back, unless a file it would write is unsafe; its status (-1 then).
  int32_t turn_both_off();
  /// Prints the tree the board's layout reads now; false when a foreign file stands in it.
  bool show_leds(bool discovery = false);
  /// Prints `tree`; false when a foreign file stands in it.
  bool show_leds(const LedTreeSnapshot& tree, bool discovery = false);

  std::ostream& out_;
  bool swatch_;
  Board board_;
};

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_SESSION_H
