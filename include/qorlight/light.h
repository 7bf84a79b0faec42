// SPDX-License-Identifier: MIT
// The interface of the light operations.
#ifndef QORLIGHT_LIGHT_H
#define QORLIGHT_LIGHT_H

#include <cstdint>
#include <vector>

#include "qorlight/types.h"

namespace qorlight {

/// The four light operations, each returning a status code of "qorlight/status.h".
///
/// The interface is header-only so that a light service can implement it, for example as a mock.
/// The library's implementation is `LightObj`, whose operations state which status each returns,
/// what each logs and their thread-safety; below is only what every implementation keeps: who
/// owns the arguments. The interface itself holds no state, logs nothing and owns nothing.
class ILight {
 public:
  virtual ~ILight() = default;

  /// Appends the description of every light that can be driven to `lights`, which the caller
  /// owns with everything appended.
  virtual int32_t get_light_info(std::vector<QorLightInfo>& lights) const = 0;

  /// Shows one color with a flash effect on light `light_id`. `effect` stays the caller's and is
  /// only read during the call.
  virtual int32_t turn_on_light(int32_t light_id, const QorLightEffect& effect) const = 0;

  /// Shows a color from `colors`, steadily, on light `light_id`; takes the list over.
  virtual int32_t turn_on_multi_lights(int32_t light_id,
                                       std::vector<QorLightColor> colors) const = 0;

  /// Darkens light `light_id`.
  virtual int32_t turn_off_light(int32_t light_id) const = 0;

 protected:
  ILight() = default;
  ILight(const ILight&) = default;
  ILight& operator=(const ILight&) = default;
};

}  // namespace qorlight

#endif  // QORLIGHT_LIGHT_H
