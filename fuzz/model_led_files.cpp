#include "model_led_files.h"

namespace qorlight::fuzz {
namespace {

using testing::FileFault;

std::size_t device_of(FileIndex file) { return file / 3; }

}  // namespace

void ModelLedFiles::reset() {
  device_present_.fill(true);
  files_.fill(File{Kind::kRegular, false, testing::kUntouched});
}

bool ModelLedFiles::writable(FileIndex file) const {
  const File& entry = files_[file];
  if (!device_present_[device_of(file)]) {
    return false;
  }
  return entry.kind == Kind::kAbsent ||
         (entry.kind == Kind::kRegular && (!entry.read_only || root_));
}

void ModelLedFiles::write(FileIndex file, const std::string& text) {
  if (writable(file)) {
    files_[file].kind = Kind::kRegular;
    files_[file].content = text;
  }
}

std::string ModelLedFiles::read(FileIndex file) const {
  const File& entry = files_[file];
  const bool regular = device_present_[device_of(file)] && entry.kind == Kind::kRegular;
  return regular ? entry.content : "<missing>";
}

void ModelLedFiles::heal(FileIndex file) {
  device_present_[device_of(file)] = true;
  files_[file] = File{Kind::kRegular, false, kHealed};
}

void ModelLedFiles::break_file(FileIndex file, FileFault fault) {
  heal(file);
  switch (fault) {
    case FileFault::kMissingDevice: {
      device_present_[device_of(file)] = false;
      // Whatever the directory held is gone with it; recreating it brings back no file.
      const FileIndex first = device_of(file) * 3;
      for (FileIndex sibling = first; sibling < first + 3; ++sibling) {
        files_[sibling] = File{Kind::kAbsent, false, {}};
      }
      break;
    }
    case FileFault::kDirectoryInPlace:
      files_[file].kind = Kind::kDirectory;
      break;
    case FileFault::kFullDevice:
      files_[file].kind = Kind::kFullDevice;
      break;
    case FileFault::kReadOnly:
      files_[file].read_only = true;
      break;
  }
}

}  // namespace qorlight::fuzz
