// SPDX-License-Identifier: MIT
#include "light/light_obj/light_state.h"

namespace qorlight::detail {

// Both are constant-initialised, so they are ready before any code of the process runs.
std::mutex light_lock;
LightState battery_light_state;

}  // namespace qorlight::detail
