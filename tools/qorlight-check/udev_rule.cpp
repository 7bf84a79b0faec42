// SPDX-License-Identifier: MIT
#include "udev_rule.h"

#include <grp.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string_view>
#include <vector>

namespace qorlight::check {
namespace {

// Where getgrnam_r's buffer starts, and how far it grows: the files backend needs the longest
// line of /etc/group to fit, whichever group it looks for.
constexpr std::size_t kGroupBufferStart = 1024;
constexpr std::size_t kGroupBufferLimit = std::size_t{1} << 24;

// A comment's lines are kept to this width.
constexpr std::size_t kCommentWidth = 78;

// The characters of an LED name that a rule takes as they are: none is a udev pattern or
// substitution, ends a value, or splits a command into arguments.
bool fits_a_rule(std::string_view name) {
  return std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || std::strchr("_.:+-@", c) != nullptr;
  });
}

std::string comment(std::string_view text) {
  std::string lines;
  std::string line = "#";
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find(' ', start), text.size());
    const std::string_view word = text.substr(start, end - start);
    if (line.size() > 1 && line.size() + 1 + word.size() > kCommentWidth) {
      lines += line + "\n";
      line = "#";
    }
    line += " ";
    line += word;
    start = end + 1;
  }
  return lines + line + "\n";
}

// The two rules that give `group` the file `file` of the LED class device `device`.
std::string file_rules(const std::string& device, const std::string& file,
                       const std::string& group) {
  const std::string match = "ACTION==\"add|change\", SUBSYSTEM==\"leds\", KERNEL==\"" + device +
                            "\", TEST==\"" + file + "\", RUN+=\"/bin/";
  const std::string path = " /sys/class/leds/%k/" + file + "\"\n";
  return match + "chgrp " + group + path + match + "chmod g+w" + path;
}

}  // namespace

std::optional<std::string> group_problem(const std::string& group) {
  const std::string unknown = "\"" + group + "\" is not a group of this system";
  if (group.empty()) {
    return unknown;
  }
  struct group entry {};
  struct group* found = nullptr;
  std::vector<char> buffer(kGroupBufferStart);
  int error = 0;
  for (;;) {
    error = ::getgrnam_r(group.c_str(), &entry, buffer.data(), buffer.size(), &found);
    if (error != ERANGE || buffer.size() >= kGroupBufferLimit) {
      break;
    }
    buffer.resize(2 * buffer.size());
  }
  if (error != 0 && error != ENOENT && error != ESRCH) {
    return "\"" + group + "\" cannot be looked up: " + led::error_text(error);
  }
  if (found == nullptr) {
    return unknown;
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
  rule.clear();
  const std::optional<led::Indicator>& indicator = check.discovery.indicator;
  if (!indicator) {
    error = "no rule: " + check.discovery.reason;
    return false;
  }
  std::string refused;
  for (const std::string& device : indicator->devices) {
    if (!fits_a_rule(device)) {
      refused += (refused.empty() ? "\"" : ", \"") + device + "\"";
    }
  }
  if (!refused.empty()) {
    error =
        "no rule: a udev rule takes only LED names of letters, digits and \"_ . : + - @\", "
        "which these are not: " +
        refused;
    return false;
  }
  rule = comment("Written by qorlight-check: group " + group +
                 " may write the files that qorlight writes on this board's RGB indicator, on "
                 "each of its LEDs' add and change events. The rules name this board's LEDs, so "
                 "another board needs its own. Blinking and breathing: " +
                 std::string(kTriggerFilesNote) + ".");
  for (const std::string& device : indicator->devices) {
    for (const std::string& file : needed_file_names(indicator->kind, check.selects_trigger)) {
      rule += file_rules(device, file, group);
    }
  }
  return true;
}

}  // namespace qorlight::check
