// SPDX-License-Identifier: MIT
// Records, through inotify, which LED files were written and closed, in the order it happened.
#ifndef QORLIGHT_TESTS_SUPPORT_WRITE_RECORDER_H
#define QORLIGHT_TESTS_SUPPORT_WRITE_RECORDER_H

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "led_tree/led_tree.h"

namespace qorlight::testing {

class WriteRecorder {
 public:
  /// Watches every LED directory of `tree` (`LedTree::leds`) as it is now.
  explicit WriteRecorder(const LedTree& tree);
  /// Watches every LED class device directory in `class_dir` as it is now; throws
  /// std::system_error when one cannot be watched.
  explicit WriteRecorder(const std::filesystem::path& class_dir);
  ~WriteRecorder();
  WriteRecorder(const WriteRecorder&) = delete;
  WriteRecorder& operator=(const WriteRecorder&) = delete;

  /// The files ("red/brightness", ...) closed after writing since the last call, in order.
  std::vector<std::string> take();

 private:
  WriteRecorder();
  /// Watches `directory`, the LED class device `device`; false when it cannot be watched.
  bool watch(const std::string& directory, const std::string& device);

  int fd_;
  std::vector<std::pair<int, std::string>> watches_;
};

}  // namespace qorlight::testing

#endif  // QORLIGHT_TESTS_SUPPORT_WRITE_RECORDER_H
