// SPDX-License-Identifier: MIT
// The fuzzer's LED tree: one real sys/class/leds tree of a build mode, made once per process and
// kept for every input. Only what a step changed is put back, with plain system calls relative
// to directory handles. The content of each file is kept as last read; the kernel's inotify
// reports which files changed since, and only those are read again.
#ifndef QORLIGHT_FUZZ_REUSED_LED_TREE_H
#define QORLIGHT_FUZZ_REUSED_LED_TREE_H

#include <sys/inotify.h>
#include <sys/types.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "led_layout.h"
#include "led_tree/file_fault.h"

namespace qorlight::fuzz {

// The tests' vocabulary of file faults, of which the fuzzer makes every kind, and besides them a
// missing file and a FIFO.
using testing::FileFault;

/// Longer than any value the library writes: a longer content is shown cut to this.
inline constexpr std::size_t kReadLimit = 64;

class ReusedLedTree {
 public:
  /// Makes the tree of `layout`, every file holding its `LedLayout::fresh_content`, in a new
  /// directory under $TMPDIR, else /dev/shm, else /tmp, and makes that the working directory, as
  /// the library writes relative paths. Any failing system call of the tree ends the process with a
  /// message.
  explicit ReusedLedTree(const LedLayout& layout);
  /// Removes the tree.
  ~ReusedLedTree();
  ReusedLedTree(const ReusedLedTree&) = delete;
  ReusedLedTree& operator=(const ReusedLedTree&) = delete;

  /// A file's content as read: `length` bytes of `bytes`, or `length` -1 when the file cannot
  /// be read as a regular file (missing, a directory, a link, a device, a FIFO).
  struct Content {
    ssize_t length = -1;
    std::array<char, kReadLimit> bytes{};
    bool present() const { return length >= 0; }
    std::string_view text() const { return {bytes.data(), present() ? std::size_t(length) : 0}; }
  };

  /// Reads again every file the kernel reported changed since it was last read. Returns false,
  /// naming it in `stray`, when an entry that is not part of the tree was made or changed.
  bool refresh(std::string& stray);

  /// The content of `file` as of the last `refresh`.
  const Content& content(FileIndex file) const { return contents_[file]; }

  /// Whether every `content` is what the file holds now; else names the first that is not.
  /// Reads every file: meant for debug checks.
  bool contents_current(std::string& difference) const;

  /// Makes `file` a regular file of mode 0644 holding `content`, its device directory present
  /// again (its other files stay missing until they are restored).
  void restore(FileIndex file, std::string_view content);

  /// Breaks `file`, which must be restored first; for `kReadOnly`, a regular file will do.
  void break_file(FileIndex file, FileFault fault);

  /// Removes `file`, which must be restored first, and leaves its device directory.
  void remove_file(FileIndex file) { remove_entry(file); }

  /// Puts a FIFO in place of `file`, which must be restored first. No one holds it open, so an
  /// open for reading that does not wait reads nothing, and one for writing fails.
  void make_fifo(FileIndex file);

  /// Whether the tree holds exactly the directories and files of a fresh one, modes and contents
  /// included; else says the first difference. Walks the whole tree: meant for debug checks.
  bool fresh(std::string& difference) const;

  /// Removes the tree now, before the process is ended on a failure.
  void remove();

 private:
  enum class State : uint8_t { kRegular, kReadOnly, kDirectory, kLink, kDevice, kFifo, kAbsent };

  [[noreturn]] void fail(const char* call, std::string_view name);
  int open_device(std::size_t device);
  void remove_entry(FileIndex file);
  /// Whether opening the file to read it is of use and does not wait.
  bool opens_for_reading(FileIndex file) const;
  /// Opens, reads and closes the file.
  Content read(FileIndex file) const;
  /// As `read`, through a handle kept open on the regular file while its name stays bound to it.
  Content read_held(FileIndex file);
  void drop_held(FileIndex file);
  /// Marks the file an event names as changed; false for an entry not part of the tree.
  bool note(const inotify_event& event);

  const LedLayout& layout_;
  std::string root_;
  int leds_fd_ = -1;
  std::array<int, kMaxDevices> device_fds_{};  ///< -1 while the device directory is missing
  std::array<State, kMaxFiles> states_{};
  int notify_fd_ = -1;
  int leds_watch_ = -1;
  std::array<int, kMaxDevices> device_watches_{};
  std::array<bool, kMaxFiles> changed_{};
  std::array<Content, kMaxFiles> contents_{};
  std::array<int, kMaxFiles> held_fds_{};  ///< -1 when none
};

}  // namespace qorlight::fuzz

#endif  // QORLIGHT_FUZZ_REUSED_LED_TREE_H
