#include "led_tree.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qorlight::sim {
namespace {

// More than any value the library writes (11 characters), so a stray long content still shows.
constexpr std::size_t kContentShown = 32;

// Never follows a link, never waits for a fifo's writer, never takes a terminal over.
constexpr int kOpenFlags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

std::string path_of(std::string_view name) {
  std::string path(kLedDirectory);
  return path.append("/").append(name);
}

std::string_view attribute_of(std::string_view name) { return name.substr(name.rfind('/') + 1); }

std::string failure(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

std::string foreign_error(const std::string& path, const LedFile& file) {
  return path + " is " + std::string(foreign_name(file.foreign).sentence) +
         ", not the simulator's; left in place";
}

// What stands at `path`, without its content; a link is never followed.
LedFile survey(const std::string& path) {
  struct stat status {};
  if (lstat(path.c_str(), &status) != 0) {
    return errno == ENOENT || errno == ENOTDIR
               ? LedFile{}
               : LedFile{LedFile::State::kForeign, {}, false, LedFile::Foreign::kUnreadable};
  }
  const auto foreign = [](LedFile::Foreign kind) {
    return LedFile{LedFile::State::kForeign, {}, false, kind};
  };
  switch (status.st_mode & S_IFMT) {
    case S_IFREG:
      return {LedFile::State::kOrdinary, {}, false, {}};
    case S_IFDIR:
      return foreign(LedFile::Foreign::kDirectory);
    case S_IFIFO:
      return foreign(LedFile::Foreign::kFifo);
    case S_IFSOCK:
      return foreign(LedFile::Foreign::kSocket);
    case S_IFLNK:
      break;
    default:
      return foreign(LedFile::Foreign::kDevice);
  }
  std::array<char, kBreakTarget.size() + 1> target{};
  const ssize_t length = readlink(path.c_str(), target.data(), target.size());
  return std::string_view(target.data(), length < 0 ? 0 : static_cast<std::size_t>(length)) ==
                 kBreakTarget
             ? LedFile{LedFile::State::kBroken, {}, false, {}}
             : foreign(LedFile::Foreign::kLink);
}

LedFile read_file(const std::string& path) {
  LedFile file = survey(path);
  if (file.state != LedFile::State::kOrdinary) {
    return file;
  }
  const int fd = open(path.c_str(), O_RDONLY | kOpenFlags);
  std::array<char, kContentShown + 1> buffer{};
  struct stat status {};
  ssize_t length = -1;
  if (fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) {
    do {
      length = read(fd, buffer.data(), buffer.size());
    } while (length < 0 && errno == EINTR);
  }
  if (fd >= 0) {
    close(fd);
  }
  if (length < 0) {
    return {LedFile::State::kForeign, {}, false, LedFile::Foreign::kUnreadable};
  }
  const auto read_length = static_cast<std::size_t>(length);
  file.cut = read_length > kContentShown;
  file.content.assign(buffer.data(), file.cut ? kContentShown : read_length);
  return file;
}

// Writes the initial content of file `name` to `fd` and closes it.
bool write_initial(int fd, std::string_view name) {
  const std::string_view content = initial_content(name);
  const bool written =
      write(fd, content.data(), content.size()) == static_cast<ssize_t>(content.size());
  return close(fd) == 0 && written;
}

// A new regular file for `name` holding its initial content; fails rather than replace anything
// standing there.
bool create_initial(std::string_view name, std::string& error) {
  const std::string path = path_of(name);
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | kOpenFlags, 0644);
  if (fd < 0 || !write_initial(fd, name)) {
    error = failure("cannot create", path);
    return false;
  }
  return true;
}

// The regular file of `name` holding its initial content again.
bool rewrite_initial(std::string_view name, std::string& error) {
  const std::string path = path_of(name);
  const int fd = open(path.c_str(), O_WRONLY | O_TRUNC | kOpenFlags);
  struct stat status {};
  if (fd >= 0 && (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))) {
    close(fd);
    error = path + " changed while qorlight-sim was writing it; left in place";
    return false;
  }
  if (fd < 0 || !write_initial(fd, name)) {
    error = failure("cannot write", path);
    return false;
  }
  return true;
}

