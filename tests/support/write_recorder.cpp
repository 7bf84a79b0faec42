// SPDX-License-Identifier: MIT
#include "support/write_recorder.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <system_error>

namespace qorlight::testing {

// IN_NONBLOCK lets take() end once the queue is empty instead of waiting for another event.
WriteRecorder::WriteRecorder() : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
  if (fd_ < 0) {
    throw std::system_error(errno, std::generic_category(), "inotify_init1");
  }
}

WriteRecorder::WriteRecorder(const LedTree& tree) : WriteRecorder() {
  for (const std::string& device : tree.leds()) {
    watch((tree.root() / LedTree::path_of(device)).string(), device);
  }
}

WriteRecorder::WriteRecorder(const std::filesystem::path& class_dir) : WriteRecorder() {
  for (const std::filesystem::directory_entry& device :
       std::filesystem::directory_iterator(class_dir)) {
    if (!watch(device.path().string(), device.path().filename().string())) {
      // Copied first, as close() may overwrite errno.
      const int error = errno;
      close(fd_);
      throw std::system_error(error, std::generic_category(), "inotify_add_watch");
    }
  }
}

bool WriteRecorder::watch(const std::string& directory, const std::string& device) {
  // The event comes when a file opened for writing is closed, so several writes through one
  // opening count once.
  const int watch = inotify_add_watch(fd_, directory.c_str(), IN_CLOSE_WRITE);
  if (watch < 0) {
    return false;
  }
  watches_.emplace_back(watch, device);
  return true;
}

WriteRecorder::~WriteRecorder() { close(fd_); }

std::vector<std::string> WriteRecorder::take() {
  std::vector<std::string> written;
  // Aligned because the events are read in place through an inotify_event pointer.
  alignas(inotify_event) std::array<char, 4096> buffer{};
  for (;;) {
    const ssize_t length = read(fd_, buffer.data(), buffer.size());
    if (length <= 0) {
      break;
    }
    for (ssize_t offset = 0; offset < length;) {
      const auto* event = reinterpret_cast<const inotify_event*>(buffer.data() + offset);
      for (const auto& [watch, device] : watches_) {
        // Events carry the watch descriptor, not the path, so the device name is looked up; an
        // event without a file name (len 0) is passed over.
        if (watch == event->wd && event->len > 0) {
          written.push_back(device + "/" + event->name);
        }
      }
      // Events differ in size: len counts the name with its padding, and the next event starts
      // right behind it.
      offset += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
    }
  }
  return written;
}

}  // namespace qorlight::testing
