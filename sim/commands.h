// SPDX-License-Identifier: MIT
// The simulator's three commands. Each works on the board of the LED tree under the working
// directory, which `enter_root` enters and finds.
#ifndef QORLIGHT_SIM_COMMANDS_H
#define QORLIGHT_SIM_COMMANDS_H

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "board.h"
#include "line_reader.h"
#include "max_brightness.h"
#include "root_lock.h"

namespace qorlight::sim {

/// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;  ///< some requests were malformed, refused or failed
/// A usage error, a root that cannot be used, or input or output that fails.
inline constexpr int kExitUsage = 2;

/// The file in a root that marks its tree as the simulator's own example board, in the discover
/// build, where a tree without it is a board saved from a device.
inline constexpr std::string_view kExampleMark = "qorlight-sim.example";

/// What a command does with a root that does not exist: run and demo make it (the root alone, in
/// a parent that exists), show refuses it.
enum class MissingRoot { kMade, kRefused };

/// Makes `root` the working directory, after making it where `missing` says so, takes its `lock`
/// (waiting a bounded time for another simulator) and finds its board. A fixed build's tree is the
/// example board: what is missing of it is created, each new max_brightness holding its LED's
/// maximum of `chosen` (kDefaultMaximum without it), and with `chosen` every max_brightness gets
/// it. In the discover build so is a tree marked by kExampleMark, and a new or empty tree (no LED
/// class device) becomes one, marked; any other tree is a board saved from a device, to which
/// nothing is added, and which refuses `chosen`. The board, or none after a message on `err`.
std::optional<Board> enter_root(const std::string& root, MissingRoot missing, RootLock& lock,
                                const std::optional<Maxima>& chosen, std::ostream& err);

/// The root the tour runs in for the user's `root`: in the discover build its subdirectory
/// "demo", so that the tour never resets a tree saved from a device (`root` is made where missing,
/// as run and demo make it, and `enter_root` makes the subdirectory); elsewhere `root` itself.
/// None after a message on `err` when `root` cannot be made.
std::optional<std::string> tour_root(const std::string& root, std::ostream& err);

/// The scripted tour on `board`, freshly reset (`root` is only named in the transcript). Returns
/// kExitOk when the library answered every step as the tour expects, kExitRefused when not, and
/// kExitUsage, after a message on `err`, when the board is not the example board or the tree
/// cannot be reset.
int run_demo(const std::string& root, const Board& board, std::ostream& out, std::ostream& err,
             bool swatch);

/// Carries out the requests of `in`, one a line, read from `source` ("standard input" or a file
/// name), on `board`, until its end or `quit`. With `interactive_root` (the root's name, for a
/// person at a terminal) a banner comes first and a prompt before each line, and requests are not
/// echoed. A malformed line gets a message naming its line number on `err` and the run goes on.
/// Returns kExitOk when every line was well-formed and every request succeeded, else
/// kExitRefused; kExitUsage, after a message on `err`, when reading fails, and at once, without a
/// message, when writing `out` fails: its caller reports that.
int run_script(LineReader& in, const std::string& source, const Board& board, std::ostream& out,
               std::ostream& err, bool swatch, const std::optional<std::string>& interactive_root);

/// Prints the LEDs of `board`, in the discover build with what discovery picked. Returns kExitOk,
/// or kExitRefused when a foreign file stands in the tree.
int show_tree(const Board& board, std::ostream& out, bool swatch);

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_COMMANDS_H
