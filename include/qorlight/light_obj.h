// SPDX-License-Identifier: MIT
// The library's one light object: the light table and the light operations.
#ifndef QORLIGHT_LIGHT_OBJ_H
#define QORLIGHT_LIGHT_OBJ_H

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "qorlight/export.h"
#include "qorlight/light.h"
#include "qorlight/types.h"

namespace qorlight {

/// The shared light object behind the four exported functions.
///
/// Lights 1 ("battery") and 2 ("notifications") share the red, green and blue LEDs under
/// /sys/class/leds: three LED class devices, or one multicolor LED class device, as the build
/// chose (README: "Which LED driver does your device have?"). Lights 3 ("attention") and
/// 4 ("buttons") are known but cannot be driven. The battery light has priority: while it shows a
/// color, turning the notification light on succeeds and changes nothing.
///
/// Thread-safety: every operation may be called from any thread at any time. Turn-on, multi-color
/// turn-on and turn-off are serialised by one process-wide lock held for the whole call, so the
/// LED files and the battery light's remembered state always change as one unit. `get_light_info`
/// reads the immutable table without that lock. No operation is async-signal-safe, so none may be
/// called from a signal handler, nor, after fork() in a multi-threaded process, by the child before
/// it calls exec (POSIX allows it only async-signal-safe calls until then).
///
/// Logging: failures are logged at error level (6), the battery priority notice at info level
/// (4), each through the platform log service. A value in a message (a light id, a status, a
/// light name) is shown as "<private>" while the privacy switch is on and debug mode is off.
class LightObj final : public ILight {
 public:
  /// Returns a reference to the shared object, building it with its light table on the first call
  /// (exactly once, also when first calls race). The caller holds one counted reference and may
  /// drop it at any time; the library keeps its own, so the object lives until the process ends.
  /// Logs nothing; never fails. Thread-safe.
  QORLIGHT_EXPORT static std::shared_ptr<LightObj> get_instance();

  /// Appends a copy of the description of each drivable light, battery {1, 1, 2} and notifications
  /// {2, 1, 2} (light_id, light_number, light_type), in no fixed order, to the end of `lights`.
  /// Records already in `lights` stay; the caller owns the appended records. Logs
  /// "not support light name: " with the name as a private value for each light that cannot be
  /// driven. Returns 0; -1 with "lightLists is null" only for an empty table. Takes no lock: calls
  /// from several threads are safe as long as each appends to a list of its own.
  QORLIGHT_EXPORT int32_t get_light_info(std::vector<QorLightInfo>& lights) const override;

  /// Shows `effect` on light 1 or 2: the red, green and blue bytes as LED brightness, blinking
  /// with `on_time`/`off_time` for flash modes 1 and 2, steady for mode 0. In a build that
  /// breathes (QORLIGHT_LED_BREATHING), mode 2 instead fades each LED in and out over `on_time`
  /// with the kernel's pattern trigger, then leaves it dark for `off_time`; an LED where a fade
  /// cannot show, or whose kernel has no pattern trigger, blinks as mode 1, and for the latter the
  /// call logs the info notice "pattern trigger not available, blinking" once. A turn-on of light 1
  /// is remembered (also when the LEDs then fail); a turn-on of light 2 while the remembered
  /// battery color is not black returns 0, logs the info notice
  /// "set_light_notification not set for battery_light is on" and changes nothing.
  /// `effect` is only read during the call.
  ///
  /// Returns 0; -2 for a light id other than 1 and 2; -3 for a flash mode other than 0, 1 and 2, or
  /// a blinking mode with a time below 1; -1 when an LED file could not be written. A refused
  /// request logs its reason, then "turn_on_light: parameter is false, ret is %" with the status
  /// as a private value. An LED failure logs the file that could not be written ("write led_file
  /// error" for brightness, "write delay_on_file error", "write delay_off_file error", and in the
  /// builds that write them "write trigger_file error", "write multi_intensity_file error" and
  /// "write pattern_file error"),
  /// then the LED ("operate G_RED_LED error", "operate G_GREEN_LED error", "operate G_BLUE_LED
  /// error"; one multicolor LED: "operate G_RGB_LED error"); the writes before the failed file
  /// stay and nothing after it is written. Which files each LED mode writes, in which order, the
  /// LED writers state (src/light/led/). Holds the process-wide lock for the whole call.
  QORLIGHT_EXPORT int32_t turn_on_light(int32_t light_id,
                                        const QorLightEffect& effect) const override;

  /// Shows the first of `colors`, steadily, on light 1 or 2, exactly as `turn_on_light` would.
  /// The list is taken over and released before the call returns.
  ///
  /// Returns 0; -2 for a light id other than 1 and 2; -3 when `colors` is empty or longer than the
  /// light's `light_number` (1); otherwise the failure status of `turn_on_light`, after its own
  /// records and "turn_on_multi_lights: turn_on_light failed". A refused request logs its reason,
  /// then "turn_on_multi_lights: parameter is false, ret is %" with the status as a private value.
  /// Holds the process-wide lock for the whole call, its turn-on included.
  QORLIGHT_EXPORT int32_t turn_on_multi_lights(int32_t light_id,
                                               std::vector<QorLightColor> colors) const override;

  /// Darkens the LEDs, whatever they showed; for light 1 it then forgets the battery light's
  /// color, so notifications show again.
  ///
  /// Returns 0; -2 with "light id is error, id is %" and the id as a private value for a light id
  /// other than 1 and 2 (nothing written); -1 when a brightness file could not be written,
  /// logging "write led_file error" for each such file. Holds the process-wide lock for the whole
  /// call.
  QORLIGHT_EXPORT int32_t turn_off_light(int32_t light_id) const override;

  LightObj(const LightObj&) = delete;
  LightObj& operator=(const LightObj&) = delete;
  ~LightObj() override = default;

 private:
  LightObj();

  /// The four logical lights by request id; filled by the constructor, never changed after.
  std::unordered_map<int32_t, QorLightInfo> light_table;
};

}  // namespace qorlight

#endif  // QORLIGHT_LIGHT_OBJ_H
