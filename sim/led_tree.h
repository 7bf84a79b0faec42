// The simulated LED class tree, sys/class/leds/{red,green,blue}/{brightness,delay_on,delay_off},
// relative to the working directory: the tree the sim variant of the library writes.
#ifndef QORLIGHT_SIM_LED_TREE_H
#define QORLIGHT_SIM_LED_TREE_H

#include <array>
#include <string>
#include <string_view>
#include <system_error>

namespace qorlight::sim {

inline constexpr std::array<std::string_view, 3> kLedChannels = {"red", "green", "blue"};
inline constexpr std::array<std::string_view, 3> kLedAttributes = {"brightness", "delay_on",
                                                                   "delay_off"};

/// The LED class directory, relative to the working directory.
inline constexpr std::string_view kLedDirectory = "sys/class/leds";

/// True for the name of one of the tree's nine files, CHANNEL/ATTRIBUTE ("green/delay_on").
bool is_led_file(std::string_view name);

/// One LED file as it stands.
struct LedFile {
  enum class State {
    kOrdinary,  ///< a regular file; `content` holds (the start of) what it holds
    kBroken,    ///< something else stands there, so every write fails
    kMissing,
  };
  State state = State::kMissing;
  std::string content;
};

/// The three files of one LED, by attribute.
struct LedChannel {
  std::string_view name;
  LedFile brightness;
  LedFile delay_on;
  LedFile delay_off;
};

/// Creates the directories and the files that are missing, each new file holding "0"; files that
/// exist, broken ones included, stay as they are. False with `error` set when that fails.
bool create_tree(std::error_code& error);

/// Makes every file a regular file holding "0", repairing broken ones.
bool reset_tree(std::error_code& error);

/// Puts a link to /dev/full in place of file `name` (see `is_led_file`): it opens, but every
/// write fails, for root as well. Its content is lost.
bool break_led_file(std::string_view name, std::error_code& error);

/// Makes every broken file a regular file holding "0"; `repaired` counts them.
bool repair_tree(int& repaired, std::error_code& error);

/// Reads the whole tree, red to blue. Reads never fail: what cannot be read is broken or missing.
std::array<LedChannel, 3> read_tree();

}  // namespace qorlight::sim

#endif  // QORLIGHT_SIM_LED_TREE_H
