// SPDX-License-Identifier: MIT
// The records that cross the library's boundary: light descriptions, colors and flash effects.
//
// All records are plain values. `T{}` (and a default-initialised `T`) is all zero; only
// `QorLightInfo` owns memory, its name, which a copy of the record copies with it (the implicit
// copy constructor: the record declares none). The layouts of
// the fixed-size records are part of the binary interface and are checked below. The records share
// nothing: a record may be used from any thread, though not written by one thread while another
// uses it, like any value. Nothing here logs or returns a status.
#ifndef QORLIGHT_TYPES_H
#define QORLIGHT_TYPES_H

#include <cstddef>
#include <cstdint>
#include <string>

#include "qorlight/export.h"

namespace qorlight {

/// The description of one logical light, as `get_info` hands it out.
struct QorLightInfo {
  std::string light_name;  ///< "battery", "notifications", "attention" or "buttons".
  int32_t light_id = 0;    ///< Id reported to callers; negative for a light that cannot be driven.
  int32_t light_number = 0;  ///< Largest number of colors a multi-color request may carry.
  int32_t light_type = 0;    ///< Type code, reported only.
};

/// How a light blinks. Mode 0 is steady, 1 and 2 blink; times are milliseconds.
struct QorLightFlashEffect {
  int32_t flash_mode = 0;
  int32_t on_time = 0;
  int32_t off_time = 0;
};

/// One color of the three LEDs, laid out as four bytes aligned like a 32-bit integer.
struct alignas(uint32_t) ColorValue {
  uint8_t red = 0;
  uint8_t green = 0;
  uint8_t blue = 0;
  uint8_t reserved = 0;  ///< Carried with the color; the library never reads it.
};

/// One element of the color list given to `turn_on_multi`.
struct QorLightColor {
  ColorValue color_value;
};

/// A color with a flash effect: the argument of `turn_on`.
struct QorLightEffect {
  QorLightColor light_color;
  QorLightFlashEffect flash_effect;

  /// Returns a copy of the 16 bytes stored at `effect`, taken as they are with no check of any
  /// field; a null `effect` gives `QorLightEffect{}`. Reads nothing after it returns and logs
  /// nothing. Thread-safe.
  QORLIGHT_EXPORT static QorLightEffect from_ptr(const QorLightEffect* effect);
};

/// The last setting shown on a light. Unlike `QorLightEffect`, the color is one value 0x00RRGGBB.
struct LightState {
  uint32_t color = 0;
  int32_t flash_mode = 0;
  int32_t on_time = 0;
  int32_t off_time = 0;
};

static_assert(sizeof(QorLightFlashEffect) == 12 && alignof(QorLightFlashEffect) == 4);
static_assert(offsetof(QorLightFlashEffect, on_time) == 4);
static_assert(offsetof(QorLightFlashEffect, off_time) == 8);
static_assert(sizeof(ColorValue) == 4 && alignof(ColorValue) == alignof(uint32_t));
static_assert(offsetof(ColorValue, green) == 1 && offsetof(ColorValue, blue) == 2);
static_assert(offsetof(ColorValue, reserved) == 3);
static_assert(sizeof(QorLightColor) == 4 && alignof(QorLightColor) == alignof(uint32_t));
static_assert(sizeof(QorLightEffect) == 16 && alignof(QorLightEffect) == 4);
static_assert(offsetof(QorLightEffect, light_color) == 0);
static_assert(offsetof(QorLightEffect, flash_effect) == 4);
static_assert(sizeof(LightState) == 16 && alignof(LightState) == 4);
static_assert(offsetof(LightState, flash_mode) == 4);
static_assert(offsetof(LightState, on_time) == 8);
static_assert(offsetof(LightState, off_time) == 12);

}  // namespace qorlight

#endif  // QORLIGHT_TYPES_H
