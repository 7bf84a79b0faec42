// LED device control: the red, green and blue LED class devices, one channel at a time.
//
// Every operation runs on the caller's thread, opens each file it writes and closes it again,
// and never reads an LED file back. None of them locks: the light operations that call them hold
// the light lock.
#ifndef QORLIGHT_SRC_LIGHT_LIGHT_OBJ_LED_CONTROL_H
#define QORLIGHT_SRC_LIGHT_LIGHT_OBJ_LED_CONTROL_H

#include <cstdint>

namespace qorlight::led {

/// LED channel numbers, named in log messages as spelled here.
enum LedChannel : int32_t {
  G_RED_LED = 1,
  G_GREEN_LED = 2,
  G_BLUE_LED = 3,
};

/// Replaces the content of the file at `path` with `value` in decimal ("-1", "255"; no line end),
/// creating the file in an existing directory when it is missing. Returns 0, or -1 when the open,
/// a write or the close failed; a symbolic link as the file itself is never followed and fails
/// the open (links among the directories on the way are followed). Logs nothing and allocates
/// nothing.
int32_t write_int(const char* path, int32_t value);

/// As `write_int`, with the NUL-terminated `text` ("timer") as the new content.
int32_t write_text(const char* path, const char* text);

/// Sets one channel. It blinks when both times are at least 1, else it is steady. Writes, in
/// this order:
/// - the default build: `brightness` to its brightness file, then, when blinking, `on_time` to
///   delay_on and `off_time` to delay_off;
/// - a build that selects triggers (`kSelectsTrigger`): for a brightness of at least 1, "timer"
///   (blinking) or "none" (steady) to its trigger file, then, when blinking, the two times as
///   above; then the brightness. A brightness below 1 is written alone.
/// Stops at the first failed write and returns -1 after logging which file failed
/// ("write trigger_file error", "write led_file error", "write delay_on_file error",
/// "write delay_off_file error"); -1 with "set bright control parameter err" for a channel other
/// than 1, 2 and 3, writing nothing. Else returns 0.
int32_t set_bright_control(int32_t channel, int32_t brightness, int32_t on_time, int32_t off_time);

/// Shows the color 0x00RRGGBB (the top byte is ignored) by setting red, green and blue in that
/// order, each with the same times. Stops at the first failed channel, logs
/// "operate G_<COLOR>_LED error" after the channel's own record, and returns its status. Else 0.
int32_t set_brightness_and_delay(uint32_t color, int32_t on_time, int32_t off_time);

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LIGHT_OBJ_LED_CONTROL_H
