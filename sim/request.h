// SPDX-License-Identifier: MIT
// The simulator's request language: one request a line. A word that starts with `#` begins a
// comment to the line's end, except a #RRGGBB color after the request's name.
//
//   info
//   on LIGHT COLOR [blink ON_MS OFF_MS | mode N ON_MS OFF_MS]
//   multi LIGHT COLOR...
//   off LIGHT
//   show
//   privacy on|off      debug on|off
//   break FILE          repair
//   reset               help                quit
//
// LIGHT is a 32-bit number or battery/notifications, COLOR is RRGGBB or #RRGGBB hex, FILE names one
// file of the LED tree as LED/NAME (green/delay_on, rgb:status/delay_on; see
// `LedLayout::breakable`).
// Every number must fit a signed 32-bit integer.
#ifndef QORLIGHT_SIM_REQUEST_H
#define QORLIGHT_SIM_REQUEST_H

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "led_tree.h"
#include "qorlight/types.h"

namespace qorlight::sim {

/// `get_info`.
struct InfoRequest {};

/// `turn_on` with one color and a flash effect; `blink` is flash mode 1.
struct TurnOnRequest {
  int32_t light_id = 0;
  QorLightEffect effect{};
};

/// `turn_on_multi`; the list may be empty, so that the library can be seen refusing it.
struct TurnOnMultiRequest {
  int32_t light_id = 0;
  std::vector<QorLightColor> colors;
};

/// `turn_off`.
struct TurnOffRequest {
  int32_t light_id = 0;
};

/// Prints the LEDs without calling the library.
struct ShowRequest {};

/// The log stand-in's switches.
enum class LogSwitch { kPrivacy, kDebug };
struct SwitchRequest {
  LogSwitch which = LogSwitch::kPrivacy;
  bool on = false;
};

/// Makes one LED file fail every write, e.g. "green/delay_on".
struct BreakRequest {
  std::string file;
};

/// Makes every broken LED file an ordinary file again.
struct RepairRequest {};

/// Turns both lights off and puts the tree's own files and the log switches back as new.
struct ResetRequest {};

/// Lists the requests.
struct HelpRequest {};

/// Ends the run.
struct QuitRequest {};

using Request = std::variant<InfoRequest, TurnOnRequest, TurnOnMultiRequest, TurnOffRequest,
                             ShowRequest, SwitchRequest, BreakRequest, RepairRequest, ResetRequest,
                             HelpRequest, QuitRequest>;

/// What one line of a script holds: a request, nothing (blank or comment only), or an error.
struct ParsedLine {
  std::optional<Request> request;
  /// What is wrong and what was expected, for a malformed line; empty otherwise.
  std::string error;
};

/// Parses one line (without its line end), a FILE being one of `layout`'s. Never throws; a
/// malformed line gives an error that quotes the offending word and the form the request takes.
ParsedLine parse_line(std::string_view line, const LedLayout& layout = example_layout());

/// The text of `line` without its comment and surrounding blanks, as the transcript echoes it.
std::string_view request_text(std::string_view line);

/// The requests and their forms, for `help` and the run command's --help, a FILE one of
/// `layout`'s: several lines, each ending with a line end.
std::string request_help(const LedLayout& layout = example_layout());

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_REQUEST_H
