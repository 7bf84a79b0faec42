// SPDX-License-Identifier: MIT
// The kernel's list of LED triggers, as a trigger file shows it: every trigger the kernel has,
// separated by spaces, the active one in brackets ("none [timer] pattern\n"). Writing a name the
// list does not offer fails with EINVAL (its module is not loaded, or the kernel lacks it). The
// tests' trees hold a trigger file in the plain form instead ("none"), which takes any name; one
// given the list form stands for a kernel with just those triggers, through the test variant's
// stand-in for the kernel's refusals (src/light/led/write_refusal.h), which the tests, the fuzzer
// and the simulator set to `refused_by_trigger_list`.
#ifndef QORLIGHT_DEVTOOLS_LED_TREE_TRIGGER_LIST_H
#define QORLIGHT_DEVTOOLS_LED_TREE_TRIGGER_LIST_H

#include <string>
#include <string_view>

namespace qorlight::testing {

/// The list that a trigger file of a kernel with the timer and pattern triggers shows for an LED
/// that no trigger holds.
inline constexpr std::string_view kIdleTriggerList = "[none] timer pattern\n";

/// Whether `content` is in the list form: one of its words, separated by spaces (and a line end
/// at the end), is in brackets.
bool is_trigger_list(std::string_view content);

/// Whether the trigger file content `content` offers the trigger `name`: a list names it, with or
/// without brackets; any other content offers every name.
bool offers_trigger(std::string_view content, std::string_view name);

/// The list `list` ("[none] timer pattern\n") as the kernel shows it with `trigger` active: each
/// of its names once, separated by spaces, `trigger` in brackets, a line end after the last.
std::string trigger_list_with_active(std::string_view list, std::string_view trigger);

/// A `led::WriteRefusal`: true for a write of `text` to a trigger file (a `path` whose last name
/// is "trigger") that holds a list not offering `text`. A file that holds the plain form, or that
/// cannot be read as a regular file (missing, a link, a directory, a FIFO), refuses nothing, and
/// neither does any other file. A refused write leaves the file as it was; an accepted one
/// replaces its content with the name, as any write of the tree does, so a list decides only
/// until a write to its file is taken.
bool refused_by_trigger_list(const char* path, std::string_view text);

}  // namespace qorlight::testing

#endif  // QORLIGHT_DEVTOOLS_LED_TREE_TRIGGER_LIST_H
