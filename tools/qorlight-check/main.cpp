// SPDX-License-Identifier: MIT
// qorlight-check: tells a device maker which RGB indicator the board offers, how to build
// qorlight for it, and what keeps the library from lighting it. Run it as the light service's
// user. Exit status: 0 when an indicator is found, every existing file it needs is writable and
// every output was written; 1 when none qualifies, such a file is not, or an output failed; 2 for
// usage errors.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board_check.h"
#include "board_save.h"
#include "escaped_text.h"
#include "report.h"
#include "udev_rule.h"

namespace {

constexpr int kUsageError = 2;
constexpr std::string_view kUsage =
    "usage: qorlight-check [--sysfs DIR] [--json | --udev-rule GROUP] [--save DIR]\n"
    "  --sysfs DIR        the LED class directory to check (default /sys/class/leds)\n"
    "  --json             the report as JSON (keys in qorlight-check(1))\n"
    "  --udev-rule GROUP  print, instead of the report, udev rules giving GROUP write access to\n"
    "                     the indicator's files\n"
    "  --save DIR         also write the LED class devices as plain files under\n"
    "                     DIR/sys/class/leds (DIR new or empty), a root for the simulator\n";

// What --help adds to the usage: the rule by which discovery picks the indicator.
constexpr std::string_view kRule =
    "The indicator, the first kind found in this order (then by name):\n"
    "  1. a multicolor LED whose multi_index is red, green and blue, or three LEDs red, green and\n"
    "     blue of one device part and function, of the function status, indicator, charging or\n"
    "     none, in that order (within one, a multicolor LED first);\n"
    "  2. the same of the functions status-N, indicator-N, charging-N;\n"
    "  3. three sibling LEDs named alike but for red, green and blue, or r, g and b\n"
    "     (lp5523:r, status-led:red, bpi-r2:pio:red), no part naming another function;\n"
    "  4. the board's only status LED, white or without a color, while no trigger is active.\n"
    "Never an input or HID device's LED, a single-color indicator LED (a laptop's camera\n"
    "privacy LED), flash, torch or a backlight. See qorlight-check(1).\n";

struct Options {
  std::string sysfs = "/sys/class/leds";
  bool json = false;
  std::optional<std::string> udev_group;
  std::optional<std::string> save_dir;
  bool help = false;
};

// An option's value, given as "--name VALUE" or "--name=VALUE".
bool take_value(std::string_view name, int argc, char** argv, int& index, std::string& value,
                bool& matched) {
  const std::string_view argument = argv[index];
  matched = false;
  if (argument == name) {
    matched = true;
    if (index + 1 >= argc) {
      std::cerr << "qorlight-check: " << name << " needs a value\n";
      return false;
    }
    value = argv[++index];
    return true;
  }
  if (argument.size() > name.size() && argument.substr(0, name.size()) == name &&
      argument[name.size()] == '=') {
    matched = true;
    value = std::string(argument.substr(name.size() + 1));
  }
  return true;
}

// A directory option's value: not empty.
bool take_directory(std::string_view name, int argc, char** argv, int& index,
                    std::optional<std::string>& directory, bool& matched) {
  std::string value;
  if (!take_value(name, argc, argv, index, value, matched)) {
    return false;
  }
  if (matched && value.empty()) {
    std::cerr << "qorlight-check: " << name << " needs a directory\n";
    return false;
  }
  if (matched) {
    directory = std::move(value);
  }
  return true;
}

bool parse(int argc, char** argv, Options& options) {
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    std::optional<std::string> sysfs;
    bool matched = false;
    if (!take_directory("--sysfs", argc, argv, index, sysfs, matched)) {
      return false;
    }
    if (matched) {
      options.sysfs = *sysfs;
      continue;
    }
    if (!take_directory("--save", argc, argv, index, options.save_dir, matched)) {
      return false;
    }
    if (matched) {
      continue;
    }
    std::string value;
    if (!take_value("--udev-rule", argc, argv, index, value, matched)) {
      return false;
    }
    if (matched) {
      options.udev_group = value;
    } else if (argument == "--json") {
      options.json = true;
    } else if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else {
      std::cerr << "qorlight-check: unknown argument \"" << qorlight::check::escaped(argument)
                << "\"\n";
      return false;
    }
  }
  if (options.json && options.udev_group) {
    std::cerr << "qorlight-check: --json and --udev-rule exclude each other\n";
    return false;
  }
  return true;
}

// A standard descriptor that is closed would be taken by the next file opened (one that --save
// writes, say), and what goes to it would land there: each is held by /dev/null, read-only, so
// that what is written to it fails as on a closed one. False when that cannot be had.
bool hold_standard_descriptors() {
  for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF &&
        ::open("/dev/null", O_RDONLY) != fd) {  // the lowest free descriptor: this one
      return false;
    }
  }
  return true;
}

// Writes what the options ask for to standard output; false with the message on standard error
// when it could not be written or there is no rule.
bool write_output(const Options& options, const qorlight::check::BoardCheck& check,
                  int exit_status) {
  if (options.udev_group) {
    std::string rule;
    std::string error;
    if (!qorlight::check::udev_rule(check, *options.udev_group, rule, error)) {
      std::cerr << "qorlight-check: " << qorlight::check::escaped(error) << "\n";
      return false;
    }
    std::cout << rule;
  } else if (options.json) {
    qorlight::check::print_json(check, exit_status, std::cout);
  } else {
    qorlight::check::print_text(check, std::cout);
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "qorlight-check: " << (options.udev_group ? "the rule" : "the report")
              << " could not be written to standard output\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!hold_standard_descriptors()) {
    return 1;
  }
  Options options;
  if (!parse(argc, argv, options)) {
    std::cerr << kUsage;
    return kUsageError;
  }
  if (options.help) {
    std::cout << kUsage << kRule;
    return 0;
  }
  if (options.udev_group) {
    if (const std::optional<std::string> problem =
            qorlight::check::group_problem(*options.udev_group)) {
      std::cerr << "qorlight-check: --udev-rule: " << qorlight::check::escaped(*problem) << "\n"
                << kUsage;
      return kUsageError;
    }
  }
  const qorlight::check::BoardCheck check = qorlight::check::check_board(options.sysfs);
  bool saved = true;
  if (options.save_dir) {
    std::vector<std::string> failures;
    saved = qorlight::check::save_board(check.discovery, *options.save_dir, failures);
    for (const std::string& failure : failures) {
      std::cerr << "qorlight-check: --save: " << qorlight::check::escaped(failure) << "\n";
    }
  }
  // The rule's status is its own; the report's is the check's.
  const int checked = options.udev_group ? 0 : qorlight::check::exit_status(check);
  const int exit_status = saved ? checked : 1;
  return write_output(options, check, exit_status) ? exit_status : 1;
}
