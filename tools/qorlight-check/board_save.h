// SPDX-License-Identifier: MIT
// qorlight-check --save: a board's LED class devices as a plain tree that can be copied to a
// workstation and given to the simulator as its root, where a copy of sysfs itself does not do
// (cp -a leaves the device links dangling, cp -rL follows them into loops).
#ifndef QORLIGHT_TOOLS_QORLIGHT_CHECK_BOARD_SAVE_H
#define QORLIGHT_TOOLS_QORLIGHT_CHECK_BOARD_SAVE_H

#include <string>
#include <vector>

#include "light/led/led_discovery.h"

namespace qorlight::check {

/// Writes each LED class device of `discovery` as the directory `dir`/sys/class/leds/<device>
/// holding, as regular files of mode 0644 (directories 0755), those of its files brightness,
/// max_brightness, trigger, multi_index, multi_intensity, delay_on, delay_off, pattern and repeat
/// that it has, with their contents. `dir` is made (its parent must exist) or must be an empty
/// directory; nothing beneath it is followed when it is a link, and no file is written that is
/// there already (O_EXCL, O_NOFOLLOW). A file that cannot be read, or that is not a regular file,
/// is not saved; the others still are. Adds each failure to `failures` as a sentence that names
/// the path and the system's error ("cannot read /sys/class/leds/red/trigger: Permission
/// denied"); returns whether there was none.
bool save_board(const led::Discovery& discovery, const std::string& dir,
                std::vector<std::string>& failures);

}  // namespace qorlight::check

#endif  // QORLIGHT_TOOLS_QORLIGHT_CHECK_BOARD_SAVE_H
