// SPDX-License-Identifier: MIT
// The LED class tree under sys/class/leds, relative to the working directory: the simulator's
// example board, with the files of the LED mode the library is built for
// (led_tree/configured_led_mode.h), the kernel's trigger files included, and each LED's
// max_brightness where the library reads it; or, in the discover build, a board saved from a
// device (board.h). The simulator changes only its own files there: regular LED files with a
// single link and the links `break` makes, each reached without following a link
// (led_file_ops.h). Whatever else stands at an LED path, or in place of one of the tree's
// directories, was put there by someone else and is left in place.
#ifndef QORLIGHT_SIM_LED_TREE_H
#define QORLIGHT_SIM_LED_TREE_H

#include <cstddef>
#include <functional>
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

/// The LED directories of a tree and their files, in the order they are read, checked and shown.
struct LedLayout {
  std::vector<std::string> leds;   ///< "red", "rgb:status", each once
  std::vector<std::string> files;  ///< "red/brightness", "rgb:status/multi_intensity", by LED
  /// The file that messages give as an example ("green/delay_on"), and whether a file's LED is
  /// one channel of three separate LEDs, as messages call it.
  std::string example_file;
  bool by_channel = true;

  /// True for one of `files`.
  bool contains(std::string_view name) const;
  /// True for a file that `break` takes: any of `files` but a multi_index, which discovery reads
  /// before anything can break it.
  bool breakable(std::string_view name) const;
  /// How a request names one of `files`: "CHANNEL/NAME such as green/delay_on".
  std::string file_form() const;
};

/// The files that the library writes and reads on the LEDs of `mode`, as `LedLayout` lists them:
/// in channel order, each LED's files in the order of `led_mode_files`, then, where flash mode 2
/// breathes, the pattern trigger's pattern (which the library writes) and repeat (which the
/// kernel makes with it), then its max_brightness where the library reads it.
LedLayout layout_of(const LedMode& mode);

/// The simulator's example board: `layout_of` the configured mode, the tree it makes in a new
/// root.
const LedLayout& example_layout();

/// A file of the tree that `break` can take as an example: the green LED's delay_on.
std::string example_led_file(const LedMode& mode);

/// True when the library of `mode` writes file `name`: brightness, delay_on, delay_off,
/// multi_intensity, unless the mode leaves it alone the trigger, and where flash mode 2 breathes
/// the pattern; never a file it only reads (max_brightness, multi_index) nor repeat.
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
/// maximum of `maxima` in its max_brightness ("255\n", as the kernel's attribute reads), what the
/// pattern trigger makes in its pattern (nothing) and repeat ("-1\n"), "0" elsewhere.
std::string initial_content(std::string_view name, const Maxima& maxima);

/// How the library reaches a file.
enum class Access { kWrite, kRead };

/// Why the library must not be called to reach `file` by `access` ("would wait for a reader"): a
/// write would wait for a fifo's reader, reach a device, change a file that has another name as
/// well, or follow a directory link; a read (which neither waits nor changes a file) would reach a
/// device. Empty for any other file, which is the simulator's own or just fails.
std::string_view library_hazard(const LedFile& file, Access access = Access::kWrite);

/// The trigger that the content of a trigger file selects: the one in brackets, as the kernel lists
/// every trigger it offers ("[none] timer pattern"), else the content without its line end, as
/// the library and the simulator write it ("timer").
std::string_view active_trigger(std::string_view content);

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

/// Creates what is missing of the example board (`example_layout`): the tree's directories and
/// files, each new file holding its `initial_content` of `maxima`, but for the files a trigger
/// makes (delay_on, delay_off, pattern, repeat) where `kKernelTriggers`: a new LED's trigger is
/// "none", which makes none. Nothing that exists is
/// changed. False with `error` set when a directory of the tree is something else (a link, which
/// could lead the library's writes out of the tree, or a file) or cannot be made.
bool create_tree(const Maxima& maxima, std::string& error);

/// Makes the simulator's own files of the LED directories `leds` what the kernel's LED class
/// leaves where `kKernelTriggers` (nothing elsewhere): an LED at brightness 0 has the trigger
/// "none" (brightness 0 ends any trigger); an LED whose trigger is not "timer" has no delay files
/// and one whose trigger is not "pattern" no pattern or repeat (each trigger's files go with it);
/// an LED under "pattern" has both, as the kernel makes them. With `before`, the tree before a
/// library call: a trigger that the call changed, or whose pattern it wrote, was selected after
/// its last brightness write, and stays (the kernel keeps the timer selected at brightness 0,
/// blinking at the maximum); a pattern trigger selected so gets repeat -1, its pattern as the
/// kernel shows it ("0 950 255 1000\n") and the pattern's peak as its brightness, the level the
/// LED rises to (the kernel's file reads the level of the moment; a write of 0 then ends the
/// trigger, as on the kernel's). A trigger file that holds the kernel's list of triggers, or
/// held it before the call, shows it with the active trigger in brackets ("none [timer]\n"), as
/// the kernel's does. Foreign files, `break`'s links and the LEDs whose trigger is not a readable
/// file of the simulator's are left as they are. False with `error` set when a change fails.
bool follow_kernel(const std::vector<std::string>& leds, std::string& error,
                   const LedTreeSnapshot* before = nullptr);

/// Gives every max_brightness file of the example board its maximum of `maxima`. False with
/// `error` set, changing nothing, when a foreign file stands at one.
bool write_maxima(const Maxima& maxima, std::string& error);

/// Each example LED's maximum as its max_brightness file holds it, kDefaultMaximum where the file
/// holds none or there is no such file.
Maxima maxima_of_tree();

/// Gives every file of the example board its `initial_content` of `maxima`, making `break`'s links
/// files again, as in a new tree (see `create_tree`). False with `error` set, changing nothing,
/// when a foreign file stands at an LED path.
bool reset_tree(const Maxima& maxima, std::string& error);

/// Puts `break`'s link in place of file `name`; its content is lost. False with `error` set,
/// changing nothing, when a foreign file stands there.
bool break_led_file(std::string_view name, std::string& error);

/// What a file of a layout holds when whole, by name: for `repair_tree`.
using OriginalContent = std::function<std::string(const std::string& name)>;

/// Makes every `break` link among the files of `layout` a regular file holding its `original`
/// content; `repaired` names them. Foreign files are left as they are.
bool repair_tree(const LedLayout& layout, const OriginalContent& original,
                 std::vector<std::string>& repaired, std::string& error);

/// As a new example board: every file of the simulator's own (regular, broken or missing) gets
/// its `initial_content` of `maxima`, as `reset_tree` gives it; `foreign` names the files left as
/// they are because they are not the simulator's.
bool reset_own_files(const Maxima& maxima, std::vector<std::string>& foreign, std::string& error);

/// Puts every file of `found` back as it stood there: a regular file with its content, `break`'s
/// link, or nothing. A file that is foreign now, or was then, is left as it is and named in
/// `left`. False with `error` set when a change fails.
bool restore_tree(const LedTreeSnapshot& found, std::vector<std::string>& left, std::string& error);

/// The most of a file that is read: more than any LED class file holds (a trigger file lists every
/// trigger of the system).
inline constexpr std::size_t kFileLimit = std::size_t{1} << 20;

/// Reads every file of `layout`, in its order, each up to kFileLimit. Reads never fail: what
/// cannot be read is foreign or missing.
LedTreeSnapshot read_tree(const LedLayout& layout);

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_LED_TREE_H
