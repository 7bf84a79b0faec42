// Whole-file writes of LED class files, shared by the LED writers.
//
// Every write runs on the caller's thread, opens the file, replaces its content and closes it
// again; nothing is kept open and nothing is read back. None of them locks: the light operations
// that reach them hold the light lock.
#ifndef QORLIGHT_SRC_LIGHT_LIGHT_OBJ_LED_FILE_H
#define QORLIGHT_SRC_LIGHT_LIGHT_OBJ_LED_FILE_H

#include <cstdint>
#include <string_view>

namespace qorlight::led {

/// Replaces the content of the file at `path` with `value` in decimal ("-1", "255"; no line end),
/// creating the file in an existing directory when it is missing. Returns 0, or -1 when the open,
/// a write or the close failed; a symbolic link as the file itself is never followed and fails
/// the open (links among the directories on the way are followed). Logs nothing and allocates
/// nothing.
int32_t write_int(const char* path, int32_t value);

/// As `write_int`, with `text` ("timer", "255 0 128") as the new content.
int32_t write_text(const char* path, std::string_view text);

/// `write_int`, logging `failure_record` at error level when it fails. True when it succeeded.
bool write_int_or_log(const char* path, int32_t value, const char* failure_record);

/// `write_text`, logging `failure_record` at error level when it fails. True when it succeeded.
bool write_text_or_log(const char* path, std::string_view text, const char* failure_record);

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LIGHT_OBJ_LED_FILE_H
