// SPDX-License-Identifier: MIT
#include "light/led/led_maximum.h"

#include "light/led/led_file.h"
#include "log/log.h"
#include "qorlight/status.h"

namespace qorlight::led {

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
