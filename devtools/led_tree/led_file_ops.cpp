#include "led_tree/led_file_ops.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>

namespace qorlight::testing {
namespace {

// Never follows a link, never waits for a fifo's writer, never takes a terminal over.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::string failure(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

LedFile foreign_file(LedFile::Foreign kind) { return {LedFile::State::kForeign, {}, false, kind}; }

// Writes `content` to `fd` and closes it.
bool write_and_close(int fd, std::string_view content) {
  const bool written =
      write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  return close(fd) == 0 && written;
}

}  // namespace

std::string led_path(std::string_view name) {
  std::string path(kLedDirectory);
  return path.append("/").append(name);
}

ForeignName foreign_name(LedFile::Foreign foreign) {
  // In the order of LedFile::Foreign.
  constexpr std::array<ForeignName, 6> kNames = {{
      {"a directory", "dir"},
      {"a symbolic link", "link"},
      {"a fifo", "fifo"},
      {"a socket", "socket"},
      {"a device node", "device"},
      {"a file that cannot be read", "unreadable"},
  }};
  return kNames[static_cast<std::size_t>(foreign)];
}

LedFile survey_led_file(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) {
    return errno == ENOENT || errno == ENOTDIR ? LedFile{}
                                               : foreign_file(LedFile::Foreign::kUnreadable);
  }
  switch (status.st_mode & S_IFMT) {
    case S_IFREG:
      return {LedFile::State::kOrdinary, {}, false, {}};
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
  const ssize_t length = readlink(path.c_str(), target.data(), target.size());
  return std::string_view(target.data(), length < 0 ? 0 : static_cast<std::size_t>(length)) ==
                 kBreakTarget
             ? LedFile{LedFile::State::kBroken, {}, false, {}}
             : foreign_file(LedFile::Foreign::kLink);
}

LedFile read_led_file(const std::string& path, std::size_t limit) {
  LedFile file = survey_led_file(path);
  if (file.state != LedFile::State::kOrdinary) {
    return file;
  }
  const int fd = open(path.c_str(), O_RDONLY | kOpenFlags);
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    if (fd >= 0) {
      close(fd);
    }
    return foreign_file(LedFile::Foreign::kUnreadable);
  }
  // One byte more than the limit tells whether the file holds more.
  std::string content(limit + 1, '\0');
  std::size_t length = 0;
  while (length < content.size()) {
    const ssize_t got = read(fd, content.data() + length, content.size() - length);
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
    length += static_cast<std::size_t>(got);
  }
  close(fd);
  file.cut = length > limit;
  content.resize(file.cut ? limit : length);
  file.content = std::move(content);
  return file;
}

bool create_led_file(const std::string& path, std::string_view content, std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0644);
  if (fd < 0 || !write_and_close(fd, content)) {
    error = failure("cannot create", path);
    return false;
  }
  return true;
}

bool rewrite_led_file(const std::string& path, std::string_view content, std::string& error) {
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | kOpenFlags);
  struct stat status {};
  if (fd >= 0 && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
    close(fd);
    error = path + " changed while it was being written; left in place";
    return false;
  }
  if (fd < 0 || !write_and_close(fd, content)) {
    error = failure("cannot write", path);
    return false;
  }
  return true;
}

bool break_led_file_at(const std::string& path, std::string& error) {
  const LedFile file = survey_led_file(path);
  switch (file.state) {
    case LedFile::State::kBroken:
      return true;
    case LedFile::State::kForeign:
      error = path + " is " + std::string(foreign_name(file.foreign).sentence) + "; left in place";
      return false;
    case LedFile::State::kOrdinary:
      if (unlink(path.c_str()) != 0) {
        error = failure("cannot remove", path);
        return false;
      }
      break;
    case LedFile::State::kMissing:
      break;
  }
  if (symlink(std::string(kBreakTarget).c_str(), path.c_str()) != 0) {
    error = failure("cannot break", path);
    return false;
  }
  return true;
}

bool mend_led_file(const std::string& path, std::string_view content, std::string& error) {
  if (survey_led_file(path).state != LedFile::State::kBroken) {
    error = path + " is not broken; left in place";
    return false;
  }
  if (unlink(path.c_str()) != 0) {
    error = failure("cannot remove", path);
    return false;
  }
  return create_led_file(path, content, error);
}

bool make_led_directories(const std::string& directory, std::string& error) {
  for (std::size_t end = directory.find('/');; end = directory.find('/', end + 1)) {
    const std::string step = directory.substr(0, end);
    struct stat status {};
    if (lstat(step.c_str(), &status) != 0) {
      if (errno != ENOENT || mkdir(step.c_str(), 0755) != 0) {
        error = failure("cannot create", step);
        return false;
      }
    } else if (!S_ISDIR(status.st_mode)) {
      error = step + (S_ISLNK(status.st_mode) ? " is a symbolic link" : " is not a directory") +
              " where the tree needs a directory of its own; left in place";
      return false;
    }
    if (end == std::string::npos) {
      return true;
    }
  }
}

}  // namespace qorlight::testing
