// SPDX-License-Identifier: MIT
// The LED class files that the LED writers write, one set per LED class device: fixed at build
// time (led_files.h, generated for each build variant) or found at run time (discovered_leds.cpp).
#ifndef QORLIGHT_SRC_LIGHT_LED_LED_FILE_TABLES_H
#define QORLIGHT_SRC_LIGHT_LED_LED_FILE_TABLES_H

namespace qorlight::led {

/// The files of one of three separate LED class devices.
struct ChannelFiles {
  const char* led_file;
  const char* delay_on_file;
  const char* delay_off_file;
  const char* trigger_file;
  const char* max_brightness_file;
};

/// The files of a multicolor LED class device.
struct MulticolorFiles {
  const char* multi_intensity_file;
  const char* led_file;
  const char* trigger_file;
  const char* delay_on_file;
  const char* delay_off_file;
  const char* max_brightness_file;
};

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_LED_FILE_TABLES_H
