// SPDX-License-Identifier: MIT
// A simulated LED class tree for one test or benchmark process: sys/class/leds with the files of
// one LED mode (by default red, green and blue with their brightness, delay_on and delay_off
// files), in a fresh directory that becomes the working directory for the tree's lifetime.
// Beside them stand the files the library only reads, as the kernel shows them: each LED's
// max_brightness and a multicolor LED's multi_index; and the LEDs that a mode's trees hold beside
// its own (`led_mode_others`), which the library leaves alone.
#ifndef QORLIGHT_DEVTOOLS_LED_TREE_LED_TREE_H
#define QORLIGHT_DEVTOOLS_LED_TREE_LED_TREE_H

#include <array>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "led_tree/file_fault.h"

namespace qorlight::testing {

struct LedMode;

/// /dev/shm where the system has it, else the temporary directory: a tree there costs no disk.
std::filesystem::path tmpfs_directory();

class LedTree {
 public:
  /// The default tree's nine files as "red/brightness", ..., "blue/delay_off", in channel then
  /// write order.
  static const std::array<std::string, 9>& file_names();

  /// Makes the tree of the default files in a new directory under `parent` and enters it; the
  /// destructor goes back and removes it. Throws std::runtime_error or
  /// std::filesystem::filesystem_error on failure.
  explicit LedTree(const std::filesystem::path& parent = std::filesystem::temp_directory_path());

  /// As above, with the files of `mode` (`led_mode_files`) instead of the default files, a
  /// multicolor LED's multi_index (`led_mode_multi_index`), and each of the mode's other LEDs
  /// with its brightness ("0"), trigger (`kIdleTriggerList`) and max_brightness. A single-color
  /// LED's trigger holds `kIdleTriggerList` too, as discovery takes only an LED that no trigger
  /// holds.
  explicit LedTree(const LedMode& mode,
                   const std::filesystem::path& parent = std::filesystem::temp_directory_path());
  ~LedTree();
  LedTree(const LedTree&) = delete;
  LedTree& operator=(const LedTree&) = delete;

  /// Gives every file the content `content` again, but a single-color LED's trigger, which gets
  /// `kIdleTriggerList`, and undoes every fault; the files the library only reads, and the other
  /// LEDs', get theirs again (every LED directory's max_brightness its maximum).
  void reset(const std::string& content = kUntouched);

  /// Gives the LED directory `led` ("red", "rgb:status") the max_brightness file content
  /// `content` ("511\n"), now and at every reset. Each LED directory of the tree has one, "255\n"
  /// unless set; it is not among `files()`.
  void set_max_brightness(const std::string& led, const std::string& content);

  /// Breaks `name` ("green/delay_on") the way `fault` says. Throws std::invalid_argument for
  /// `kDevFullNode`, which this tree does not make.
  void break_file(const std::string& name, FileFault fault);

  /// The content of `name`, or "<missing>" when it cannot be read as a file.
  std::string read(const std::string& name) const;

  /// Every file's content by name.
  std::map<std::string, std::string> contents() const;

  /// The tree's files, as the constructor was given them: none that the library only reads, nor
  /// the other LEDs'.
  const std::vector<std::string>& files() const { return files_; }

  /// Every LED directory of the tree ("red", "white:flash"), the other LEDs' included, each once.
  std::vector<std::string> leds() const;

  /// Every default file name mapped to `content`, to compare with `contents()`.
  static std::map<std::string, std::string> uniform_contents(const std::string& content);

  /// The relative path the library writes for `name`.
  static std::string path_of(const std::string& name);

  const std::filesystem::path& root() const { return root_; }

 private:
  /// The tree of `files`, and of `read_only` (contents by name) beside them; `idle_trigger` is a
  /// single-color LED's trigger file among `files`, or empty.
  LedTree(std::vector<std::string> files, std::map<std::string, std::string> read_only,
          std::string idle_trigger, const std::filesystem::path& parent);

  /// Makes the file `name` of `read_only_` anew with its content.
  void restore_read_only(const std::string& name);

  std::vector<std::string> files_;
  // The files the library only reads, and the other LEDs', by name ("red/max_brightness"): out of
  // files(), restored at every reset.
  std::map<std::string, std::string> read_only_;
  std::string idle_trigger_;
  std::filesystem::path previous_directory_;
  std::filesystem::path root_;
};

}  // namespace qorlight::testing

#endif  // QORLIGHT_DEVTOOLS_LED_TREE_LED_TREE_H
