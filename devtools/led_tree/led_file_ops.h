// SPDX-License-Identifier: MIT
// The operations on one file of a simulated LED tree that the simulator and the tests share. A
// path is relative to the working directory and resolved beneath it one directory at a time,
// following no link (a read may pass directory links, see `DirectoryLinks`). None follows a link
// at the file's own place, waits for a fifo or takes a terminal over, and none changes what it did
// not make: a file that is not a regular one with a single link (or the break link) is reported,
// not removed or written. Each acts in the directory it opened, so a link swapped in for a
// directory while it works leads it nowhere.
#ifndef QORLIGHT_DEVTOOLS_LED_TREE_LED_FILE_OPS_H
#define QORLIGHT_DEVTOOLS_LED_TREE_LED_FILE_OPS_H

#include <cstddef>
#include <string>
#include <string_view>

namespace qorlight::testing {

/// The LED class directory the sim variant of the library writes, relative to the working
/// directory.
inline constexpr std::string_view kLedDirectory = "sys/class/leds";

/// What a broken LED file links to. The library refuses to write through any link, so such a
/// link makes every write fail; a link to exactly this target counts as a break, not as foreign.
inline constexpr std::string_view kBreakTarget = "/dev/full";

/// The path of LED file `name` ("green/delay_on") relative to the working directory.
std::string led_path(std::string_view name);

/// One LED file as it stands.
struct LedFile {
  enum class State {
    kOrdinary,  ///< a regular file; `content` holds (the start of) what it holds
    kBroken,    ///< the link to kBreakTarget, so every write fails
    kForeign,   ///< anything else; `foreign` says what
    kMissing,   ///< nothing there, or a directory of its path is missing or not a directory
  };
  enum class Foreign {
    kDirectory,
    kLink,
    kHardLinked,   ///< a regular file with more than one link: writing it changes another name
    kThroughLink,  ///< a directory of its path is a symbolic link
    kFifo,
    kSocket,
    kDevice,
    kUnreadable,
  };

  State state = State::kMissing;
  std::string content;
  bool cut = false;  ///< the file holds more than `content`
  Foreign foreign = Foreign::kUnreadable;

  bool operator==(const LedFile& other) const {
    return state == other.state && content == other.content && cut == other.cut &&
           foreign == other.foreign;
  }
};

/// How a foreign file is named in a sentence ("a directory") and in a column of values ("dir").
struct ForeignName {
  std::string_view sentence;
  std::string_view column;
};
ForeignName foreign_name(LedFile::Foreign foreign);

/// What stands at `path`, without its content.
LedFile survey_led_file(const std::string& path);

/// Whether the directories of a path may be links. In the simulator's tree any link is someone
/// else's; a test's tree may link an LED directory to its device's directory, as sysfs does.
enum class DirectoryLinks { kRefused, kFollowed };

/// What stands at `path` with, for a regular file, at most `limit` bytes of its content; its
/// directories reached as `directories` says. Never fails: what cannot be read is foreign or
/// missing.
LedFile read_led_file(const std::string& path, std::size_t limit, DirectoryLinks directories);

/// A new regular file at `path` holding `content`; fails rather than replace anything there.
/// False with `error` set on failure.
bool create_led_file(const std::string& path, std::string_view content, std::string& error);

/// The regular file at `path` holding `content` instead of what it held. False with `error` set,
/// changing nothing, when it is not a regular file with a single link, or when it cannot be
/// written.
bool rewrite_led_file(const std::string& path, std::string_view content, std::string& error);

/// The link to kBreakTarget in place of the regular file at `path` (or where nothing stands);
/// nothing when the link is there already. False with `error` set, changing nothing, when
/// something else stands there.
bool break_led_file_at(const std::string& path, std::string& error);

/// The link to kBreakTarget at `path` a regular file holding `content` again. False with `error`
/// set when something else stands there (left in place) or the file cannot be made.
bool mend_led_file(const std::string& path, std::string_view content, std::string& error);

/// The regular file with a single link at `path` removed; nothing when nothing stands there.
/// False with `error` set, removing nothing, when something else stands there (left in place) or
/// the file cannot be removed.
bool remove_led_file(const std::string& path, std::string& error);

/// Each directory of `directory`, made where missing. False with `error` set when one is
/// something else (a link could lead writes out of the tree) or cannot be made.
bool make_led_directories(const std::string& directory, std::string& error);

}  // namespace qorlight::testing

#endif  // QORLIGHT_DEVTOOLS_LED_TREE_LED_FILE_OPS_H
