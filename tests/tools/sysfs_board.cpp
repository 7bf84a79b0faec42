// SPDX-License-Identifier: MIT
#include "tools/sysfs_board.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "led_tree/led_tree.h"

namespace qorlight::testing {
namespace fs = std::filesystem;

namespace {

// Creates or truncates the file. A failed open leaves the stream in a failed state, so the one
// check after the flush covers open, write and flush alike.
void write_file(const fs::path& path, const std::string& content) {
  std::ofstream file(path);
  file << content;
  if (!file.flush()) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

SysfsBoard::SysfsBoard(const std::vector<BoardLed>& leds, bool as_links) : as_links_(as_links) {
  std::string pattern = (tmpfs_directory() / "qorlight-board-XXXXXX").string();
  // mkdtemp replaces the X's in place, so it needs a writable buffer, and afterwards the string
  // holds the real directory name.
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
  }
  // Set before anything else is made, because class_dir() is derived from root_.
  root_ = pattern;
  fs::create_directories(class_dir());
  for (const BoardLed& led : leds) {
    add(led);
  }
}

void SysfsBoard::add(const BoardLed& led) const {
  const fs::path class_dir = this->class_dir();
  // With links, an LED "red" has its files in sys/devices/platform/red and sys/class/leds/red
  // points there; without, the second path is the directory itself.
  const fs::path device =
      as_links_ ? root_ / "sys/devices/platform" / led.name : class_dir / led.name;
  fs::create_directories(device);
  if (as_links_) {
    fs::create_directory_symlink(device, class_dir / led.name);
  }
  write_file(device / "brightness", "0\n");
  write_file(device / "max_brightness", led.max_brightness);
  if (led.trigger) {
    write_file(device / "trigger", *led.trigger);
  }
  if (led.delay_files) {
    write_file(device / "delay_on", "500\n");
    write_file(device / "delay_off", "500\n");
  }
  if (led.pattern_files) {
    write_file(device / "pattern", "0 1000 255 1000\n");
    write_file(device / "repeat", "-1\n");
  }
  if (led.multi_index) {
    write_file(device / "multi_index", *led.multi_index);
    write_file(device / "multi_intensity", "0 0 0\n");
  }
}

SysfsBoard::~SysfsBoard() {
  std::error_code ignored;
  // The error_code overload reports a failure without throwing, as a destructor must. Links are
  // removed, not followed.
  fs::remove_all(root_, ignored);
}

void SysfsBoard::set_mode(const std::string& file, mode_t mode) const {
  const fs::path path = fs::path(class_dir()) / file;
  // chmod follows links, so on a linked board the mode lands on the device's own file.
  if (::chmod(path.c_str(), mode) != 0) {
    throw std::system_error(errno, std::generic_category(), "chmod " + path.string());
  }
}

void SysfsBoard::make_fifo(const std::string& file) const {
  const fs::path path = fs::path(class_dir()) / file;
  // mkfifo fails with EEXIST if the name is taken, so the regular file has to go first.
  fs::remove(path);
  if (::mkfifo(path.c_str(), 0644) != 0) {
    throw std::system_error(errno, std::generic_category(), "mkfifo " + path.string());
  }
}

}  // namespace qorlight::testing
