// SPDX-License-Identifier: MIT
#include "board_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>
#include <utility>

namespace qorlight::check {
namespace {

// The files that the library and qorlight-check read or write.
constexpr std::array<std::string_view, 9> kSavedFiles = {
    "brightness", "max_brightness", "trigger", "multi_index", "multi_intensity",
    "delay_on",   "delay_off",      "pattern", "repeat"};

// A sysfs attribute shows at most one page; the trigger list may be longer.
constexpr std::size_t kSavedFileLimit = 65536;

// The umask filters the mode that mkdirat and openat are given, so the code also sets both modes
// with fchmod once it holds a descriptor.
constexpr mode_t kDirectoryMode = 0755;
constexpr mode_t kFileMode = 0644;

// O_NOFOLLOW makes the open fail when the last part of the path is a link, and O_DIRECTORY when it
// is something other than a directory.
constexpr int kDirectoryFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// A descriptor that closes itself.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) {
      ::close(fd_);
    }
  }
  // The source is left at -1, so a descriptor has one owner and is closed once.
  Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  // The swap hands the old descriptor to `other`, whose destructor closes it. In save_board that
  // keeps the parent open until the child has been made and opened relative to it.
  Descriptor& operator=(Descriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  /// Closes it; false with errno when the close failed.
  bool close() { return ::close(std::exchange(fd_, -1)) == 0; }

 private:
  // -1 when nothing is held, which the destructor skips.
  int fd_;
};

// Takes the error number by value, so that calls made while the sentence is built cannot change
// it.
std::string failure(std::string_view what, const std::string& path, int error) {
  return std::string(what) + " " + path + ": " + led::error_text(error);
}

// Makes the directory `name` in `parent` and opens it, mode 0755 whatever the umask.
Descriptor make_directory(int parent, const std::string& name, const std::string& shown,
                          std::vector<std::string>& failures) {
  Descriptor directory;
  // mkdirat fails with EEXIST when the name is taken, so a directory that is already there is not
  // reused. The steps stop at the first failure, and errno is then that step's.
  if (::mkdirat(parent, name.c_str(), kDirectoryMode) != 0 ||
      !(directory = Descriptor(::openat(parent, name.c_str(), kDirectoryFlags))).valid() ||
      ::fchmod(directory.get(), kDirectoryMode) != 0) {
    failures.push_back(failure("cannot create", shown, errno));
    return Descriptor();
  }
  return directory;
}

// Whether `directory` holds nothing but "." and "..", read from the descriptor itself; false
// when it cannot be read.
bool is_empty(int directory) {
  // The kernel fills the buffer with dirent64 records, which are read in place and so need their
  // alignment.
  alignas(dirent64) std::array<char, 4096> entries{};
  for (;;) {
    // One call may return several records; 0 means the end was reached and a negative value an
    // error.
    const ssize_t length = ::getdents64(directory, entries.data(), entries.size());
    if (length <= 0) {
      return length == 0;
    }
    for (ssize_t at = 0; at < length;) {
      const auto* entry = reinterpret_cast<const dirent64*>(entries.data() + at);
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) {
        return false;
      }
      // Records differ in length, so each one gives the distance to the next.
      at += entry->d_reclen;
    }
  }
}

// `dir` opened, made first when missing; invalid after adding the failure.
Descriptor target_directory(const std::string& dir, std::vector<std::string>& failures) {
  struct stat status {};
  // Looked at before the open so that a link gets a message of its own. When lstat itself fails,
  // the open below meets the error and reports it.
  if (::lstat(dir.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
    failures.push_back("cannot save into " + dir +
                       ": it is a symbolic link, which is not followed");
    return Descriptor();
  }
  Descriptor directory(::open(dir.c_str(), kDirectoryFlags));
  // Only the last part of `dir` is made here; with a missing parent, mkdirat fails and that is
  // reported.
  if (!directory.valid() && errno == ENOENT) {
    return make_directory(AT_FDCWD, dir, dir, failures);
  }
  if (!directory.valid()) {
    failures.push_back(failure("cannot save into", dir, errno) +
                       " (it must be an empty directory or a new one)");
  } else if (!is_empty(directory.get())) {
    failures.push_back("cannot save into " + dir + ": it is not an empty directory");
    return Descriptor();
  }
  return directory;
}

// A write may take less than it was given: of 10 bytes with 4 written, the next round starts at
// the fifth. A call interrupted by a signal is repeated.
bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    const ssize_t written = ::write(fd, data.data(), data.size());
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      // A write of 0 bytes sets no errno, so EIO stands in to give the caller an error to report.
      errno = written == 0 ? EIO : errno;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// Copies the LED class file `source` into `directory` as `name`, when the device has it.
void save_file(const std::string& source, int directory, std::string_view name,
               const std::string& target, std::vector<std::string>& failures) {
  struct stat status {};
  if (::lstat(source.c_str(), &status) != 0) {
    // A missing file is no failure, since a device has only some of the files in kSavedFiles.
    if (errno != ENOENT) {
      failures.push_back(failure("cannot read", source, errno));
    }
    return;
  }
  if (!S_ISREG(status.st_mode)) {
    failures.push_back("cannot read " + source +
                       ": it is not a regular file, as every file of sysfs is");
    return;
  }
  std::string content;
  // The content is read in full before the target is created, so a source that cannot be read
  // leaves no empty file behind.
  if (const int error = led::read_led_file(source, kSavedFileLimit, content); error != 0) {
    failures.push_back(failure("cannot read", source, error));
    return;
  }
  Descriptor file(::openat(directory, std::string(name).c_str(),
                           O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kFileMode));
  // The close comes last and is checked, because some file systems report a failed write only
  // then.
  if (!file.valid() || ::fchmod(file.get(), kFileMode) != 0 || !write_all(file.get(), content) ||
      !file.close()) {
    failures.push_back(failure("cannot write", target, errno));
  }
}

}  // namespace

bool save_board(const led::Discovery& discovery, const std::string& dir,
                std::vector<std::string>& failures) {
  if (discovery.list_error != 0) {
    failures.push_back(failure("cannot list", discovery.class_dir, discovery.list_error));
    return false;
  }
  // The caller's list may already hold entries, so success is judged by whether it grew.
  const std::size_t failures_before = failures.size();
  // From here on `directory` moves down one level per round, to `dir`/sys, `dir`/sys/class and
  // `dir`/sys/class/leds. Once it is invalid the remaining rounds only extend `shown`, so one
  // failure is reported, not three.
  Descriptor directory = target_directory(dir, failures);
  std::string shown = dir;
  for (const char* part : {"sys", "class", "leds"}) {
    shown += '/';
    shown += part;
    if (directory.valid()) {
      directory = make_directory(directory.get(), part, shown, failures);
    }
  }
  if (!directory.valid()) {
    return false;
  }
  for (const led::LedDevice& device : discovery.devices) {
    const std::string device_target = shown + "/" + device.name;
    const Descriptor saved = make_directory(directory.get(), device.name, device_target, failures);
    if (!saved.valid()) {
      // The failure is already listed; the other devices are still saved.
      continue;
    }
    for (const std::string_view file : kSavedFiles) {
      save_file(led::led_file_path(discovery.class_dir, device.name, file), saved.get(), file,
                device_target + "/" + std::string(file), failures);
    }
  }
  return failures.size() == failures_before;
}

}  // namespace qorlight::check
