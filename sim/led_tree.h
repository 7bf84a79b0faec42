// The simulated LED class tree under sys/class/leds, relative to the working directory: the files
// of the LED mode the library is built for (led_tree/configured_led_mode.h), the kernel's trigger
// files included. The simulator changes only its own files there: regular LED files with a single
// link and the links `break` makes, each reached without following a link (led_file_ops.h).
// Whatever else stands at an LED path, or in place of one of the tree's directories, was put there
// by someone else and is left in place.
#ifndef QORLIGHT_SIM_LED_TREE_H
#define QORLIGHT_SIM_LED_TREE_H

#include <string>
#include <string_view>
#include <vector>

#include "led_tree/configured_led_mode.h"
#include "led_tree/led_file_ops.h"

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

/// The tree's files as "LED/ATTRIBUTE" ("green/delay_on", "rgb:status/multi_intensity"), in
/// the order of `led_mode_files`.
const std::vector<std::string>& led_files();

/// True for the name of one of the tree's files (see `led_files`).
bool is_led_file(std::string_view name);

/// A file of the tree that `break` can take as an example: the green LED's delay_on.
std::string example_led_file(const LedMode& mode);

/// True when the library of `mode` writes file `name`: every file but the trigger of a mode that
/// leaves the trigger alone.
bool written_by_library(const LedMode& mode, std::string_view name);

/// What a library call may write. A turn-off writes only the brightness files; a steady color
/// (flash mode 0, or a color list) those and, in a mode that writes them, the trigger and
/// multi_intensity; any other flash mode every file the library writes.
enum class LibraryWrites { kTurnOff, kSteady, kBlinking };

/// True when a call of kind `writes` may write file `name` in `mode`.
bool may_write(const LedMode& mode, LibraryWrites writes, std::string_view name);

/// What the simulator puts in a new or repaired file `name`: "none" in a trigger, "0" elsewhere.
std::string_view initial_content(std::string_view name);

/// Why the library must not be called to write `file` ("would wait for a reader"): its write
/// would wait for a fifo's reader, reach a device, change a file that has another name as well,
/// or follow a directory link. Empty for any other file, whose write is the simulator's own or
/// just fails.
std::string_view library_hazard(const LedFile& file);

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
/// `initial_content`. Nothing that exists is changed. False with `error` set when a directory of
/// the tree is something else (a link, which could lead the library's writes out of the tree, or
/// a file) or cannot be made.
bool create_tree(std::string& error);

/// Gives every LED file its `initial_content`, making `break`'s links files again. False with
/// `error` set, changing nothing, when a foreign file stands at an LED path.
bool reset_tree(std::string& error);

/// Puts `break`'s link in place of file `name` (see `is_led_file`); its content is lost. False
/// with `error` set, changing nothing, when a foreign file stands there.
bool break_led_file(std::string_view name, std::string& error);

/// Makes every `break` link a regular file holding its `initial_content`; `repaired` names them.
/// Foreign files are left as they are.
bool repair_tree(std::vector<std::string>& repaired, std::string& error);

/// Reads the whole tree, in `led_files` order. Reads never fail: what cannot be read is foreign or
/// missing.
LedTreeSnapshot read_tree();

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_LED_TREE_H
