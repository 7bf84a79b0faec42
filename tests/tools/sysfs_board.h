// SPDX-License-Identifier: MIT
// A simulated LED class directory of one board for the discovery, qorlight-check and library
// tests: each LED class device with the files a stock kernel shows (brightness, max_brightness,
// trigger; a multicolor one's multi_index and multi_intensity; no delay files, as without the
// timer trigger), at sys/class/leds of a fresh directory under /dev/shm that is removed again with
// the object, where a library build for tests looks from that directory.
#ifndef QORLIGHT_TESTS_TOOLS_SYSFS_BOARD_H
#define QORLIGHT_TESTS_TOOLS_SYSFS_BOARD_H

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace qorlight::testing {

/// One LED class device of a board.
struct BoardLed {
  std::string name;
  std::string max_brightness = "255\n";
  std::optional<std::string> multi_index;  ///< a multicolor device's, as sysfs shows it
  /// None for a kernel built without LED triggers, which has no trigger file.
  std::optional<std::string> trigger = "[none] timer pattern\n";
  /// delay_on and delay_off, as the kernel makes them while the timer trigger is active.
  bool delay_files = false;
  /// pattern and repeat, as the kernel makes them while the pattern trigger is active.
  bool pattern_files = false;
};

class SysfsBoard {
 public:
  /// Makes `leds` under sys/class/leds; with `as_links`, as sysfs has them: each entry a link to
  /// the device's directory elsewhere (sys/devices/platform/<name>). Throws on failure.
  SysfsBoard(const std::vector<BoardLed>& leds, bool as_links);
  ~SysfsBoard();
  SysfsBoard(const SysfsBoard&) = delete;
  SysfsBoard& operator=(const SysfsBoard&) = delete;

  /// The LED class directory, as given to --sysfs.
  std::string class_dir() const { return (root_ / "sys/class/leds").string(); }

  /// Adds `led` as the constructor made the others, as when its driver loads later. Throws on
  /// failure.
  void add(const BoardLed& led) const;

  /// Gives file `file` ("red:status/brightness") of the class directory the mode `mode`.
  void set_mode(const std::string& file, mode_t mode) const;

  /// Puts a FIFO in the place of file `file` ("red:status/brightness"). Throws on failure.
  void make_fifo(const std::string& file) const;

  const std::filesystem::path& root() const { return root_; }

 private:
  std::filesystem::path root_;
  bool as_links_;
};

}  // namespace qorlight::testing

#endif  // QORLIGHT_TESTS_TOOLS_SYSFS_BOARD_H
