// SPDX-License-Identifier: MIT
// The udev rule that qorlight-check --udev-rule prints: write access for a group to the files
// that the library writes on the board's indicator.
#ifndef QORLIGHT_TOOLS_QORLIGHT_CHECK_UDEV_RULE_H
#define QORLIGHT_TOOLS_QORLIGHT_CHECK_UDEV_RULE_H

#include <optional>
#include <string>

#include "board_check.h"

namespace qorlight::check {

/// Why `group` cannot be given in the rule: it is no group of this system (getgrnam), or it holds
/// a character that udev or the shell would not take as is. Nothing when it can.
std::optional<std::string> group_problem(const std::string& group);

/// Sets `rule` to the rules, one per LED of the indicator of `check`, that give `group` (checked
/// with `group_problem`) write access to the LED's needed files on every add and change event:
/// the timer trigger creates delay_on and delay_off owned by root, and the trigger's change event
/// then gives them to the group. False with `error` set when there is no indicator or an LED's
/// name cannot be matched exactly in a rule.
bool udev_rule(const BoardCheck& check, const std::string& group, std::string& rule,
               std::string& error);

}  // namespace qorlight::check

#endif  // QORLIGHT_TOOLS_QORLIGHT_CHECK_UDEV_RULE_H
