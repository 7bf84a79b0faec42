// SPDX-License-Identifier: MIT
#include "led_tree/led_file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace qorlight::testing {
namespace {

// Never follows a link, never waits for a fifo's writer, never takes a terminal over.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// A directory of a path, opened only to look names up in it; a link in its place fails the open.
constexpr int kDirectoryFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

constexpr const char* kOwnDirectory = " where the tree needs a directory of its own; left in place";

// The system's text for `error`; strerror_r, as the tests that share this call from threads.
std::string error_text(int error) {
  std::array<char, 256> buffer{};
  return ::strerror_r(error, buffer.data(), buffer.size());  // GNU: the text, maybe not in buffer
}

std::string failure(const std::string& what, const std::string& path, int error = errno) {
  return what + " " + path + ": " + error_text(error);
}

LedFile foreign_file(LedFile::Foreign kind) { return {LedFile::State::kForeign, {}, false, kind}; }

// Writes `content` to `fd` and closes it.
bool write_and_close(int fd, std::string_view content) {
  const bool written =
      write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  return close(fd) == 0 && written;
}

// A directory descriptor that closes itself; it starts as the working directory, which it does
// not close.
class Directory {
 public:
  Directory() = default;
  ~Directory() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  Directory(Directory&& other) noexcept : fd_(std::exchange(other.fd_, AT_FDCWD)) {}
  Directory& operator=(Directory&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  Directory(const Directory&) = delete;
  Directory& operator=(const Directory&) = delete;

  /// Opens `name`, a directory in this one, in its place; by default never through a link.
  bool enter(const std::string& name, int flags = kDirectoryFlags) {
    const int fd = openat(fd_, name.c_str(), flags);
    if (fd < 0) {
      return false;
    }
    *this = Directory(fd);
    return true;
  }

  int fd() const { return fd_; }

 private:
  explicit Directory(int fd) : fd_(fd) {}

  int fd_ = AT_FDCWD;
};

// Where a walk down the directories of a path ended.
enum class Reach { kWhole, kMissing, kNotDirectory, kLink, kFailed };

struct Walk {
  Reach reach = Reach::kWhole;
  Directory directory;  ///< the last directory reached
  std::string stop;     ///< the path up to the directory that ended the walk early
  int error = 0;        ///< errno of the step that ended it
};

// A name that would not lead one directory down: the walk stays beneath the working directory.
bool leaves_directory(std::string_view name) { return name.empty() || name == "." || name == ".."; }

// What stands at `name` in `directory`, which could not be entered with `error`.
Reach obstacle(const Directory& directory, const std::string& name, int error) {
  struct stat status {};
  if (fstatat(directory.fd(), name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(status.st_mode)) {
    return Reach::kLink;
  }
  return error == ENOENT    ? Reach::kMissing
         : error == ENOTDIR ? Reach::kNotDirectory
                            : Reach::kFailed;
}

// Enters each directory of `path` ("sys/class/leds/red") in turn, from the working directory
// down, never through a link; with `create`, makes the missing ones.
Walk walk_down(std::string_view path, bool create) {
  Walk walk;
  for (std::size_t start = 0; start < path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string name(path.substr(start, end - start));
    walk.stop = std::string(path.substr(0, end));
    if (leaves_directory(name)) {
      walk.reach = Reach::kFailed;
      walk.error = EINVAL;
      return walk;
    }
    bool entered = walk.directory.enter(name);
    if (!entered && errno == ENOENT && create) {
      if (mkdirat(walk.directory.fd(), name.c_str(), 0755) != 0 && errno != EEXIST) {
        walk.reach = Reach::kFailed;
        walk.error = errno;
        return walk;
      }
      entered = walk.directory.enter(name);
    }
    if (!entered) {
      walk.error = errno;
      walk.reach = obstacle(walk.directory, name, walk.error);
      return walk;
    }
    start = end + 1;
  }
  return walk;
}

// Enters `path`, a directory, as the system resolves it, links and all; "" is the working
// directory.
Walk enter_followed(const std::string& path) {
  Walk walk;
  if (!path.empty() && !walk.directory.enter(path, O_PATH | O_DIRECTORY | O_CLOEXEC)) {
    walk.error = errno;
    walk.stop = path;
    walk.reach = walk.error == ENOENT    ? Reach::kMissing
                 : walk.error == ENOTDIR ? Reach::kNotDirectory
                                         : Reach::kFailed;
  }
  return walk;
}

// Why a file beneath a walk that ended early cannot be reached.
std::string unreached(const Walk& walk, const std::string& what, const std::string& path) {
  switch (walk.reach) {
    case Reach::kLink:
      return walk.stop + " is a symbolic link" + kOwnDirectory;
    case Reach::kNotDirectory:
      return walk.stop + " is not a directory" + kOwnDirectory;
    case Reach::kWhole:
    case Reach::kMissing:
    case Reach::kFailed:
      break;
  }
  return failure(what, path, walk.error);
}

// A file's directory, entered as `place_of` is told, and its name there.
struct Place {
  Walk walk;
  std::string name;

  bool reached() const { return walk.reach == Reach::kWhole; }
  int directory() const { return walk.directory.fd(); }
};

Place place_of(const std::string& path, DirectoryLinks directories = DirectoryLinks::kRefused) {
  // With the slash, so that an absolute path starts with an empty name and is refused.
  const std::size_t slash = path.rfind('/');
  const std::string_view directory = std::string_view(path).substr(0, slash + 1);
  Place place{directories == DirectoryLinks::kRefused ? walk_down(directory, false)
                                                      : enter_followed(std::string(directory)),
              path.substr(slash + 1)};
  if (place.reached() && leaves_directory(place.name)) {
    place.walk.reach = Reach::kFailed;
    place.walk.error = EINVAL;
  }
  return place;
}

LedFile survey_at(const Place& place) {
  switch (place.walk.reach) {
    case Reach::kWhole:
      break;
    case Reach::kMissing:
    case Reach::kNotDirectory:
      return {};
    case Reach::kLink:
      return foreign_file(LedFile::Foreign::kThroughLink);
    case Reach::kFailed:
      return foreign_file(LedFile::Foreign::kUnreadable);
  }
  struct stat status {};
  if (fstatat(place.directory(), place.name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
    return errno == ENOENT ? LedFile{} : foreign_file(LedFile::Foreign::kUnreadable);
  }
  switch (status.st_mode & S_IFMT) {
    case S_IFREG:
      return status.st_nlink > 1 ? foreign_file(LedFile::Foreign::kHardLinked)
                                 : LedFile{LedFile::State::kOrdinary, {}, false, {}};
    case S_IFDIR:
      return foreign_file(LedFile::Foreign::kDirectory);
    case S_IFIFO:
      return foreign_file(LedFile::Foreign::kFifo);
    case S_IFSOCK:
      return foreign_file(LedFile::Foreign::kSocket);
    case S_IFLNK:
      break;
    default:
      return foreign_file(LedFile::Foreign::kDevice);
  }
  std::array<char, kBreakTarget.size() + 1> target{};
  const ssize_t length =
      readlinkat(place.directory(), place.name.c_str(), target.data(), target.size());
  return std::string_view(target.data(), length < 0 ? 0 : static_cast<std::size_t>(length)) ==
                 kBreakTarget
             ? LedFile{LedFile::State::kBroken, {}, false, {}}
             : foreign_file(LedFile::Foreign::kLink);
}

bool create_at(const Place& place, const std::string& path, std::string_view content,
               std::string& error) {
  const int fd =
      openat(place.directory(), place.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0644);
  if (fd < 0 || !write_and_close(fd, content)) {
    error = failure("cannot create", path);
    return false;
  }
  return true;
}

std::string left_in_place(const std::string& path, LedFile::Foreign foreign) {
  return path + " is " + std::string(foreign_name(foreign).sentence) + "; left in place";
}

}  // namespace

std::string led_path(std::string_view name) {
  std::string path(kLedDirectory);
  return path.append("/").append(name);
}

ForeignName foreign_name(LedFile::Foreign foreign) {
  // In the order of LedFile::Foreign.
  constexpr std::array<ForeignName, 8> kNames = {{
      {"a directory", "dir"},
      {"a symbolic link", "link"},
      {"a hard-linked file", "hardlink"},
      {"reached through a directory link", "via link"},
      {"a fifo", "fifo"},
      {"a socket", "socket"},
      {"a device node", "device"},
      {"a file that cannot be read", "unreadable"},
  }};
  return kNames[static_cast<std::size_t>(foreign)];
}

LedFile survey_led_file(const std::string& path) { return survey_at(place_of(path)); }

LedFile read_led_file(const std::string& path, std::size_t limit, DirectoryLinks directories) {
  const Place place = place_of(path, directories);
  LedFile file = survey_at(place);
  if (file.state != LedFile::State::kOrdinary) {
    return file;
  }
  const int fd = openat(place.directory(), place.name.c_str(), O_RDONLY | kOpenFlags);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink > 1) {
    if (fd >= 0) {
      close(fd);
    }
    return foreign_file(fd >= 0 && S_ISREG(status.st_mode) ? LedFile::Foreign::kHardLinked
                                                           : LedFile::Foreign::kUnreadable);
  }
  // In pieces, so that a generous limit costs nothing for the short files an LED has; one byte
  // more than the limit tells whether the file holds more.
  std::string content;
  std::array<char, 4096> piece{};
  while (content.size() <= limit) {
    const ssize_t got = read(fd, piece.data(), std::min(piece.size(), limit + 1 - content.size()));
    if (got < 0 && errno == EINTR) {
      continue;
    }
    if (got < 0) {
      close(fd);
      return foreign_file(LedFile::Foreign::kUnreadable);
    }
    if (got == 0) {
      break;
    }
    content.append(piece.data(), static_cast<std::size_t>(got));
  }
  close(fd);
  file.cut = content.size() > limit;
  content.resize(std::min(content.size(), limit));
  file.content = std::move(content);
  return file;
}

bool create_led_file(const std::string& path, std::string_view content, std::string& error) {
  const Place place = place_of(path);
  if (!place.reached()) {
    error = unreached(place.walk, "cannot create", path);
    return false;
  }
  return create_at(place, path, content, error);
}

bool rewrite_led_file(const std::string& path, std::string_view content, std::string& error) {
  const Place place = place_of(path);
  if (!place.reached()) {
    error = unreached(place.walk, "cannot write", path);
    return false;
  }
  // Truncated only once it is known to be the tree's own file.
  const int fd = openat(place.directory(), place.name.c_str(), O_WRONLY | kOpenFlags);
  if (fd < 0) {
    error = failure("cannot write", path);
    return false;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_nlink > 1) {
    close(fd);
    error = S_ISREG(status.st_mode) ? left_in_place(path, LedFile::Foreign::kHardLinked)
                                    : path + " changed while it was being written; left in place";
    return false;
  }
  if (ftruncate(fd, 0) != 0 || !write_and_close(fd, content)) {
    error = failure("cannot write", path);
    return false;
  }
  return true;
}

bool break_led_file_at(const std::string& path, std::string& error) {
  const Place place = place_of(path);
  const LedFile file = survey_at(place);
  switch (file.state) {
    case LedFile::State::kBroken:
      return true;
    case LedFile::State::kForeign:
      error = left_in_place(path, file.foreign);
      return false;
    case LedFile::State::kOrdinary:
      if (unlinkat(place.directory(), place.name.c_str(), 0) != 0) {
        error = failure("cannot remove", path);
        return false;
      }
      break;
    case LedFile::State::kMissing:
      if (!place.reached()) {
        error = unreached(place.walk, "cannot break", path);
        return false;
      }
      break;
  }
  if (symlinkat(std::string(kBreakTarget).c_str(), place.directory(), place.name.c_str()) != 0) {
    error = failure("cannot break", path);
    return false;
  }
  return true;
}

bool mend_led_file(const std::string& path, std::string_view content, std::string& error) {
  const Place place = place_of(path);
  if (survey_at(place).state != LedFile::State::kBroken) {
    error = path + " is not broken; left in place";
    return false;
  }
  if (unlinkat(place.directory(), place.name.c_str(), 0) != 0) {
    error = failure("cannot remove", path);
    return false;
  }
  return create_at(place, path, content, error);
}

bool remove_led_file(const std::string& path, std::string& error) {
  const Place place = place_of(path);
  const LedFile file = survey_at(place);
  switch (file.state) {
    case LedFile::State::kMissing:
      return true;
    case LedFile::State::kOrdinary:
      if (unlinkat(place.directory(), place.name.c_str(), 0) != 0) {
        error = failure("cannot remove", path);
        return false;
      }
      return true;
    case LedFile::State::kBroken:
      error = path + " is broken; left in place";
      return false;
    case LedFile::State::kForeign:
      break;
  }
  error = left_in_place(path, file.foreign);
  return false;
}

bool make_led_directories(const std::string& directory, std::string& error) {
  const Walk walk = walk_down(directory, true);
  if (walk.reach != Reach::kWhole) {
    error = unreached(walk, "cannot create", walk.stop);
    return false;
  }
  return true;
}

}  // namespace qorlight::testing
