// SPDX-License-Identifier: MIT
#include "qorlight/light_obj.h"

#include "light/light_obj/light_state.h"
#include "log/log.h"
#include "qorlight/status.h"

namespace qorlight {

using log::LogLevel;
using log::print_log;

LightObj::LightObj() {
  // Key: the id requests use. light_id: what callers are told; -1 marks a light not driven here.
  light_table.emplace(detail::kBatteryLight, QorLightInfo{"battery", 1, 1, 2});
  light_table.emplace(detail::kNotificationLight, QorLightInfo{"notifications", 2, 1, 2});
  light_table.emplace(3, QorLightInfo{"attention", -1, 1, 2});
  light_table.emplace(4, QorLightInfo{"buttons", -1, 1, 2});
}

std::shared_ptr<LightObj> LightObj::get_instance() {
  // Built once, also under racing first calls; never destroyed, so a call made while the process
  // exits still finds the object.
  static const auto* const slot = new std::shared_ptr<LightObj>(new LightObj);
  return *slot;
}

int32_t LightObj::get_light_info(std::vector<QorLightInfo>& lights) const {
  if (light_table.empty()) {
    print_log(LogLevel::kError, "lightLists is null");
    return kStatusFailure;
  }
  for (const auto& entry : light_table) {
    const QorLightInfo& info = entry.second;
    if (info.light_id < 0) {
      print_log(LogLevel::kError, "not support light name: ", info.light_name);
      continue;
    }
    lights.push_back(info);
  }
  return kStatusSuccess;
}

}  // namespace qorlight
