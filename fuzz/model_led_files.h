// SPDX-License-Identifier: MIT
// What the fuzzer expects the LED files of one build mode to hold, and which of them a write can
// reach, as files break and are restored between calls.
#ifndef QORLIGHT_FUZZ_MODEL_LED_FILES_H
#define QORLIGHT_FUZZ_MODEL_LED_FILES_H

#include <array>
#include <string>
#include <string_view>

#include "led_layout.h"
#include "reused_led_tree.h"

namespace qorlight::fuzz {

class ModelLedFiles {
 public:
  /// `root` says whether the process writes as root, which ignores a file's mode.
  ModelLedFiles(const LedLayout& layout, bool root);

  /// Whether `file` is as in a fresh tree: a regular, writable file holding
  /// `LedLayout::fresh_content`.
  bool fresh(FileIndex file) const;
  /// Makes `file` fresh, as `ReusedLedTree::restore(file, layout.fresh_content(file))` does.
  void renew(FileIndex file) { restore(file, layout_.fresh_content(file)); }

  /// Whether the directory of `device` is there.
  bool has_device(std::size_t device) const { return device_present_[device]; }

  /// Whether anything stands at `file`, as a check of its existence that follows a link sees it.
  bool exists(FileIndex file) const;

  /// Whether opening `file` for writing with create and truncate, and writing to it, succeeds.
  bool writable(FileIndex file) const;

  /// Records a successful write of `text`; ignored for a file that is not writable.
  void write(FileIndex file, std::string_view text);

  /// The content of `file`, or nullptr when `ReusedLedTree::read` cannot read it. Where this is
  /// nullptr, the library's read of a max_brightness gets no maximum either: a FIFO gives it no
  /// bytes, a device node more than a maximum has.
  const std::string* read(FileIndex file) const;

  /// As `ReusedLedTree::restore`.
  void restore(FileIndex file, std::string_view content);

  /// As `ReusedLedTree::break_file`.
  void break_file(FileIndex file, FileFault fault);

  /// As `ReusedLedTree::remove_file`.
  void remove_file(FileIndex file) { files_[file] = File{}; }

  /// As `ReusedLedTree::make_fifo`.
  void make_fifo(FileIndex file) { files_[file].kind = Kind::kOther; }

 private:
  /// kOther: a directory, a link, a device node or a FIFO, which no write reaches and which
  /// reads as missing.
  enum class Kind { kAbsent, kRegular, kOther };
  struct File {
    Kind kind = Kind::kAbsent;
    bool read_only = false;
    std::string content;
  };

  bool device_present(FileIndex file) const { return has_device(layout_.files[file].device); }

  const LedLayout& layout_;
  bool root_;
  std::array<bool, kMaxDevices> device_present_{};
  std::array<File, kMaxFiles> files_{};
};

}  // namespace qorlight::fuzz

#endif  // QORLIGHT_FUZZ_MODEL_LED_FILES_H
