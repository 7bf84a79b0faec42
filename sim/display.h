// SPDX-License-Identifier: MIT
// How the simulator shows what happened: statuses with their meaning, log records as the log
// stand-in prints them, the light list, and the LEDs.
#ifndef QORLIGHT_SIM_DISPLAY_H
#define QORLIGHT_SIM_DISPLAY_H

#include <cstdint>
#include <ostream>
#include <vector>

#include "board.h"
#include "led_tree.h"
#include "qorlight/types.h"
#include "zelog/zelog_test.h"

namespace qorlight::sim {

/// True when colors belong in output to `terminal` (a terminal or not): only to a terminal whose
/// TERM is set and not "dumb", and while NO_COLOR is unset or empty (no-color.org).
bool colors_wanted(bool terminal, const char* term, const char* no_color);

/// `colors_wanted` for standard output and this process's environment.
bool terminal_colors_wanted();

/// "  status -2 (light id not supported)".
void print_status(std::ostream& out, int32_t status);

/// "  log: ERROR 0xD002500 light_obj: <text>", the stand-in's own form of a record.
void print_record(std::ostream& out, const ZeLogTestRecord& record);

/// One line per light description, in the order given.
void print_lights(std::ostream& out, const std::vector<QorLightInfo>& lights);

/// The LEDs of `tree`, a tree of `mode`'s files. For separate LEDs one line per LED, named by its
/// directory, with its brightness (out of its maximum unless the build fixes every LED's at 255),
/// the files the library writes and how it shows, each column as wide as its widest value; for a
/// multicolor LED its files and then its intensities by color (multi_index order). Then one line
/// for the combined light: its color #RRGGBB (each level × 255 / its maximum, rounded; a
/// multicolor sub-LED's level is brightness × intensity / max_brightness), its state (off,
/// steady, blinking, mixed or unknown, with why) and, with `swatch`, the color itself as a block
/// of 24-bit terminal color; then a note for each foreign file. The files alone decide how a light
/// shows: dark with brightness 0; else, where there is a trigger, "timer" blinks with both delays
/// at least 1 and "none" is steady (times left in its delay files are named as left over);
/// without one, both delays at least 1 blink. A trigger selects what the library wrote there
/// ("timer") or, as the kernel lists its triggers, the one in brackets ("[none] timer"), shown so.
/// Names and contents are shown `printable`. A single-color LED has its line alone, and its level
/// shows as gray: the light's three bytes alike.
void print_leds(std::ostream& out, const LedMode& mode, const LedTreeSnapshot& tree, bool swatch);

/// The LEDs of `board` as `tree` (read from its layout) holds them: the indicator as `print_leds`
/// shows it, or "no indicator" with discovery's reason; then each other LED on a line of its own
/// with its files, and a note for each foreign file. With `discovery`, first what discovery picked
/// and why each other LED is not part of it (the discover build only).
void print_board(std::ostream& out, const Board& board, const LedTreeSnapshot& tree, bool swatch,
                 bool discovery = false);

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_DISPLAY_H
