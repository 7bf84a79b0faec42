// SPDX-License-Identifier: MIT
#include "light/led/led_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>

#include "light/led/led_variant.h"
#include "light/led/write_refusal.h"
#include "qorlight/status.h"

namespace qorlight::led {
namespace {

// "-2147483648", the longest decimal form of a 32-bit value.
constexpr std::size_t kMaxDecimalLength = 11;

bool write_all(int fd, const char* data, std::size_t length) {
  while (length > 0) {
    const ssize_t written = ::write(fd, data, length);
    if (written < 0 && errno == EINTR) {
      continue;
    }
    if (written <= 0) {
      return false;
    }
    data += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

// Gives the file at `path` the content `data` as one whole-file write. No LED class file is a
// symbolic link, so one in its place is refused rather than written through (or, when dangling,
// created outside the LED tree). The directories on the way, /sys/class/leds/<name> itself a link
// into /sys/devices, are followed as usual. No LED class file is a FIFO or a terminal either: the
// open never waits (a FIFO without a reader fails it at once, where a blocking open would hold the
// light lock until a reader came) and never takes a controlling terminal. Regular files and sysfs
// attributes ignore O_NONBLOCK.
WriteOutcome replace_content(const char* path, const char* data, std::size_t length) {
  const int fd = ::open(
      path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0644);
  if (fd < 0) {
    return WriteOutcome::kFailed;
  }
  if (!write_all(fd, data, length)) {
    // A sysfs attribute refuses a value it does not take with EINVAL at the write: a trigger
    // file the name of a trigger the kernel does not have.
    const bool refused = errno == EINVAL;
    ::close(fd);
    return refused ? WriteOutcome::kRefused : WriteOutcome::kFailed;
  }
  // A failed close can mean the value never reached the file: it counts as a failed write.
  return ::close(fd) == 0 ? WriteOutcome::kWritten : WriteOutcome::kFailed;
}

}  // namespace

int32_t write_int(const char* path, int32_t value) {
  std::array<char, kMaxDecimalLength> text{};
  const char* const end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return replace_content(path, text.data(), static_cast<std::size_t>(end - text.data())) ==
                 WriteOutcome::kWritten
             ? kStatusSuccess
             : kStatusFailure;
}

int32_t write_text(const char* path, std::string_view text) {
  return write_text_outcome(path, text) == WriteOutcome::kWritten ? kStatusSuccess : kStatusFailure;
}

WriteOutcome write_text_outcome(const char* path, std::string_view text) {
  if constexpr (kTestVariant) {
    // A file tree takes what a kernel refuses: the test program says what (write_refusal.h).
    if (write_refused(path, text)) {
      return WriteOutcome::kRefused;
    }
  }
  return replace_content(path, text.data(), text.size());
}

}  // namespace qorlight::led