// `break`'s link at file `name` a regular file holding its initial content again.
bool mend(std::string_view name, std::string& error) {
  const std::string path = path_of(name);
  if (unlink(path.c_str()) != 0) {
    error = failure("cannot remove", path);
    return false;
  }
  return create_initial(name, error);
}

// Each step of the walk from the working directory to `directory`: a directory, made if missing.
bool enter_directories(const std::string& directory, std::string& error) {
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

// Calls `visit` with each file's name until it returns false.
template <typename Visit>
bool for_each_led_file(Visit visit) {
  return std::all_of(led_files().begin(), led_files().end(), visit);
}

}  // namespace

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

bool blocks_library(const LedFile& file) {
  return file.state == LedFile::State::kForeign &&
         (file.foreign == LedFile::Foreign::kFifo || file.foreign == LedFile::Foreign::kDevice);
}

bool has_foreign(const LedTree& tree) {
  return std::any_of(tree.entries.begin(), tree.entries.end(), [](const LedTree::Entry& entry) {
    return entry.file.state == LedFile::State::kForeign;
  });
}

const std::vector<std::string>& led_files() {
  static const std::vector<std::string> files = testing::led_mode_files(kSimMode);
  return files;
}

bool is_led_file(std::string_view name) {
  return std::find(led_files().begin(), led_files().end(), name) != led_files().end();
}

std::string example_led_file(const LedMode& mode) {
  return std::string(mode.leds[1]) + "/delay_on";
}

bool written_by_library(const LedMode& mode, std::string_view name) {
  return mode.column != testing::kSeparate || attribute_of(name) != "trigger";
}

std::string_view initial_content(std::string_view name) {
  return attribute_of(name) == "trigger" ? "none" : "0";
}

const LedFile& LedTree::file(std::string_view led, std::string_view attribute) const {
  static const LedFile kMissing;
  for (const Entry& entry : entries) {
    if (entry.name.size() == led.size() + 1 + attribute.size() &&
        std::string_view(entry.name).substr(0, led.size()) == led &&
        entry.name[led.size()] == '/' && attribute_of(entry.name) == attribute) {
      return entry.file;
    }
  }
  return kMissing;
}

bool create_tree(std::string& error) {
  for (const std::string& name : led_files()) {
    if (!enter_directories(path_of(name.substr(0, name.rfind('/'))), error)) {
      return false;
    }
  }
  return for_each_led_file([&error](const std::string& name) {
    return survey(path_of(name)).state != LedFile::State::kMissing || create_initial(name, error);
  });
}

bool reset_tree(std::string& error) {
  if (!create_tree(error) || !for_each_led_file([&error](const std::string& name) {
        const std::string path = path_of(name);
        const LedFile file = survey(path);
        if (file.state == LedFile::State::kForeign) {
          error = foreign_error(path, file);
          return false;
        }
        return true;
      })) {
    return false;
  }
  return for_each_led_file([&error](const std::string& name) {
    return survey(path_of(name)).state == LedFile::State::kBroken ? mend(name, error)
                                                                  : rewrite_initial(name, error);
  });
}

bool break_led_file(std::string_view name, std::string& error) {
  const std::string path = path_of(name);
  const LedFile file = survey(path);
  switch (file.state) {
    case LedFile::State::kBroken:
      return true;
    case LedFile::State::kForeign:
      error = foreign_error(path, file);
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

bool repair_tree(std::vector<std::string>& repaired, std::string& error) {
  repaired.clear();
  return for_each_led_file([&](const std::string& name) {
    if (survey(path_of(name)).state != LedFile::State::kBroken) {
      return true;
    }
    repaired.push_back(name);
    return mend(name, error);
  });
}

LedTree read_tree() {
  LedTree tree;
  for (const std::string& name : led_files()) {
    tree.entries.push_back({name, read_file(path_of(name))});
  }
  return tree;
}

}  // namespace qorlight::sim
