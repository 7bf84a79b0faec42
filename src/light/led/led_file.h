// SPDX-License-Identifier: MIT
// Whole-file writes of LED class files, the LED writers' only way to the file system.
//
// Every write runs on the caller's thread, opens the file, replaces its content and closes it
// again; nothing is kept open and nothing is read back. None of them locks: they run under the
// light lock (include/qorlight/light_obj.h). The writers reach them through the logged writes
// (logged_writes.h), so that the benchmark can learn the writers' writes by linking them with a
// `write_int`, `write_text` and `write_text_outcome` of its own.
#ifndef QORLIGHT_SRC_LIGHT_LED_LED_FILE_H
#define QORLIGHT_SRC_LIGHT_LED_LED_FILE_H

#include <cstdint>
#include <string_view>

namespace qorlight::led {

/// Replaces the content of the file at `path` with `value` in decimal ("-1", "255"; no line end),
/// creating the file in an existing directory when it is missing. Returns 0, or -1 when the open,
/// a write or the close failed; a symbolic link as the file itself is never followed and fails
/// the open (links among the directories on the way are followed), and an open that would wait
/// (a FIFO without a reader) fails at once. Logs nothing and allocates nothing.
int32_t write_int(const char* path, int32_t value);

/// As `write_int`, with `text` ("timer", "255 0 128") as the new content.
int32_t write_text(const char* path, std::string_view text);

/// How a write ended.
enum class WriteOutcome {
  kWritten,  ///< the file holds the new content
  /// A write(2) failed with EINVAL: the file refused the text, as a trigger file refuses the name
  /// of a trigger the kernel does not have (its module is not loaded, or the kernel lacks it).
  kRefused,
  kFailed,  ///< the open, a write or the close failed otherwise
};

/// As `write_text`, telling a refusal apart from the other failures.
WriteOutcome write_text_outcome(const char* path, std::string_view text);

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_LED_FILE_H
