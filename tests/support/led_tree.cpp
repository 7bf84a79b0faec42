/*
 * Builds a throwaway LED class tree in a temporary directory and makes that directory the
 * process's working directory, so that a relative `sys/class/leds/...` path resolves to these
 * files. The constructor creates and fills the tree, `break_file` damages one entry, `contents`
 * reads back what a caller left, and `reset` makes the tree whole again. The working directory
 * belongs to the whole process, so trees alive together must be destroyed in reverse order of
 * construction.
 */
#include "support/led_tree.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

namespace qorlight::testing {
namespace fs = std::filesystem;

namespace {

// Must stay relative: `root_ /` an absolute path would discard the root and reach the real /sys.
constexpr const char* kLedDirectory = "sys/class/leds";

void write_file(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  if (!out) {
    throw std::runtime_error("cannot write " + path.string());
  }
}

}  // namespace

const std::array<std::string, 9>& LedTree::file_names() {
  static const std::array<std::string, 9> names = {
      "red/brightness",  "red/delay_on",    "red/delay_off", "green/brightness", "green/delay_on",
      "green/delay_off", "blue/brightness", "blue/delay_on", "blue/delay_off"};
  return names;
}

std::map<std::string, std::string> LedTree::uniform_contents(const std::string& content) {
  std::map<std::string, std::string> all;
  for (const std::string& name : file_names()) {
    all[name] = content;
  }
  return all;
}

std::string LedTree::path_of(const std::string& name) {
  return std::string(kLedDirectory) + "/" + name;
}

fs::path tmpfs_directory() {
  std::error_code error;
  if (fs::is_directory("/dev/shm", error)) {
    return "/dev/shm";
  }
  return fs::temp_directory_path();
}

LedTree::LedTree(const fs::path& parent)
    : LedTree(std::vector<std::string>(file_names().begin(), file_names().end()), parent) {}

LedTree::LedTree(std::vector<std::string> files, const fs::path& parent)
    : files_(std::move(files)), previous_directory_(fs::current_path()) {
  // mkdtemp needs the six trailing X's and overwrites them in place, so `pattern` then holds the
  // created directory's name.
  std::string pattern = (parent / "qorlight-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) {
    throw std::runtime_error("cannot make a temporary directory");
  }
  root_ = pattern;
  fs::current_path(root_);
  reset();
}

LedTree::~LedTree() {
  std::error_code ignored;
  // Leaves the tree before deleting it, and ignores errors because a destructor must not throw.
  fs::current_path(previous_directory_, ignored);
  fs::remove_all(root_, ignored);
}

void LedTree::reset(const std::string& content) {
  // Removing everything first undoes every fault: a leftover link would send the write to
  // /dev/full, and a leftover directory could not be opened for writing.
  fs::remove_all(root_ / "sys");
  for (const std::string& name : files_) {
    const fs::path path = root_ / path_of(name);
    fs::create_directories(path.parent_path());
    write_file(path, content);
  }
}

void LedTree::break_file(const std::string& name, FileFault fault) {
  const fs::path path = root_ / path_of(name);
  switch (fault) {
    case FileFault::kMissingDevice:
      fs::remove_all(path.parent_path());
      break;
    case FileFault::kDirectoryInPlace:
      fs::remove(path);
      fs::create_directory(path);
      break;
    case FileFault::kFullDevice:
      fs::remove(path);
      fs::create_symlink("/dev/full", path);
      break;
    case FileFault::kReadOnly:
      fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
      break;
  }
}

std::string LedTree::read(const std::string& name) const {
  const fs::path path = root_ / path_of(name);
  std::error_code error;
  // The link itself is examined, not its target, so a link to /dev/full counts as missing, as a
  // directory does; following it would read zeros without end.
  if (!fs::is_regular_file(fs::symlink_status(path, error))) {
    return "<missing>";
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

std::map<std::string, std::string> LedTree::contents() const {
  std::map<std::string, std::string> all;
  for (const std::string& name : files_) {
    all[name] = read(name);
  }
  return all;
}

}  // namespace qorlight::testing
