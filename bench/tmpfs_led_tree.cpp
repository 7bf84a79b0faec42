/*
 * Builds a throwaway LED tree whose files each hold "0" and enters it, so that relative LED paths
 * resolve there for the object's lifetime.
 */
#include "tmpfs_led_tree.h"

#include <stdlib.h>

#include <fstream>
#include <stdexcept>
#include <string>

namespace qorlight::bench {
namespace fs = std::filesystem;

namespace {

fs::path tmpfs_directory() {
  // With an error code, a failing check yields false instead of throwing.
  std::error_code error;
  if (fs::is_directory("/dev/shm", error)) {
    return "/dev/shm";
  }
  return fs::temp_directory_path();
}

}  // namespace

TmpfsLedTree::TmpfsLedTree() : previous_directory_(fs::current_path()) {
  // mkdtemp replaces the X's in place, so this string then holds the real name.
  std::string pattern = (tmpfs_directory() / "qorlight-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a directory from " + pattern);
  }
  root_ = pattern;
  for (const char* led : {"red", "green", "blue"}) {
    const fs::path device = root_ / "sys/class/leds" / led;
    fs::create_directories(device);
    for (const char* file : {"brightness", "delay_on", "delay_off"}) {
      std::ofstream(device / file) << "0";
    }
  }
  fs::current_path(root_);
}

TmpfsLedTree::~TmpfsLedTree() {
  std::error_code ignored;
  // Leaves the tree before deleting it; the error codes keep the destructor from throwing.
  fs::current_path(previous_directory_, ignored);
  fs::remove_all(root_, ignored);
}

}  // namespace qorlight::bench
