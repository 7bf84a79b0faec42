// SPDX-License-Identifier: MIT
// The LED writers' writes of one file each, with the record that a failed write logs (the records
// of `LightObj::turn_on_light`). Inline, so that a build holds only the writes its writer makes.
#ifndef QORLIGHT_SRC_LIGHT_LED_LOGGED_WRITES_H
#define QORLIGHT_SRC_LIGHT_LED_LOGGED_WRITES_H

#include <cstdint>
#include <string_view>

#include "light/led/breathing_pattern.h"
#include "light/led/flash.h"
#include "light/led/led_file.h"
#include "log/log.h"
#include "qorlight/status.h"

namespace qorlight::led {

/// `written`, after logging `failure_record` at error level when it is false.
inline bool logged(bool written, const char* failure_record) {
  if (!written) {
    log::print_log(log::LogLevel::kError, failure_record);
  }
  return written;
}

/// `write_text`, logging `failure_record` when it fails. True when it succeeded.
inline bool write_text_or_log(const char* path, std::string_view text, const char* failure_record) {
  return logged(write_text(path, text) == kStatusSuccess, failure_record);
}

/// `brightness` to a brightness file; true when it succeeded.
inline bool write_brightness(const char* led_file, int32_t brightness) {
  return logged(write_int(led_file, brightness) == kStatusSuccess, "write led_file error");
}

/// `trigger` ("none", "timer") to the trigger file of an LED that has one; nothing, and true, for
/// a null `trigger_file`: the LED has no trigger (a kernel built without LED triggers).
inline bool select_trigger(const char* trigger_file, const char* trigger) {
  return trigger_file == nullptr ||
         write_text_or_log(trigger_file, trigger, "write trigger_file error");
}

/// The blink's times to the delay files, the off time only after the on time was written; true
/// when both succeeded.
inline bool write_delays(const char* delay_on_file, const char* delay_off_file,
                         const Blinking& blinking) {
  return logged(write_int(delay_on_file, blinking.on_time) == kStatusSuccess,
                "write delay_on_file error") &&
         logged(write_int(delay_off_file, blinking.off_time) == kStatusSuccess,
                "write delay_off_file error");
}

/// How the writes of one LED (a separate channel, or a multicolor LED) ended.
enum class LedWrites {
  kDone,            ///< every write succeeded
  kBlinkedInstead,  ///< every write succeeded, a blink in place of a breath: no pattern trigger
  kFailed,          ///< a write failed, after logging its file's record
};

/// `kDone` when `written`, else `kFailed`.
constexpr LedWrites done_if(bool written) {
  return written ? LedWrites::kDone : LedWrites::kFailed;
}

/// Logs the record of a call whose LEDs blink because the kernel has no pattern trigger, at info
/// level: once per call, however many of its LEDs fell back.
inline void log_no_pattern_trigger() {
  log::print_log(log::LogLevel::kInfo, "pattern trigger not available, blinking");
}

/// The status of a turn-on whose one LED's writes ended as `written`: after a failure, logs
/// `led_record` (the LED's record: "operate G_RGB_LED error", ...) and gives -1; after a blink in
/// place of a breath, which only LEDs that breathe (`kBreathes`) write, logs that record
/// (`log_no_pattern_trigger`) and gives 0; else 0.
template <bool kBreathes>
int32_t status_of_led_writes(LedWrites written, const char* led_record) {
  if (written == LedWrites::kFailed) {
    log::print_log(log::LogLevel::kError, led_record);
    return kStatusFailure;
  }
  if constexpr (kBreathes) {
    if (written == LedWrites::kBlinkedInstead) {
      log_no_pattern_trigger();
    }
  }
  return kStatusSuccess;
}

/// How selecting the pattern trigger ended.
enum class PatternTrigger {
  kSelected,
  kMissing,  ///< the kernel refused the name (EINVAL): it has no pattern trigger
  kFailed,   ///< any other failure, after logging "write trigger_file error"
};

/// "pattern" to the trigger file `trigger_file`. Activating the trigger turns the LED off and
/// makes its pattern and repeat files anew, repeat at -1 (forever).
inline PatternTrigger select_pattern_trigger(const char* trigger_file) {
  switch (write_text_outcome(trigger_file, "pattern")) {
    case WriteOutcome::kWritten:
      return PatternTrigger::kSelected;
    case WriteOutcome::kRefused:
      return PatternTrigger::kMissing;
    case WriteOutcome::kFailed:
      break;
  }
  log::print_log(log::LogLevel::kError, "write trigger_file error");
  return PatternTrigger::kFailed;
}

/// The pattern of `breathing` at `peak` (`pattern_text`) to a pattern file, which starts it;
/// true when it succeeded, else false after logging "write pattern_file error".
inline bool write_pattern(const char* pattern_file, const Breathing& breathing, int32_t peak) {
  return write_text_or_log(pattern_file, pattern_text(breathing, peak).view(),
                           "write pattern_file error");
}

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_LOGGED_WRITES_H
