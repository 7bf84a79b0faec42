// SPDX-License-Identifier: MIT
// qorlight: driver library for the RGB indicator LED. Include this header for the whole API.
//
// The four functions below are what a light service calls. Each one forwards to the operation of
// the shared `LightObj` named in its comment and returns that operation's status unchanged (see
// "qorlight/status.h"); they add no check, log record or status of their own. All four are
// thread-safe. No exception leaves them, except std::bad_alloc when memory runs out.
#ifndef QORLIGHT_QORLIGHT_H
#define QORLIGHT_QORLIGHT_H

#include <cstdint>
#include <vector>

#include "qorlight/export.h"
#include "qorlight/light.h"
#include "qorlight/light_obj.h"
#include "qorlight/status.h"
#include "qorlight/types.h"

namespace qorlight {

/// Appends the battery and notification lights' descriptions to `lights`, which the caller keeps
/// owning with everything appended; `lights` must not be used by another thread during the call.
/// Statuses and records: `LightObj::get_light_info`.
QORLIGHT_EXPORT int32_t get_info(std::vector<QorLightInfo>& lights);

/// Shows one color with a flash effect on light `light_id`; `effect` is only read during the
/// call. Statuses and records: `LightObj::turn_on_light`.
QORLIGHT_EXPORT int32_t turn_on(int32_t light_id, const QorLightEffect& effect);

/// Shows a color from `colors` (move the list in: it becomes the library's) on light `light_id`.
/// Statuses and records: `LightObj::turn_on_multi_lights`.
QORLIGHT_EXPORT int32_t turn_on_multi(int32_t light_id, std::vector<QorLightColor> colors);

/// Darkens light `light_id`. Statuses and records: `LightObj::turn_off_light`.
QORLIGHT_EXPORT int32_t turn_off(int32_t light_id);

}  // namespace qorlight

#endif  // QORLIGHT_QORLIGHT_H
