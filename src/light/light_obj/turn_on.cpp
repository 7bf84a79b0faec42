// SPDX-License-Identifier: MIT
#include "light/light_obj/turn_on.h"

#include <mutex>

#include "light/led/flash.h"
#include "light/led/led_control.h"
#include "light/led/led_variant.h"
#include "light/light_obj/light_state.h"
#include "log/log.h"
#include "qorlight/light_obj.h"
#include "qorlight/status.h"

namespace qorlight {
namespace {

using log::LogLevel;
using log::print_log;

uint32_t compose_color(const ColorValue& color) {
  return (uint32_t{color.red} << 16) | (uint32_t{color.green} << 8) | uint32_t{color.blue};
}

int32_t on_light_validity_judgment(int32_t light_id, const QorLightEffect& effect) {
  if (!detail::is_led_light(light_id)) {
    print_log(LogLevel::kError, "on_light_validity_judgment: id not supported");
    return kStatusLightNotSupported;
  }
  const QorLightFlashEffect& flash = effect.flash_effect;
  // Unsigned, so that every negative mode is refused with the modes above 2.
  if (static_cast<uint32_t>(flash.flash_mode) > 2) {
    print_log(LogLevel::kError, "flashMode not supported");
    return kStatusInvalidParameter;
  }
  if (led::flash_mode_blinks(flash.flash_mode) && (flash.on_time < 1 || flash.off_time < 1)) {
    print_log(LogLevel::kError, "flash_effect parameter error");
    return kStatusInvalidParameter;
  }
  return kStatusSuccess;
}

// The notification light shares the LEDs with the battery light and yields to it.
int32_t set_light_notification(uint32_t color, const led::Flash& flash) {
  if ((detail::battery_light_state.color & led::kRgbMask) != 0) {
    print_log(LogLevel::kInfo, "set_light_notification not set for battery_light is on");
    return kStatusSuccess;
  }
  return led::set_brightness_and_delay(color, flash);
}

}  // namespace

namespace detail {

int32_t turn_on_light_locked(int32_t light_id, const QorLightEffect& effect) {
  const int32_t verdict = on_light_validity_judgment(light_id, effect);
  if (verdict != kStatusSuccess) {
    print_log(LogLevel::kError, "turn_on_light: parameter is false, ret is %", verdict);
    return verdict;
  }
  const uint32_t color = compose_color(effect.light_color.color_value);
  // The one place a request's flash is told: an accepted blinking mode has both times, and
  // mode 2 breathes where the build does.
  const led::Flash flash = led::flash_of(effect.flash_effect, led::kVariantFlags);

  if (light_id == detail::kNotificationLight) {
    return set_light_notification(color, flash);
  }
  // Remembered before the LEDs are driven, and kept even when they fail: the battery light holds
  // the notification light back from the moment it is asked for.
  const QorLightFlashEffect& asked = effect.flash_effect;
  battery_light_state = LightState{color, asked.flash_mode, asked.on_time, asked.off_time};
  return led::set_brightness_and_delay(color, flash);
}

}  // namespace detail

int32_t LightObj::turn_on_light(int32_t light_id, const QorLightEffect& effect) const {
  const std::lock_guard<std::mutex> guard(detail::light_lock);
  return detail::turn_on_light_locked(light_id, effect);
}

}  // namespace qorlight
