// SPDX-License-Identifier: MIT
// The simulated LED class tree under sys/class/leds, relative to the working directory: the files
// of the LED mode the library is built for (led_tree/configured_led_mode.h), the kernel's trigger
// files included, and each LED's max_brightness where the library reads it. The simulator changes
// only its own files there: regular LED files with a single link and the links `break` makes, each
// reached without following a link (led_file_ops.h). Whatever else stands at an LED path, or in
// place of one of the tree's directories, was put there by someone else and is left in place.
#ifndef QORLIGHT_SIM_LED_TREE_H
#define QORLIGHT_SIM_LED_TREE_H

#include <string>
#include <string_view>
#include <vector>

#include "led_tree/configured_led_mode.h"
#include "led_tree/led_file_ops.h"
#include "max_brightness.h"

namespace qorlight::sim {

using testing::LedMode;

/// The LED mode of the tree and its display: the one the library is configured for.
inline constexpr const LedMode& kSimMode = testing::kConfiguredLedMode;

// The tree's directory, the link `break` makes and the state of one file are the tests' too.
using testing::foreign_name;
using testing::ForeignName;
using testing::kBreakTarget;
using testing::kLedDirectory;
using testing::LedFile;

/// True when the library reads each LED's max_brightness from its file; else every LED has the
/// build's maximum and the tree has no such file.
inline constexpr bool kReadsMaxima = kSimMode.max_brightness == 0;

/// True where the simulated LEDs are the kernel's own LED class with its triggers, as the
/// trigger-aware and multicolor modes drive them: there the tree follows the kernel's rules
/// (`follow_kernel`). Without triggers, the LEDs are devices whose delay files are their own and
/// stay.
inline constexpr bool kKernelTriggers = kSimMode.has(led::kTriggers);

/// The tree's LED directories ("red", "rgb:status"), each once, in channel order.
const std::vector<std::string>& led_directories();

/// The tree's files as "LED/ATTRIBUTE" ("green/delay_on", "rgb:status/multi_intensity"), in
/// the order of `led_mode_files`, each LED's max_brightness after its other files where
/// `kReadsMaxima`.
const std::vector<std::string>& led_files();

/// True for the name of one of the tree's files (see `led_files`).
bool is_led_file(std::string_view name);

/// A file of the tree that `break` can take as an example: the green LED's delay_on.
std::string example_led_file(const LedMode& mode);

/// True when the library of `mode` writes file `name`: every file but max_brightness, which it
/// only reads, and the trigger of a mode that leaves the trigger alone.
bool written_by_library(const LedMode& mode, std::string_view name);

/// What a library call may write. A turn-off writes only the brightness files; a steady color
/// (a color list, or an effect that `led::flash_of` tells steady, as the library does) those and,
/// in a mode that writes them, the trigger and multi_intensity; a blinking one every file the
/// library writes.
enum class LibraryWrites { kTurnOff, kSteady, kBlinking };

/// True when a call of kind `writes` may write file `name` in `mode`.
bool may_write(const LedMode& mode, LibraryWrites writes, std::string_view name);

/// True for an LED's max_brightness, the one file the library only reads.
bool is_max_brightness(std::string_view name);

/// True when a call of kind `writes` may read file `name` in `mode`: an LED's max_brightness,
/// where the library reads it, for any call that may light the LED.
bool may_read(const LedMode& mode, LibraryWrites writes, std::string_view name);

/// What the simulator puts in a new or repaired file `name`: "none" in a trigger, the LED's
/// maximum of `maxima` in its max_brightness ("255\n", as the kernel's attribute reads), "0"
/// elsewhere.
std::string initial_content(std::string_view name, const Maxima& maxima);

/// How the library reaches a file.
enum class Access { kWrite, kRead };

/// Why the library must not be called to reach `file` by `access` ("would wait for a reader"): a
/// write would wait for a fifo's reader, reach a device, change a file that has another name as
/// well, or follow a directory link; a read (which neither waits nor changes a file) would reach a
/// device. Empty for any other file, which is the simulator's own or just fails.
std::string_view library_hazard(const LedFile& file, Access access = Access::kWrite);

/// Every file of the tree as it stood when read, by name: a snapshot, not the tree itself.
struct LedTreeSnapshot {
  struct Entry {
    std::string name;  ///< "green/delay_on"
    LedFile file;
    bool operator==(const Entry& other) const { return name == other.name && file == other.file; }
  };
  std::vector<Entry> entries;

  /// The file `led`/`attribute`, or a missing one when the tree has no such file.
  const LedFile& file(std::string_view led, std::string_view attribute) const;
  bool operator==(const LedTreeSnapshot& other) const { return entries == other.entries; }
  bool operator!=(const LedTreeSnapshot& other) const { return !(*this == other); }
};

/// True when a foreign file stands at any LED path.
bool has_foreign(const LedTreeSnapshot& tree);

/// Creates what is missing: the tree's directories and files, each new file holding its
/// `initial_content` of `maxima`, but for the delay files where `kKernelTriggers`: a new LED's
/// trigger is "none", which has none. Nothing that exists is changed. False with `error` set when a
/// directory of the tree is something else (a link, which could lead the library's writes out of
/// the tree, or a file) or cannot be made.
bool create_tree(const Maxima& maxima, std::string& error);

struct LedTreeSnapshot;

/// Makes the simulator's own files what the kernel's LED class leaves where `kKernelTriggers`
/// (nothing elsewhere): an LED at brightness 0 has the trigger "none" (brightness 0 ends any
/// trigger), and an LED whose trigger is not "timer" has no delay files (they belong to the timer
/// trigger and go with it). With `before`, the tree before a library call: a trigger that the call
/// changed was selected after its last brightness write, and stays (the kernel keeps the timer
/// selected at brightness 0, blinking at the maximum). Foreign files, `break`'s links and the LEDs
/// whose trigger is not a readable file of the simulator's are left as they are. False with
/// `error` set when a change fails.
bool follow_kernel(std::string& error, const LedTreeSnapshot* before = nullptr);

/// Gives every LED's max_brightness file its maximum of `maxima`. False with `error` set, changing
/// nothing, when a foreign file stands at one.
bool write_maxima(const Maxima& maxima, std::string& error);

/// Each LED's maximum as its max_brightness file holds it, kDefaultMaximum where the file holds
/// none or there is no such file.
Maxima maxima_of_tree();

/// Gives every LED file its `initial_content` of `maxima`, making `break`'s links files again, as
/// in a new tree (see `create_tree`). False with `error` set, changing nothing, when a foreign
/// file stands at an LED path.
bool reset_tree(const Maxima& maxima, std::string& error);

/// Puts `break`'s link in place of file `name` (see `is_led_file`); its content is lost. False
/// with `error` set, changing nothing, when a foreign file stands there.
bool break_led_file(std::string_view name, std::string& error);

/// Makes every `break` link a regular file holding its `initial_content` of `maxima`; `repaired`
/// names them. Foreign files are left as they are.
bool repair_tree(const Maxima& maxima, std::vector<std::string>& repaired, std::string& error);

/// As a new tree: every file of the simulator's own (regular, broken or missing) gets its
/// `initial_content` of `maxima`, as `reset_tree` gives it; `foreign` names the files left as they
/// are because they are not the simulator's.
bool reset_own_files(const Maxima& maxima, std::vector<std::string>& foreign, std::string& error);

/// Reads the whole tree, in `led_files` order. Reads never fail: what cannot be read is foreign or
/// missing.
LedTreeSnapshot read_tree();

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_LED_TREE_H
