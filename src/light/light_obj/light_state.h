// SPDX-License-Identifier: MIT
// What the light operations share across calls, and the lock that serialises them.
#ifndef QORLIGHT_SRC_LIGHT_LIGHT_OBJ_LIGHT_STATE_H
#define QORLIGHT_SRC_LIGHT_LIGHT_OBJ_LIGHT_STATE_H

#include <cstdint>
#include <mutex>

#include "qorlight/types.h"

namespace qorlight::detail {

/// The ids of the two lights shown on the LEDs.
inline constexpr int32_t kBatteryLight = 1;
inline constexpr int32_t kNotificationLight = 2;

/// Whether `light_id` names one of the two lights shown on the LEDs. Every other id is refused,
/// lights 3 and 4 of the table included.
constexpr bool is_led_light(int32_t light_id) {
  return light_id == kBatteryLight || light_id == kNotificationLight;
}

/// Held for the whole of each turn-on, multi-color turn-on and turn-off, so that the LED files
/// and `battery_light_state` change as one unit.
extern std::mutex light_lock;

/// The battery light's last accepted turn-on; all zero while it is off. Guarded by `light_lock`.
extern LightState battery_light_state;

}  // namespace qorlight::detail

#endif  // QORLIGHT_SRC_LIGHT_LIGHT_OBJ_LIGHT_STATE_H
