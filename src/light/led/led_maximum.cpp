// SPDX-License-Identifier: MIT
// Reading an LED's maximum: built only into the variants whose LEDs' maxima are read, so that a
// build that fixes them holds no code that reads a file.
#include "light/led/led_maximum.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstddef>

#include "log/log.h"
#include "qorlight/status.h"

namespace qorlight::led {
namespace {

// The longest content taken, and one byte more, to tell a longer content from it.
constexpr std::size_t kMaxBrightnessReadLength = kMaxBrightnessLength + 1;

// Reads the whole of a short file into `buffer` with one read; the length read, or -1 when the
// open or the read failed or the file does not fit.
ssize_t read_short_file(const char* path, std::array<char, kMaxBrightnessReadLength>& buffer) {
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) {
    return -1;
  }
  ssize_t length = 0;
  do {
    length = ::read(fd, buffer.data(), buffer.size());
  } while (length < 0 && errno == EINTR);
  ::close(fd);  // nothing was written, so its result tells nothing of what was read
  return length == static_cast<ssize_t>(buffer.size()) ? -1 : length;
}

}  // namespace

int32_t read_max_brightness(const char* path, int32_t& max) {
  std::array<char, kMaxBrightnessReadLength> buffer{};
  const ssize_t length = read_short_file(path, buffer);
  if (length <= 0) {
    return kStatusFailure;
  }
  const std::optional<int32_t> parsed =
      parse_max_brightness({buffer.data(), static_cast<std::size_t>(length)});
  if (!parsed) {
    return kStatusFailure;
  }
  max = *parsed;
  return kStatusSuccess;
}

bool LedMaximum::read(const char* max_brightness_file) {
  int32_t max = 0;
  if (read_max_brightness(max_brightness_file, max) != kStatusSuccess) {
    log::print_log(log::LogLevel::kError, "read max_brightness_file error");
    return false;
  }
  known_ = max;
  return true;
}

}  // namespace qorlight::led
