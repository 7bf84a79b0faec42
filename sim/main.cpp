// SPDX-License-Identifier: MIT
// qorlight-sim: a stand-in for the platform's light service. It drives the library's sim variant
// and the log stand-in on an LED tree of its own and shows how the library answers each request.
#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <exception>
#include <iostream>
#include <optional>
#include <string>

#include "commands.h"
#include "display.h"
#include "led_tree.h"
#include "line_reader.h"
#include "max_brightness.h"
#include "printable.h"
#include "request.h"
#include "root_lock.h"
#include "standard_streams.h"

namespace {

using qorlight::sim::kExitUsage;

constexpr const char* kExitStatuses =
    "Exit status: 0 success, 1 some requests were malformed, refused or failed, 2 usage error or "
    "unusable root, input or output.";

// What --max-brightness offers in this build.
std::string max_brightness_help() {
  if (!qorlight::sim::kReadsMaxima) {
    return "Refused: this build fixes every LED's max_brightness at " +
           std::to_string(qorlight::sim::kSimMode.max_brightness) +
           " (QORLIGHT_LED_MAX_BRIGHTNESS), so its tree has no max_brightness files";
  }
  std::string pairs;
  for (const std::string& led : qorlight::sim::example_layout().leds) {
    pairs += (pairs.empty() ? "" : ",") + led + "=MAX";
  }
  return "Each LED's max_brightness, written to its max_brightness file: MAX (1 to 2147483647) "
         "for every LED, or " +
         pairs +
         " (an LED not named gets 255). Without it, a new tree's LEDs get 255 and an existing "
         "tree keeps its own" +
         std::string(qorlight::sim::kSimMode.has(qorlight::led::kDiscover)
                         ? "; only the simulator's example board takes it, not a saved board"
                         : "");
}

// Checks --max-brightness for CLI11: the error, or empty when `setting` is good.
std::string check_max_brightness(const std::string& setting) {
  if (!qorlight::sim::kReadsMaxima) {
    return "this build fixes every LED's max_brightness at " +
           std::to_string(qorlight::sim::kSimMode.max_brightness) +
           " (QORLIGHT_LED_MAX_BRIGHTNESS); only a build with auto reads it from the LEDs";
  }
  qorlight::sim::Maxima maxima;
  std::string error;
  return qorlight::sim::parse_maxima(setting, qorlight::sim::example_layout().leds, maxima, error)
             ? std::string()
             : error;
}

// The command's work, with the output in `out`; the program's exit status.
int run_command(int argc, char** argv, bool input_closed, std::ostream& out) {
  CLI::App app{
      "qorlight-sim: a stand-in light service that drives the qorlight library on simulated LEDs "
      "and shows its statuses, log records and LED files."};
  // At most one; none is refused after parsing, so that an unknown command is named as such.
  app.require_subcommand(0, 1);
  app.fallthrough();  // --root is accepted after the command, too
  app.footer(kExitStatuses);
  std::string root = "qorlight-sim-root";
  app.add_option("--root", root,
                 "Directory of the simulated LED tree (ROOT/sys/class/leds); run and demo make it "
                 "when missing, but not the directories above it, and show needs it; one "
                 "simulator at a time uses it" +
                     std::string(qorlight::sim::kSimMode.has(qorlight::led::kDiscover)
                                     ? ". A board saved from a device there "
                                       "(ROOT/sys/class/leds/DEVICE/FILE) is shown as it is, "
                                       "nothing added; a new or empty one gets the simulator's "
                                       "example board"
                                     : ""))
      ->capture_default_str();
  int lock_wait = static_cast<int>(qorlight::sim::kDefaultLockWait.count());
  app.add_option("--wait", lock_wait,
                 "Seconds to wait while another simulator uses the root, before giving up")
      ->capture_default_str()
      ->check(CLI::Range(0, 86400));
  std::string max_brightness;
  CLI::Option* max_brightness_option =
      app.add_option("--max-brightness", max_brightness, max_brightness_help())
          ->check(CLI::Validator(check_max_brightness, "MAX|LED=MAX,..."));

  CLI::App* demo = app.add_subcommand(
      "demo", "Run a scripted tour of the library on a freshly reset LED tree" +
                  std::string(qorlight::sim::kSimMode.has(qorlight::led::kDiscover)
                                  ? ": the simulator's own example board in ROOT/demo, never the "
                                    "tree in ROOT itself."
                                  : "."));
  demo->footer(
      "Exit status: 0 when the library answered every step as the tour expects, 1 when not, 2 "
      "when the tree cannot be reset" +
      std::string(qorlight::sim::kSimMode.has(qorlight::led::kDiscover)
                      ? " or ROOT/demo holds LEDs that the simulator did not make."
                      : "."));

  CLI::App* run =
      app.add_subcommand("run", "Carry out requests from FILE, or standard input, in one session.");
  std::string script = "-";
  run->add_option("FILE", script, "Request script; - or none for standard input");
  run->footer(qorlight::sim::request_help() +
              "With standard input on a terminal, a banner and a prompt come first.\n" +
              kExitStatuses);

  CLI::App* show = app.add_subcommand("show", "Print the LEDs of the tree.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error, out, std::cerr) == 0 ? 0 : kExitUsage;
  }

  if (root.empty()) {
    std::cerr << "qorlight-sim: --root is empty: give the directory of the simulated LED tree\n"
              << "Run with --help for more information.\n";
    return kExitUsage;
  }
  if (app.get_subcommands().empty()) {
    std::cerr << "qorlight-sim: a command is required: demo, run or show\n"
              << "Run with --help for more information.\n";
    return kExitUsage;
  }

  // Opened before the simulator changes into its root, where a relative FILE would not be found.
  const bool from_input = script == "-";
  const std::string source = from_input ? "standard input" : script;
  int script_fd = STDIN_FILENO;
  if (run->parsed() && from_input && input_closed) {
    std::cerr << "qorlight-sim: standard input is closed: there are no requests to read\n";
    return kExitUsage;
  }
  if (run->parsed() && !from_input) {
    script_fd = open(script.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
    if (script_fd < 0) {
      std::cerr << "qorlight-sim: cannot open " << qorlight::sim::printable(script) << ": "
                << std::strerror(errno) << '\n';
      return kExitUsage;
    }
  }
  std::optional<qorlight::sim::Maxima> chosen;
  if (max_brightness_option->count() > 0) {
    std::string checked;  // by the option's validator, so that it cannot fail here
    static_cast<void>(qorlight::sim::parse_maxima(
        max_brightness, qorlight::sim::example_layout().leds, chosen.emplace(), checked));
  }
  std::optional<std::string> used_root = root;
  if (demo->parsed()) {
    used_root = qorlight::sim::tour_root(root, std::cerr);
    if (!used_root) {
      return kExitUsage;
    }
  }
  qorlight::sim::RootLock lock{std::chrono::seconds(lock_wait)};
  const std::optional<qorlight::sim::Board> board = qorlight::sim::enter_root(
      *used_root,
      show->parsed() ? qorlight::sim::MissingRoot::kRefused : qorlight::sim::MissingRoot::kMade,
      lock, chosen, std::cerr);
  if (!board) {
    return kExitUsage;
  }
  const bool swatch = qorlight::sim::terminal_colors_wanted();
  if (demo->parsed()) {
    return qorlight::sim::run_demo(*used_root, *board, out, std::cerr, swatch);
  }
  if (run->parsed()) {
    qorlight::sim::LineReader in(script_fd);
    // Only a person at a terminal gets a banner and prompts; a script's output stays a transcript.
    const bool interactive = from_input && isatty(STDIN_FILENO) == 1;
    return qorlight::sim::run_script(in, source, *board, out, std::cerr, swatch,
                                     interactive ? root : std::optional<std::string>());
  }
  return qorlight::sim::show_tree(*board, out, swatch);
}

int run_main(int argc, char** argv) {
  // An output whose reader has gone then fails its write with EPIPE, reported and ending the
  // program with status 2 as any failed output does, rather than killing it with a status of
  // its own. Setting a valid signal's disposition cannot fail.
  static_cast<void>(std::signal(SIGPIPE, SIG_IGN));
  const qorlight::sim::ClosedStreams closed = qorlight::sim::claim_standard_streams();
  if (closed.output) {
    std::cerr << "qorlight-sim: standard output is closed: there is nowhere to show the outcome\n";
    return kExitUsage;
  }
  qorlight::sim::DescriptorOutput output(STDOUT_FILENO);
  std::ostream out(&output);
  const int status = run_command(argc, argv, closed.input, out);
  out.flush();
  if (!output.close()) {
    std::cerr << "qorlight-sim: cannot write the output: " << std::strerror(output.error()) << '\n';
    return kExitUsage;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run_main(argc, argv);
  } catch (const std::exception& error) {
    // Only running out of memory gets here: every other failure is reported where it happens.
    std::cerr << "qorlight-sim: " << error.what() << '\n';
    return kExitUsage;
  }
}
