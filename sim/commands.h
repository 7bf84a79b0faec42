// The simulator's three commands. Each works on the LED tree under the working directory, which
// `enter_root` makes the simulator's own.
#ifndef QORLIGHT_SIM_COMMANDS_H
#define QORLIGHT_SIM_COMMANDS_H

#include <istream>
#include <ostream>
#include <string>

namespace qorlight::sim {

/// Exit statuses of the program.
inline constexpr int kExitOk = 0;
inline constexpr int kExitRefused = 1;  ///< some requests were malformed or refused
inline constexpr int kExitUsage = 2;    ///< a usage error, or a root that cannot be used

/// Creates directory `root` and the LED tree in it where missing, and makes `root` the working
/// directory. False, after a message on `err`, when that fails.
bool enter_root(const std::string& root, std::ostream& err);

/// The scripted tour on a freshly reset tree (`root` is only named in the transcript). Returns
/// kExitOk when the library answered every step as the tour expects, else kExitRefused.
int run_demo(const std::string& root, std::ostream& out, bool swatch);

/// Carries out the requests of `in`, one a line. A malformed line gets a message naming its line
/// number on `err` and the run goes on. Returns kExitOk when every line was well-formed and every
/// request answered 0, else kExitRefused.
int run_script(std::istream& in, std::ostream& out, std::ostream& err, bool swatch);

/// Prints the LEDs of the tree. Returns kExitOk.
int show_tree(std::ostream& out, bool swatch);

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_COMMANDS_H
