// SPDX-License-Identifier: MIT
// Records, through inotify, which LED files were written and closed, in the order it happened.
#ifndef QORLIGHT_TESTS_SUPPORT_WRITE_RECORDER_H
#define QORLIGHT_TESTS_SUPPORT_WRITE_RECORDER_H

#include <string>
#include <vector>

#include "led_tree/led_tree.h"

namespace qorlight::testing {

class WriteRecorder {
 public:
  /// Watches the device directories of `tree`'s files as they are now.
  explicit WriteRecorder(const LedTree& tree);
  ~WriteRecorder();
  WriteRecorder(const WriteRecorder&) = delete;
  WriteRecorder& operator=(const WriteRecorder&) = delete;

  /// The files ("red/brightness", ...) closed after writing since the last call, in order.
  std::vector<std::string> take();

 private:
  int fd_;
  std::vector<std::pair<int, std::string>> watches_;
};

}  // namespace qorlight::testing

#endif  // QORLIGHT_TESTS_SUPPORT_WRITE_RECORDER_H
