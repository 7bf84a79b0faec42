// What the fuzzer expects the nine simulated LED files to hold, and which of them a write can
// reach, as files break and heal between calls.
#ifndef QORLIGHT_FUZZ_MODEL_LED_FILES_H
#define QORLIGHT_FUZZ_MODEL_LED_FILES_H

#include <array>
#include <cstddef>
#include <string>

#include "support/led_tree.h"

namespace qorlight::fuzz {

/// Index of a file in `testing::LedTree::file_names()`: 3 × channel (red 0, green 1, blue 2)
/// plus 0 for brightness, 1 for delay_on, 2 for delay_off.
using FileIndex = std::size_t;
inline constexpr std::size_t kFileCount = 9;

class ModelLedFiles {
 public:
  /// `root` says whether the process writes as root, which ignores a file's mode.
  explicit ModelLedFiles(bool root) : root_(root) { reset(); }

  /// Every file regular and holding `testing::kUntouched`, as `LedTree::reset` leaves them.
  void reset();

  /// Whether opening `file` for writing with create and truncate, and writing to it, succeeds.
  bool writable(FileIndex file) const;

  /// Records a successful write of `text`; ignored for a file that is not writable.
  void write(FileIndex file, const std::string& text);

  /// What `LedTree::read` gives for `file`.
  std::string read(FileIndex file) const;

  /// The file is a regular file again holding `kHealed`, its device directory present.
  void heal(FileIndex file);

  /// `heal`, then the fault as `LedTree::break_file` makes it.
  void break_file(FileIndex file, testing::FileFault fault);

  static constexpr const char* kHealed = "healed";

 private:
  enum class Kind { kAbsent, kRegular, kDirectory, kFullDevice };
  struct File {
    Kind kind = Kind::kRegular;
    bool read_only = false;
    std::string content;
  };

  bool root_;
  std::array<bool, 3> device_present_{};
  std::array<File, kFileCount> files_{};
};

}  // namespace qorlight::fuzz

#endif  // QORLIGHT_FUZZ_MODEL_LED_FILES_H
