#include "light/light_obj/led_control.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstddef>
#include <cstring>

#include "light/light_obj/led_files.h"
#include "log/log.h"

namespace qorlight::led {
namespace {

using log::LogLevel;
using log::print_log;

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

// Gives the file at `path` the content `data` as one whole-file write; 0 or -1. No LED class
// file is a symbolic link, so one in its place is refused rather than written through (or, when
// dangling, created outside the LED tree). The directories on the way, /sys/class/leds/<name>
// itself a link into /sys/devices, are followed as usual.
int32_t replace_content(const char* path, const char* data, std::size_t length) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (fd < 0) {
    return -1;
  }
  const bool written = write_all(fd, data, length);
  // A failed close can mean the value never reached the file: it counts as a failed write.
  const bool closed = ::close(fd) == 0;
  return written && closed ? 0 : -1;
}

int32_t write_brightness(const ChannelFiles& files, int32_t brightness) {
  if (write_int(files.led_file, brightness) != 0) {
    print_log(LogLevel::kError, "write led_file error");
    return -1;
  }
  return 0;
}

// On time first: the off time is written only after the on time was.
int32_t write_delays(const ChannelFiles& files, int32_t on_time, int32_t off_time) {
  if (write_int(files.delay_on_file, on_time) != 0) {
    print_log(LogLevel::kError, "write delay_on_file error");
    return -1;
  }
  if (write_int(files.delay_off_file, off_time) != 0) {
    print_log(LogLevel::kError, "write delay_off_file error");
    return -1;
  }
  return 0;
}

struct ColorChannel {
  LedChannel channel;
  unsigned shift;
  const char* failure_message;
};

constexpr std::array<ColorChannel, 3> kColorChannels = {{
    {G_RED_LED, 16, "operate G_RED_LED error"},
    {G_GREEN_LED, 8, "operate G_GREEN_LED error"},
    {G_BLUE_LED, 0, "operate G_BLUE_LED error"},
}};

}  // namespace

int32_t write_int(const char* path, int32_t value) {
  std::array<char, kMaxDecimalLength> text{};
  const char* const end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  return replace_content(path, text.data(), static_cast<std::size_t>(end - text.data()));
}

int32_t write_text(const char* path, const char* text) {
  return replace_content(path, text, std::strlen(text));
}

int32_t set_bright_control(int32_t channel, int32_t brightness, int32_t on_time, int32_t off_time) {
  if (channel < G_RED_LED || channel > G_BLUE_LED) {
    print_log(LogLevel::kError, "set bright control parameter err");
    return -1;
  }
  const ChannelFiles& files = kChannelFiles[static_cast<std::size_t>(channel - G_RED_LED)];
  const bool blinking = on_time >= 1 && off_time >= 1;
  if constexpr (kSelectsTrigger) {
    // A brightness of 0 ends any trigger by itself. Else the trigger goes first: it is what
    // makes the kernel offer the delay files, and it must be gone before a steady brightness.
    if (brightness >= 1) {
      if (write_text(files.trigger_file, blinking ? "timer" : "none") != 0) {
        print_log(LogLevel::kError, "write trigger_file error");
        return -1;
      }
      if (blinking && write_delays(files, on_time, off_time) != 0) {
        return -1;
      }
    }
    return write_brightness(files, brightness);
  } else {
    if (write_brightness(files, brightness) != 0) {
      return -1;
    }
    return blinking ? write_delays(files, on_time, off_time) : 0;
  }
}

int32_t set_brightness_and_delay(uint32_t color, int32_t on_time, int32_t off_time) {
  for (const ColorChannel& step : kColorChannels) {
    const auto brightness = static_cast<int32_t>((color >> step.shift) & 0xFFU);
    const int32_t status = set_bright_control(step.channel, brightness, on_time, off_time);
    if (status != 0) {
      print_log(LogLevel::kError, step.failure_message);
      return status;
    }
  }
  return 0;
}

}  // namespace qorlight::led
