// SPDX-License-Identifier: MIT
#include "udev_rule.h"

#include <grp.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace qorlight::check {
namespace {

// udev takes these as patterns or substitutions, or as the end of a value.
constexpr std::string_view kUdevSpecial = "*?[]|\"\\%$'";

}  // namespace

std::optional<std::string> group_problem(const std::string& group) {
  struct group entry {};
  struct group* found = nullptr;
  std::array<char, 4096> buffer{};
  if (group.empty() ||
      ::getgrnam_r(group.c_str(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr) {
    return "\"" + group + "\" is not a group of this system";
  }
  const bool plain =
      group.front() != '-' && std::all_of(group.begin(), group.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-' || c == '.';
      });
  if (!plain) {
    return "the group \"" + group +
           "\" holds characters other than letters, digits, \"_\", \"-\" and \".\", which a udev "
           "rule's command would not take as they are";
  }
  return std::nullopt;
}

bool udev_rule(const BoardCheck& check, const std::string& group, std::string& rule,
               std::string& error) {
  const std::optional<led::Indicator>& indicator = check.discovery.indicator;
  if (!indicator) {
    error = "no rule: " + check.discovery.reason;
    return false;
  }
  std::string files;
  for (const std::string& name : needed_file_names(indicator->kind, check.selects_trigger)) {
    files += (files.empty() ? "" : " ") + name;
  }
  rule = "# Written by qorlight-check: group " + group +
         " may write the files that qorlight writes on the\n"
         "# RGB indicator's LED class devices. It runs on add and on change events: the timer\n"
         "# trigger creates delay_on and delay_off owned by root, and the change event of the\n"
         "# trigger's activation gives them to the group.\n";
  for (const std::string& device : indicator->devices) {
    if (device.find_first_of(kUdevSpecial) != std::string::npos) {
      error = "the LED class device name \"" + device +
              "\" holds a character that a udev rule takes as a pattern or substitution";
      return false;
    }
    // In a udev rule's RUN, "%p" is the device's path under /sys and "$$" a plain "$".
    rule += "ACTION==\"add|change\", SUBSYSTEM==\"leds\", KERNEL==\"";
    rule += device;
    rule += "\", RUN+=\"/bin/sh -c 'cd /sys%p && for file in ";
    rule += files;
    rule += "; do if [ -e $$file ]; then chgrp ";
    rule += group;
    rule += " $$file && chmod g+w $$file; fi; done'\"\n";
  }
  return true;
}

}  // namespace qorlight::check
