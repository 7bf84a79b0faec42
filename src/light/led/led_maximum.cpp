#include "light/led/led_maximum.h"

#include "light/led/led_file.h"
#include "log/log.h"
#include "qorlight/status.h"

namespace qorlight::led {

bool LedMaximum::get(const char* max_brightness_file, int32_t& max) {
  if (known_ == 0) {
    int32_t read = 0;
    if (read_max_brightness(max_brightness_file, read) != kStatusSuccess) {
      log::print_log(log::LogLevel::kError, "read max_brightness_file error");
      return false;
    }
    known_ = read;
  }
  max = known_;
  return true;
}

}  // namespace qorlight::led
