// The interface of the light operations.
#ifndef QORLIGHT_LIGHT_H
#define QORLIGHT_LIGHT_H

#include <cstdint>
#include <vector>

#include "qorlight/types.h"

namespace qorlight {

/// The four light operations, each returning a status code from "qorlight/status.h".
///
/// The interface is header-only so that a light service can implement it, for example as a mock.
/// The library's implementation is `LightObj`, whose operations document their statuses, logs and
/// thread-safety; the contract of each operation below is the part every implementation keeps.
/// The interface itself holds no state, logs nothing and owns nothing; whether an implementation
/// may be called from several threads at once is that implementation's contract (`LightObj`'s
/// may).
class ILight {
 public:
  virtual ~ILight() = default;

  /// Appends the description of every light that can be driven to `lights`, which the caller
  /// owns with everything appended. Returns 0, or -1 when there is no light to describe.
  virtual int32_t get_light_info(std::vector<QorLightInfo>& lights) const = 0;

  /// Shows one color with a flash effect on light `light_id`. `effect` stays the caller's and is
  /// only read during the call. Returns 0, -1 (an LED write failed), -2 (light id not supported)
  /// or -3 (flash effect not accepted).
  virtual int32_t turn_on_light(int32_t light_id, const QorLightEffect& effect) const = 0;

  /// Shows a color from `colors`, steadily, on light `light_id`; takes the list over. Returns 0,
  /// -1 (an LED write failed), -2 (light id not supported) or -3 (number of colors not accepted).
  virtual int32_t turn_on_multi_lights(int32_t light_id,
                                       std::vector<QorLightColor> colors) const = 0;

  /// Darkens light `light_id`. Returns 0, -1 (an LED write failed) or -2 (light id not
  /// supported).
  virtual int32_t turn_off_light(int32_t light_id) const = 0;

 protected:
  ILight() = default;
  ILight(const ILight&) = default;
  ILight& operator=(const ILight&) = default;
};

}  // namespace qorlight

#endif  // QORLIGHT_LIGHT_H
