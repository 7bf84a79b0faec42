// SPDX-License-Identifier: MIT
// qorlight-check: tells a device maker which RGB indicator the board offers, how to build
// qorlight for it, and what keeps the library from lighting it. Run it as the light service's
// user. Exit status: 0 when an indicator is found and every existing file it needs is writable,
// 1 when none qualifies or such a file is not, 2 for usage errors.
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "board_check.h"
#include "report.h"
#include "udev_rule.h"

namespace {

constexpr int kUsageError = 2;
constexpr std::string_view kUsage =
    "usage: qorlight-check [--sysfs DIR] [--json] [--udev-rule GROUP]\n"
    "  --sysfs DIR        the LED class directory to check (default /sys/class/leds)\n"
    "  --json             the report as JSON (keys in qorlight-check(1))\n"
    "  --udev-rule GROUP  print a udev rule giving GROUP write access to the indicator's files\n";

struct Options {
  std::string sysfs = "/sys/class/leds";
  bool json = false;
  std::optional<std::string> udev_group;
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

bool parse(int argc, char** argv, Options& options) {
  for (int index = 1; index < argc; ++index) {
    const std::string_view argument = argv[index];
    std::string value;
    bool matched = false;
    if (!take_value("--sysfs", argc, argv, index, value, matched)) {
      return false;
    }
    if (matched) {
      if (value.empty()) {
        std::cerr << "qorlight-check: --sysfs needs a directory\n";
        return false;
      }
      options.sysfs = value;
      continue;
    }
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
      std::cerr << "qorlight-check: unknown argument \"" << argument << "\"\n";
      return false;
    }
  }
  if (options.json && options.udev_group) {
    std::cerr << "qorlight-check: --json and --udev-rule exclude each other\n";
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse(argc, argv, options)) {
    std::cerr << kUsage;
    return kUsageError;
  }
  if (options.help) {
    std::cout << kUsage;
    return 0;
  }
  if (options.udev_group) {
    if (const std::optional<std::string> problem =
            qorlight::check::group_problem(*options.udev_group)) {
      std::cerr << "qorlight-check: --udev-rule: " << *problem << "\n" << kUsage;
      return kUsageError;
    }
  }
  const qorlight::check::BoardCheck check = qorlight::check::check_board(options.sysfs);
  if (options.udev_group) {
    std::string rule;
    std::string error;
    if (!qorlight::check::udev_rule(check, *options.udev_group, rule, error)) {
      std::cerr << "qorlight-check: " << error << "\n";
      return 1;
    }
    std::cout << rule;
    return 0;
  }
  if (options.json) {
    qorlight::check::print_json(check, std::cout);
  } else {
    qorlight::check::print_text(check, std::cout);
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "qorlight-check: the report could not be written to standard output\n";
    return 1;
  }
  return qorlight::check::exit_status(check);
}
