// SPDX-License-Identifier: MIT
// The single-light turn-on, for the operations that already hold the light lock.
#ifndef QORLIGHT_SRC_LIGHT_LIGHT_OBJ_TURN_ON_H
#define QORLIGHT_SRC_LIGHT_LIGHT_OBJ_TURN_ON_H

#include <cstdint>

#include "qorlight/types.h"

namespace qorlight::detail {

/// `LightObj::turn_on_light` without taking the lock: the caller holds `light_lock`.
int32_t turn_on_light_locked(int32_t light_id, const QorLightEffect& effect);

}  // namespace qorlight::detail

#endif  // QORLIGHT_SRC_LIGHT_LIGHT_OBJ_TURN_ON_H
