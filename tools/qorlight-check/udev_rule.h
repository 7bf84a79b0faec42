// SPDX-License-Identifier: MIT
// The udev rule that qorlight-check --udev-rule prints: write access for a group to the files
// that the library writes on the board's indicator.
#ifndef QORLIGHT_TOOLS_QORLIGHT_CHECK_UDEV_RULE_H
#define QORLIGHT_TOOLS_QORLIGHT_CHECK_UDEV_RULE_H

#include <optional>
#include <string>

#include "board_check.h"

namespace qorlight::check {

/// Why `group` cannot be given in the rule: it is no group of this system (getgrnam_r, its
/// buffer grown for as long as a line of the group database does not fit), it cannot be looked
/// up, or it holds a character other than letters, digits, "_", "-" and "." (or starts with "-").
/// Nothing when it can.
std::optional<std::string> group_problem(const std::string& group);

/// Sets `rule` to the rules that give `group` (checked with `group_problem`) write access to each
/// needed file of each LED of the indicator of `check` on every add and change event: for each
/// LED and file, matched by the device's name (KERNEL) and the file's existence (TEST), a rule
/// running chgrp and one running chmod g+w on /sys/class/leds/%k/<file>. udev runs them without
/// a shell, split into arguments after substituting %k. Its comment says how far that reaches
/// for the files a trigger makes (kTriggerFilesNote). False with `error` set, and `rule` left
/// empty, when there is no indicator or an LED's name holds a character other than letters,
/// digits and "_ . : + - @" (each such name is given).
bool udev_rule(const BoardCheck& check, const std::string& group, std::string& rule,
               std::string& error);

}  // namespace qorlight::check

#endif  // QORLIGHT_TOOLS_QORLIGHT_CHECK_UDEV_RULE_H
