// SPDX-License-Identifier: MIT
// How a color byte maps to an LED's own range, and each LED's maximum.
#ifndef QORLIGHT_SRC_LIGHT_LED_LED_MAXIMUM_H
#define QORLIGHT_SRC_LIGHT_LED_LED_MAXIMUM_H

#include <cstdint>

namespace qorlight::led {

/// The brightness that shows the color byte `byte` (0 to 255) on an LED whose max_brightness is
/// `max` (at least 1): 0 for 0; else `byte` × `max` / 255 rounded to the nearest, and at least 1,
/// so that 255 gives `max`, every lit byte lights the LED, and `max` 255 gives `byte` itself.
constexpr int32_t level_of(uint32_t byte, int32_t max) {
  if (byte == 0) {
    return 0;
  }
  const int64_t level = (int64_t{byte} * max + 127) / 255;
  return level < 1 ? 1 : static_cast<int32_t>(level);
}

/// One LED's max_brightness: fixed by the build (QORLIGHT_LED_MAX_BRIGHTNESS), or, where the build
/// reads it (auto), read from the LED's max_brightness file by the first call that needs it and
/// kept for the life of the process. Not thread-safe: the light operations that reach it hold the
/// light lock.
class LedMaximum {
 public:
  /// A maximum that is read when first needed.
  constexpr LedMaximum() = default;
  /// The maximum `fixed` (at least 1), or, for 0, one that is read when first needed.
  constexpr explicit LedMaximum(int32_t fixed) : known_(fixed) {}

  /// Sets `max` to the maximum, reading `max_brightness_file` first when it is not known yet.
  /// False after logging "read max_brightness_file error" when the file cannot be read or holds
  /// no maximum; nothing is kept then, so the next call reads it again.
  bool get(const char* max_brightness_file, int32_t& max) {
    if (known_ == 0 && !read(max_brightness_file)) {
      return false;
    }
    max = known_;
    return true;
  }

 private:
  bool read(const char* max_brightness_file);

  int32_t known_ = 0;  // 0 while not known
};

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_LED_MAXIMUM_H
