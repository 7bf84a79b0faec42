// SPDX-License-Identifier: MIT
// Whole-file writes of LED class files, shared by the LED writers.
//
// Every write runs on the caller's thread, opens the file, replaces its content and closes it
// again; nothing is kept open and nothing is read back. None of them locks: the light operations
// that reach them hold the light lock. Only `write_int` and `write_text` reach the file system
// (led_file.cpp); the logged writes are made of them (logged_writes.cpp), so that the benchmark
// can learn the writers' writes by linking them with a `write_int` and `write_text` of its own.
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

/// Reads an LED's max_brightness from the file at `path` into `max`, as `parse_max_brightness`
/// (led_maximum.h) takes its content. Returns 0, or -1 when
/// the file cannot be opened (a symbolic link as the file itself is not followed, and an open that
/// would wait fails at once) or read, or holds anything else; `max` is then left alone. Logs
/// nothing and allocates nothing.
int32_t read_max_brightness(const char* path, int32_t& max);

/// As `write_int`, with `text` ("timer", "255 0 128") as the new content.
int32_t write_text(const char* path, std::string_view text);

/// `write_text`, logging `failure_record` at error level when it fails. True when it succeeded.
bool write_text_or_log(const char* path, std::string_view text, const char* failure_record);

/// The writes both LED writers make, each logging its file's record (the records of
/// `LightObj::turn_on_light`) at error level when it fails and true when it succeeded:
/// `brightness` to a brightness file, `trigger` ("none", "timer") to a trigger file, and the
/// blink times to the delay files, the off time only after the on time was written.
bool write_brightness(const char* led_file, int32_t brightness);
bool write_trigger(const char* trigger_file, const char* trigger);
bool write_delays(const char* delay_on_file, const char* delay_off_file, int32_t on_time,
                  int32_t off_time);

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_LED_FILE_H
