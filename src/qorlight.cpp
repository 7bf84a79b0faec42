// SPDX-License-Identifier: MIT
// The exported functions: each forwards to the shared light object and returns its status as is.
// The reference taken here is released by its destructor on every way out.
#include "qorlight/qorlight.h"

#include <utility>

namespace qorlight {

int32_t get_info(std::vector<QorLightInfo>& lights) {
  return LightObj::get_instance()->get_light_info(lights);
}

int32_t turn_on(int32_t light_id, const QorLightEffect& effect) {
  return LightObj::get_instance()->turn_on_light(light_id, effect);
}

int32_t turn_on_multi(int32_t light_id, std::vector<QorLightColor> colors) {
  return LightObj::get_instance()->turn_on_multi_lights(light_id, std::move(colors));
}

int32_t turn_off(int32_t light_id) { return LightObj::get_instance()->turn_off_light(light_id); }

}  // namespace qorlight
