// SPDX-License-Identifier: MIT
// How a color byte maps to an LED's own range, and each LED's maximum and how it is read.
#ifndef QORLIGHT_SRC_LIGHT_LED_LED_MAXIMUM_H
#define QORLIGHT_SRC_LIGHT_LED_LED_MAXIMUM_H

#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <system_error>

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

/// The longest max_brightness file content taken: "2147483647\n".
inline constexpr std::size_t kMaxBrightnessLength = 11;

/// The maximum that `text`, the content of a max_brightness file, gives: decimal digits with an
/// optional trailing newline, at most `kMaxBrightnessLength` bytes in all, from 1 to 2147483647;
/// none for anything else. Allocates nothing.
inline std::optional<int32_t> parse_max_brightness(std::string_view text) {
  if (text.size() > kMaxBrightnessLength) {
    return std::nullopt;
  }
  if (!text.empty() && text.back() == '\n') {
    text.remove_suffix(1);
  }
  int32_t value = 0;
  // from_chars takes a leading '-', which a maximum never has.
  if (text.empty() || text.front() == '-') {
    return std::nullopt;
  }
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1) {
    return std::nullopt;
  }
  return value;
}

/// Reads an LED's max_brightness from the file at `path` into `max`, as `parse_max_brightness`
/// takes its content, with one read: a sysfs attribute gives its whole value to the first.
/// Returns 0, or -1 when the file cannot be opened (a symbolic link as the file itself is not
/// followed, and an open that would wait fails at once) or read, or holds anything else; `max` is
/// then left alone. Logs nothing and allocates nothing. Defined only where the build reads its
/// LEDs' maxima (led_maximum.cpp).
int32_t read_max_brightness(const char* path, int32_t& max);

/// One LED's max_brightness where the build reads it (QORLIGHT_LED_MAX_BRIGHTNESS auto, and the
/// discover build): read from the LED's max_brightness file by the first call that needs it and
/// kept for the life of the process. A build that fixes the maximum has none (the writers take
/// its `kMaxBrightness` instead). It runs under the light lock (include/qorlight/light_obj.h).
class LedMaximum {
 public:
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
