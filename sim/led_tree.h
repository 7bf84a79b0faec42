// The simulated LED class tree, sys/class/leds/{red,green,blue}/{brightness,delay_on,delay_off},
// relative to the working directory: the tree the sim variant of the library writes. The
// simulator changes only its own files there: regular LED files and the links `break` makes.
// Whatever else stands at an LED path was put there by someone else and is left in place.
#ifndef QORLIGHT_SIM_LED_TREE_H
#define QORLIGHT_SIM_LED_TREE_H

#include <array>
#include <string>
#include <string_view>

namespace qorlight::sim {

/// The tree's one file list: every LED file is CHANNEL/ATTRIBUTE of these two.
inline constexpr std::array<std::string_view, 3> kLedChannels = {"red", "green", "blue"};
inline constexpr std::array<std::string_view, 3> kLedAttributes = {"brightness", "delay_on",
                                                                   "delay_off"};

/// The LED class directory, relative to the working directory.
inline constexpr std::string_view kLedDirectory = "sys/class/leds";

/// What `break` links an LED file to. The library refuses to write through any link, so such a
/// link makes every write fail; a link to exactly this target counts as `break`'s own.
inline constexpr std::string_view kBreakTarget = "/dev/full";

/// True for the name of one of the tree's files, CHANNEL/ATTRIBUTE ("green/delay_on").
bool is_led_file(std::string_view name);

/// One LED file as it stands.
struct LedFile {
  enum class State {
    kOrdinary,  ///< a regular file; `content` holds (the start of) what it holds
    kBroken,    ///< `break`'s link, so every write fails
    kForeign,   ///< something the simulator did not make; `foreign` says what
    kMissing,
  };
  enum class Foreign { kDirectory, kLink, kFifo, kSocket, kDevice, kUnreadable };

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

/// True when the library must not be called while `file` stands: its write would wait for a
/// fifo's reader, or reach a device. Any other foreign file just makes the write fail.
bool blocks_library(const LedFile& file);

/// The files of one LED, in kLedAttributes order.
struct LedChannel {
  std::string_view name;
  std::array<LedFile, kLedAttributes.size()> files;

  const LedFile& brightness() const { return files[0]; }
  const LedFile& delay_on() const { return files[1]; }
  const LedFile& delay_off() const { return files[2]; }
  bool operator==(const LedChannel& other) const { return files == other.files; }
};

using LedTree = std::array<LedChannel, kLedChannels.size()>;

/// True when a foreign file stands at any LED path.
bool has_foreign(const LedTree& tree);

/// Creates what is missing: the tree's directories and files, each new file holding "0". Nothing
/// that exists is changed. False with `error` set when a directory of the tree is something else
/// (a link, which could lead the library's writes out of the tree, or a file) or cannot be made.
bool create_tree(std::string& error);

/// Gives every LED file "0", making `break`'s links files again. False with `error` set, changing
/// nothing, when a foreign file stands at an LED path.
bool reset_tree(std::string& error);

/// Puts `break`'s link in place of file `name` (see `is_led_file`); its content is lost. False
/// with `error` set, changing nothing, when a foreign file stands there.
bool break_led_file(std::string_view name, std::string& error);

/// Makes every `break` link a regular file holding "0"; `repaired` counts them. Foreign files are
/// left as they are.
bool repair_tree(int& repaired, std::string& error);

/// Reads the whole tree, red to blue. Reads never fail: what cannot be read is foreign or missing.
LedTree read_tree();

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_LED_TREE_H
