// SPDX-License-Identifier: MIT
#include <cstddef>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "light/light_obj/light_state.h"
#include "light/light_obj/turn_on.h"
#include "log/log.h"
#include "qorlight/light_obj.h"
#include "qorlight/status.h"

namespace qorlight {
namespace {

using log::LogLevel;
using log::print_log;

int32_t on_mult_light_validity_judgment(
    const std::unordered_map<int32_t, QorLightInfo>& light_table, int32_t light_id,
    const std::vector<QorLightColor>& colors) {
  if (!detail::is_led_light(light_id)) {
    print_log(LogLevel::kError, "on_mult_light_validity_judgment: id not supported");
    return kStatusLightNotSupported;
  }
  // Cannot throw: the table holds ids 1 to 4 from construction on.
  const int32_t light_number = light_table.at(light_id).light_number;
  // Compared as sizes, so that no list length can wrap into the accepted range.
  if (colors.empty() || light_number < 1 ||
      colors.size() > static_cast<std::size_t>(light_number)) {
    print_log(LogLevel::kError, "num of multiLights out of range");
    return kStatusInvalidParameter;
  }
  return kStatusSuccess;
}

}  // namespace

int32_t LightObj::turn_on_multi_lights(int32_t light_id, std::vector<QorLightColor> colors) const {
  // Owned here, so the list is released inside the call on every path.
  const std::vector<QorLightColor> owned_colors = std::move(colors);
  const std::lock_guard<std::mutex> guard(detail::light_lock);

  const int32_t verdict = on_mult_light_validity_judgment(light_table, light_id, owned_colors);
  if (verdict != kStatusSuccess) {
    print_log(LogLevel::kError, "turn_on_multi_lights: parameter is false, ret is %", verdict);
    return verdict;
  }
  const QorLightEffect steady_first_color{owned_colors.front(), QorLightFlashEffect{}};
  const int32_t status = detail::turn_on_light_locked(light_id, steady_first_color);
  if (status != kStatusSuccess) {
    print_log(LogLevel::kError, "turn_on_multi_lights: turn_on_light failed");
    return status;
  }
  return kStatusSuccess;
}

}  // namespace qorlight
