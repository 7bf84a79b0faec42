// qorlight-sim: a stand-in for the platform's light service. It drives the library's sim variant
// and the log stand-in on an LED tree of its own and shows how the library answers each request.
#include <CLI/CLI.hpp>
#include <fstream>
#include <iostream>
#include <string>

#include "commands.h"
#include "display.h"

namespace {

constexpr const char* kRequestLanguage = R"(Requests, one a line; # starts a comment:
  info                                  list the lights (get_info)
  on LIGHT COLOR                        steady color (turn_on, flash mode 0)
  on LIGHT COLOR blink ON_MS OFF_MS     blinking color (flash mode 1)
  on LIGHT COLOR mode N ON_MS OFF_MS    any flash mode, as given
  multi LIGHT COLOR...                  color list (turn_on_multi)
  off LIGHT                             darken the LEDs (turn_off)
  show                                  print the LEDs
  privacy on|off, debug on|off          the log service's switches (privacy starts on)
  break FILE                            make one LED file fail every write (green/delay_on)
  repair                                make every broken LED file whole again
LIGHT is a number or battery/notifications; COLOR is RRGGBB hex; numbers are 32-bit.
Each request prints its status, the log records it produced and the LEDs.)";

constexpr const char* kExitStatuses =
    "Exit status: 0 success, 1 some requests were malformed or refused, 2 usage error.";

}  // namespace

int main(int argc, char** argv) {
  using qorlight::sim::kExitUsage;

  CLI::App app{
      "qorlight-sim: a stand-in light service that drives the qorlight library on simulated LEDs "
      "and shows its statuses, log records and LED files."};
  // At most one; none is refused after parsing, so that an unknown command is named as such.
  app.require_subcommand(0, 1);
  app.fallthrough();  // --root is accepted after the command, too
  app.footer(kExitStatuses);
  std::string root = "qorlight-sim-root";
  app.add_option("--root", root, "Directory of the simulated LED tree, created when missing")
      ->capture_default_str();

  CLI::App* demo =
      app.add_subcommand("demo", "Run a scripted tour of the library on a freshly reset LED tree.");
  demo->footer("Exit status: 0 when the library answered every step as the tour expects, else 1.");

  CLI::App* run =
      app.add_subcommand("run", "Carry out requests from FILE, or standard input, in one session.");
  std::string script;
  run->add_option("FILE", script, "Request script (standard input when omitted)")
      ->check(CLI::ExistingFile);
  run->footer(std::string(kRequestLanguage) + "\n" + kExitStatuses);

  app.add_subcommand("show", "Print the LEDs of the tree.");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    return app.exit(error) == 0 ? 0 : kExitUsage;
  }

  if (app.get_subcommands().empty()) {
    std::cerr << "qorlight-sim: a command is required: demo, run or show\n"
              << "Run with --help for more information.\n";
    return kExitUsage;
  }

  // Opened before the simulator changes into its root, where a relative FILE would not be found.
  std::ifstream script_file;
  if (!script.empty()) {
    script_file.open(script);
    if (!script_file) {
      std::cerr << "qorlight-sim: cannot read " << script << '\n';
      return kExitUsage;
    }
  }
  if (!qorlight::sim::enter_root(root, std::cerr)) {
    return kExitUsage;
  }
  const bool swatch = qorlight::sim::terminal_colors_wanted();
  if (demo->parsed()) {
    return qorlight::sim::run_demo(root, std::cout, swatch);
  }
  if (run->parsed()) {
    std::istream& in = script.empty() ? std::cin : script_file;
    return qorlight::sim::run_script(in, std::cout, std::cerr, swatch);
  }
  return qorlight::sim::show_tree(std::cout, swatch);
}
