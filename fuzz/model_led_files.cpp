// SPDX-License-Identifier: MIT
#include "model_led_files.h"

namespace qorlight::fuzz {

// Goes through restore(), which marks the device of each file present, so no separate step sets up
// directories; entries past the layout's file_count stay absent.
ModelLedFiles::ModelLedFiles(const LedLayout& layout, bool root) : layout_(layout), root_(root) {
  for (FileIndex file = 0; file < layout_.file_count; ++file) {
    renew(file);
  }
}

bool ModelLedFiles::fresh(FileIndex file) const {
  const File& entry = files_[file];
  return device_present(file) && entry.kind == Kind::kRegular && !entry.read_only &&
         entry.content == layout_.fresh_content(file);
}

// Each link the fuzzer makes leads to a file that is there (/dev/full).
bool ModelLedFiles::exists(FileIndex file) const {
  return device_present(file) && files_[file].kind != Kind::kAbsent;
}

// An absent file counts as writable because the open would create it, which needs only its
// directory. Being root overrides a read-only mode but does not help with a kOther entry.
bool ModelLedFiles::writable(FileIndex file) const {
  const File& entry = files_[file];
  return device_present(file) && (entry.kind == Kind::kAbsent ||
                                  (entry.kind == Kind::kRegular && (!entry.read_only || root_)));
}

void ModelLedFiles::write(FileIndex file, std::string_view text) {
  if (writable(file)) {
    // The read_only flag stays as it was: root rewriting a read-only file does not change its
    // mode, so fresh() still says no afterwards.
    files_[file].kind = Kind::kRegular;
    files_[file].content = text;
  }
}

const std::string* ModelLedFiles::read(FileIndex file) const {
  const File& entry = files_[file];
  return device_present(file) && entry.kind == Kind::kRegular ? &entry.content : nullptr;
}

// Brings back the directory and this one file; siblings lost to kMissingDevice stay absent until
// each is restored itself.
void ModelLedFiles::restore(FileIndex file, std::string_view content) {
  device_present_[layout_.files[file].device] = true;
  files_[file] = File{Kind::kRegular, false, std::string(content)};
}

void ModelLedFiles::break_file(FileIndex file, FileFault fault) {
  switch (fault) {
    case FileFault::kMissingDevice: {
      // Whatever the directory held is gone with it; recreating it brings back no file.
      const std::size_t device = layout_.files[file].device;
      device_present_[device] = false;
      for (FileIndex sibling = 0; sibling < layout_.file_count; ++sibling) {
        if (layout_.files[sibling].device == device) {
          files_[sibling] = File{};
        }
      }
      break;
    }
    case FileFault::kDirectoryInPlace:
    case FileFault::kLinkToDevFull:
    case FileFault::kDevFullNode:
      // The old content stays in the entry, but read() hides it for as long as the kind is kOther.
      files_[file].kind = Kind::kOther;
      break;
    case FileFault::kReadOnly:
      files_[file].read_only = true;
      break;
    case FileFault::kCount:
      break;
  }
}

}  // namespace qorlight::fuzz
