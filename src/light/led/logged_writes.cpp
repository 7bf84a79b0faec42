// SPDX-License-Identifier: MIT
// The LED writers' writes of one file each, with the record that a failed write logs.
#include "light/led/led_file.h"
#include "log/log.h"
#include "qorlight/status.h"

namespace qorlight::led {
namespace {

// Hands `written` back unchanged, so callers can chain writes with && and stop at the first
// failure, its record already logged.
bool logged(bool written, const char* failure_record) {
  if (!written) {
    log::print_log(log::LogLevel::kError, failure_record);
  }
  return written;
}

}  // namespace

bool write_text_or_log(const char* path, std::string_view text, const char* failure_record) {
  return logged(write_text(path, text) == kStatusSuccess, failure_record);
}

// Passes `brightness` on as given, with no check against the LED's maximum.
bool write_brightness(const char* led_file, int32_t brightness) {
  return logged(write_int(led_file, brightness) == kStatusSuccess, "write led_file error");
}

// `trigger` must be a non-null, null-terminated string, as it converts to a string_view here.
bool write_trigger(const char* trigger_file, const char* trigger) {
  return write_text_or_log(trigger_file, trigger, "write trigger_file error");
}

bool write_delays(const char* delay_on_file, const char* delay_off_file, int32_t on_time,
                  int32_t off_time) {
  // A failed on time skips the off time, so a call logs at most one record.
  return logged(write_int(delay_on_file, on_time) == kStatusSuccess, "write delay_on_file error") &&
         logged(write_int(delay_off_file, off_time) == kStatusSuccess,
                "write delay_off_file error");
}

}  // namespace qorlight::led
