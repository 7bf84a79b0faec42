// SPDX-License-Identifier: MIT
#include "led_tree/led_tree.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string_view>
#include <utility>

#include "led_tree/led_file_ops.h"
#include "led_tree/led_modes.h"
#include "led_tree/trigger_list.h"

namespace qorlight::testing {
namespace fs = std::filesystem;

namespace {

// More than any file of a tree holds.
constexpr std::size_t kReadLimit = std::size_t{1} << 16;

// `error` is taken by reference, so a call that fills it in the same argument list is seen here
// whichever argument is evaluated first; a copy could be taken while it was still empty.
void succeed_or_throw(bool succeeded, const std::string& error) {
  if (!succeeded) {
    throw std::runtime_error(error);
  }
}

// Drops the last name of the path: "red/delay_on" gives "red".
std::string led_of(const std::string& file) { return fs::path(file).parent_path().string(); }

// The files of `mode` beside those the library writes, by name: a multicolor LED's multi_index,
// and the other LEDs' files.
std::map<std::string, std::string> read_only_of(const LedMode& mode) {
  std::map<std::string, std::string> files;
  if (mode.kind == led::LedKind::kMulticolor) {
    files.emplace(std::string(mode.leds[0]) + "/multi_index", led_mode_multi_index(mode));
  }
  for (const std::string& other : led_mode_others(mode)) {
    files.emplace(other + "/brightness", "0");
    files.emplace(other + "/trigger", kIdleTriggerList);
    files.emplace(other + "/max_brightness", "255\n");
  }
  return files;
}

// A single-color LED's trigger file; empty for the other kinds.
std::string idle_trigger_of(const LedMode& mode) {
  return mode.kind == led::LedKind::kSingle ? std::string(mode.leds[0]) + "/trigger"
                                            : std::string();
}

}  // namespace

const std::array<std::string, 9>& LedTree::file_names() {
  // The default mode's files but the triggers, which the default writes leave alone.
  static const std::array<std::string, 9> names = [] {
    // `at` throws std::out_of_range should the default mode ever have more than nine files that
    // are not triggers, so the array's size must follow that mode.
    std::array<std::string, 9> files;
    std::size_t count = 0;
    for (const std::string& file : led_mode_files(led_mode_named("default"))) {
      // For a name without a slash, `rfind` gives npos, and npos + 1 wraps to 0, so the whole name
      // is compared.
      if (std::string_view(file).substr(file.rfind('/') + 1) != "trigger") {
        files.at(count++) = file;
      }
    }
    return files;
  }();
  return names;
}

std::map<std::string, std::string> LedTree::uniform_contents(const std::string& content) {
  std::map<std::string, std::string> all;
  for (const std::string& name : file_names()) {
    all[name] = content;
  }
  return all;
}

std::string LedTree::path_of(const std::string& name) { return led_path(name); }

fs::path tmpfs_directory() {
  // With the error_code overload a failed look at /dev/shm counts as "not a directory" and falls
  // through to the temporary directory.
  std::error_code error;
  if (fs::is_directory("/dev/shm", error)) {
    return "/dev/shm";
  }
  return fs::temp_directory_path();
}

LedTree::LedTree(const fs::path& parent)
    : LedTree(std::vector<std::string>(file_names().begin(), file_names().end()), {}, {}, parent) {}

LedTree::LedTree(const LedMode& mode, const fs::path& parent)
    : LedTree(led_mode_files(mode), read_only_of(mode), idle_trigger_of(mode), parent) {}

LedTree::LedTree(std::vector<std::string> files, std::map<std::string, std::string> read_only,
                 std::string idle_trigger, const fs::path& parent)
    : files_(std::move(files)),
      read_only_(std::move(read_only)),
      idle_trigger_(std::move(idle_trigger)),
      previous_directory_(fs::current_path()) {
  // Several files share one LED directory, and `emplace` keeps an entry that exists:
  // red/brightness adds red/max_brightness, and red/delay_on and red/delay_off then change
  // nothing.
  for (const std::string& name : files_) {
    read_only_.emplace(led_of(name) + "/max_brightness", "255\n");
  }
  // mkdtemp writes the name it chose over the six X's, so it needs a string it may modify, and
  // `pattern` is the real path afterwards.
  std::string pattern = (parent / "qorlight-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory");
  }
  root_ = pattern;
  // The tree must be entered before `reset`, as `create_led_file` resolves its path from the
  // working directory. The directory to return to was already saved in the initializer list.
  fs::current_path(root_);
  reset();
}

