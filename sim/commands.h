// SPDX-License-Identifier: MIT
// The simulator's three commands. Each works on the LED tree under the working directory, which
// `enter_root` makes the simulator's own.
#ifndef QORLIGHT_SIM_COMMANDS_H
#define QORLIGHT_SIM_COMMANDS_H

#include <optional>
#include <ostream>
#include <string>

#include "line_reader.h"
#include "max_brightness.h"
#include "root_lock.h"

namespace qorlight::sim {

/// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;  ///< some requests were malformed, refused or failed
/// A usage error, a root that cannot be used, or input or output that fails.
inline constexpr int kExitUsage = 2;

/// Creates directory `root` where missing, makes it the working directory, takes its `lock`
/// (waiting a bounded time for another simulator) and creates what is missing of the LED tree,
/// each new max_brightness holding its LED's maximum of `chosen`, kDefaultMaximum without it.
/// With `chosen`, every max_brightness of the tree gets it. Sets `maxima` to what the tree's LEDs
/// then have. False, after a message on `err`, when that fails.
bool enter_root(const std::string& root, RootLock& lock, const std::optional<Maxima>& chosen,
                Maxima& maxima, std::ostream& err);

/// The scripted tour on a freshly reset tree of LEDs of `maxima` (`root` is only named in the
/// transcript). Returns kExitOk when the library answered every step as the tour expects,
/// kExitRefused when not, and kExitUsage, after a message on `err`, when the tree cannot be reset.
int run_demo(const std::string& root, const Maxima& maxima, std::ostream& out, std::ostream& err,
             bool swatch);

/// Carries out the requests of `in`, one a line, read from `source` ("standard input" or a file
/// name), on a tree of LEDs of `maxima`, until its end or `quit`. With `interactive_root` (the
/// root's name, for a person at a terminal) a banner comes first and a prompt before each line,
/// and requests are not echoed. A malformed line gets a message naming its line number on
/// `err` and the run goes on. Returns kExitOk when every line was well-formed and every request
/// succeeded, else kExitRefused; kExitUsage, after a message on `err`, when reading fails, and at
/// once, without a message, when writing `out` fails: its caller reports that.
int run_script(LineReader& in, const std::string& source, const Maxima& maxima, std::ostream& out,
               std::ostream& err, bool swatch, const std::optional<std::string>& interactive_root);

/// Prints the LEDs of the tree. Returns kExitOk, or kExitRefused when a foreign file stands in it.
int show_tree(std::ostream& out, bool swatch);

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_COMMANDS_H
