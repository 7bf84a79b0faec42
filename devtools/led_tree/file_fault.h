// SPDX-License-Identifier: MIT
// What an LED file holds before any call writes it, and the ways a file can be broken: one
// vocabulary for the tests' `LedTree` and the fuzzer's own tree.
#ifndef QORLIGHT_DEVTOOLS_LED_TREE_FILE_FAULT_H
#define QORLIGHT_DEVTOOLS_LED_TREE_FILE_FAULT_H

#include <cstdint>

namespace qorlight::testing {

/// What a file holds before any call writes it. Longer than any value, so that a write that did
/// not truncate shows up.
inline constexpr const char* kUntouched = "untouched";

/// How a file can be broken. The fuzzer picks a fault by its number, so its corpus keeps its
/// meaning only while each kind keeps its place: a new kind goes last, before `kCount`.
enum class FileFault : uint8_t {
  kMissingDevice,     ///< the file's whole device directory is gone
  kDirectoryInPlace,  ///< a directory stands where the file should be
  kLinkToDevFull,     ///< a link to /dev/full: the library does not follow it, so the open fails
  kReadOnly,          ///< mode 0444; ignored by a process running as root
  kDevFullNode,       ///< /dev/full's device node: it opens, but every write fails with ENOSPC.
                      ///< Making one needs root, so only the fuzzer's tree makes it, and without
                      ///< root a `kLinkToDevFull` in its place, which fails the write alike.
  kCount,             ///< how many kinds there are
};

}  // namespace qorlight::testing

#endif  // QORLIGHT_DEVTOOLS_LED_TREE_FILE_FAULT_H
