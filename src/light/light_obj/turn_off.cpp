// SPDX-License-Identifier: MIT
#include <mutex>

#include "light/led/led_control.h"
#include "light/light_obj/light_state.h"
#include "log/log.h"
#include "qorlight/light_obj.h"
#include "qorlight/status.h"

namespace qorlight {

using log::LogLevel;
using log::print_log;

// Both accepted ids darken the same LEDs; the status of that write is what the caller gets.
int32_t LightObj::turn_off_light(int32_t light_id) const {
  const std::lock_guard<std::mutex> guard(detail::light_lock);
  if (!detail::is_led_light(light_id)) {
    print_log(LogLevel::kError, "light id is error, id is %", light_id);
    return kStatusLightNotSupported;
  }
  const int32_t status = led::turn_off_leds();
  // Cleared even when darkening failed, since a color left here would make set_light_notification
  // skip later notifications.
  if (light_id == detail::kBatteryLight) {
    detail::battery_light_state = LightState{};
  }
  return status;
}

}  // namespace qorlight