LedTree::~LedTree() {
  std::error_code ignored;
  // The working directory is left before it is removed, so the process does not stay in a deleted
  // one. Both calls report through `ignored`, as a filesystem_error leaving a destructor would end
  // the program.
  fs::current_path(previous_directory_, ignored);
  fs::remove_all(root_, ignored);
}

void LedTree::reset(const std::string& content) {
  // Clearing the whole tree first is what undoes the faults, and `create_led_file` fails where
  // anything still stands.
  fs::remove_all(root_ / "sys");
  for (const std::string& name : files_) {
    const fs::path path = root_ / path_of(name);
    fs::create_directories(path.parent_path());
    std::string error;
    // The directories are made beneath `root_`, but the file is created by its relative path, so
    // this works only while `root_` is the working directory.
    succeed_or_throw(
        create_led_file(path_of(name),
                        name == idle_trigger_ ? std::string(kIdleTriggerList) : content, error),
        error);
  }
  for (const auto& file : read_only_) {
    restore_read_only(file.first);
  }
}

// Keeps the order of first appearance: the LEDs of `files_` come first, then those found only in
// `read_only_`, in the map's name order.
std::vector<std::string> LedTree::leds() const {
  std::vector<std::string> leds;
  const auto add = [&leds](const std::string& file) {
    const std::string led = led_of(file);
    if (std::find(leds.begin(), leds.end(), led) == leds.end()) {
      leds.push_back(led);
    }
  };
  std::for_each(files_.begin(), files_.end(), add);
  for (const auto& file : read_only_) {
    add(file.first);
  }
  return leds;
}

void LedTree::set_max_brightness(const std::string& led, const std::string& content) {
  const std::string name = led + "/max_brightness";
  // Stored before the file is made, as `restore_read_only` takes the content from the map, and so
  // does every later `reset`.
  read_only_[name] = content;
  restore_read_only(name);
}

void LedTree::restore_read_only(const std::string& name) {
  const std::string path = path_of(name);
  // Another LED of the mode has no entry in `files_`, so its directory may not exist until its
  // first file is made here.
  fs::create_directories((root_ / path).parent_path());
  // `create_led_file` does not replace a file, so the old one goes first; removing a missing one
  // is no error.
  fs::remove(root_ / path);
  std::string error;
  succeed_or_throw(create_led_file(path, read_only_.at(name), error), error);
}

void LedTree::break_file(const std::string& name, FileFault fault) {
  const fs::path path = root_ / path_of(name);
  switch (fault) {
    case FileFault::kMissingDevice:
      // Takes the LED's whole directory, so its other files, max_brightness included, vanish with
      // `name` until the next `reset`.
      fs::remove_all(path.parent_path());
      break;
    case FileFault::kDirectoryInPlace:
      // A directory cannot be made over a regular file, so the file is removed first.
      fs::remove(path);
      fs::create_directory(path);
      break;
    case FileFault::kLinkToDevFull: {
      std::string error;
      succeed_or_throw(break_led_file_at(path_of(name), error), error);
      break;
    }
    case FileFault::kReadOnly:
      // Replaces the mode bits rather than adding to them, leaving 0444.
      fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      break;
    case FileFault::kDevFullNode:
    case FileFault::kCount:
      throw std::invalid_argument("LedTree::break_file: not a fault this tree makes");
  }
}

std::string LedTree::read(const std::string& name) const {
  // Only a directory on the way may be a link. A file broken with `kLinkToDevFull` is `kBroken`,
  // not ordinary, and so reads as "<missing>".
  LedFile file = read_led_file(path_of(name), kReadLimit, DirectoryLinks::kFollowed);
  return file.state == LedFile::State::kOrdinary ? std::move(file.content) : "<missing>";
}

std::map<std::string, std::string> LedTree::contents() const {
  std::map<std::string, std::string> all;
  // Files from `read_only_` are left out, so the default tree's map has the same keys as
  // `uniform_contents` and the two compare directly.
  for (const std::string& name : files_) {
    all[name] = read(name);
  }
  return all;
}

}  // namespace qorlight::testing
