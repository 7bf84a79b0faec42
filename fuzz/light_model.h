// SPDX-License-Identifier: MIT
// A reference model of the four exported functions in one build mode, kept apart from the
// library's code: for each call it gives the status and the log records to expect, and it updates
// the expected LED files, battery light state and LED maxima. The fuzzer holds the library to it
// after every call.
#ifndef QORLIGHT_FUZZ_LIGHT_MODEL_H
#define QORLIGHT_FUZZ_LIGHT_MODEL_H

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "led_layout.h"
#include "model_led_files.h"
#include "qorlight/types.h"

namespace qorlight::fuzz {

inline constexpr int32_t kInfo = 4;
inline constexpr int32_t kError = 6;

/// A log record as the model predicts it: level and text.
struct Record {
  int32_t level;
  std::string text;
};

/// The status and the records, in order, that one call should give.
struct Outcome {
  int32_t status = 0;
  std::vector<Record> records;
};

/// The level that shows the color byte `byte` on an LED whose maximum is `max`: none for 0, else
/// `byte` / 255 of `max` to the nearest, and at least 1.
int32_t level_of_byte(uint32_t byte, int32_t max);

/// The maximum a max_brightness file holding `content` gives, if any: the decimal form of 1 to
/// 2147483647 and an optional newline, in at most the 11 bytes of the longest.
std::optional<int32_t> maximum_in(std::string_view content);

class LightModel {
 public:
  LightModel(const LedLayout& layout, ModelLedFiles& files);

  /// Back to a freshly loaded library as far as a process can be: battery light dark, privacy
  /// switch on, debug off. The maxima it knows stay known, and so do the LEDs it found: the
  /// library keeps both for the life of the process.
  void reset();

  Outcome turn_on(int32_t light_id, const QorLightEffect& effect);
  Outcome turn_on_multi(int32_t light_id, const std::vector<QorLightColor>& colors);
  Outcome turn_off(int32_t light_id);
  /// The records of `get_info`, in either order; the lights it appends are fixed.
  Outcome get_info() const;

  void set_switches(bool privacy_switch, bool debug);
  const LightState& battery() const { return battery_; }
  /// Each device's maximum as the library knows it: the build's, or the one first read; 0 while
  /// none was read.
  const std::array<int32_t, kMaxDevices>& known_maxima() const { return known_maxima_; }
  /// Whether the library knows its LEDs: always in a build that names them, else once a call
  /// found them.
  bool knows_leds() const { return knows_leds_; }

 private:
  std::string shown(const std::string& value) const;
  bool find_leds(Outcome& outcome);
  int32_t darken(Outcome& outcome);
  Outcome refuse(int32_t status, const char* reason, const char* operation) const;
  /// How a lit LED is asked to flash.
  struct Flash {
    int32_t on_time;   ///< 0 for steady
    int32_t off_time;  ///< 0 for steady
    bool breathes;     ///< flash mode 2 in a build that breathes
  };
  /// How the writes of one LED ended.
  enum class Shown { kAsAsked, kBlinkedInstead, kFailed };

  int32_t show_color(uint32_t color, const Flash& flash, Outcome& outcome);
  /// One of separate LEDs, or the single LED.
  Shown show_separate(std::size_t device, int32_t level, const Flash& flash, Outcome& outcome);
  Shown show_multicolor(uint32_t color, const Flash& flash, Outcome& outcome);
  /// A breath's first writes on `device` from its trigger on: kAsAsked when the pattern was
  /// written, kBlinkedInstead when the kernel has no pattern trigger, kFailed.
  Shown breathe(std::size_t device, const Flash& flash, int32_t peak, Outcome& outcome);
  bool maximum(std::size_t device, int32_t& max, Outcome& outcome);
  bool select_trigger(std::size_t device, std::string_view trigger, Outcome& outcome);
  /// Whether the kernel the tree stands for refuses the trigger `trigger` on `device`.
  bool refuses(std::size_t device, std::string_view trigger) const;
  bool put(std::size_t device, FileRole role, std::string_view value, Outcome& outcome);

  const LedLayout& layout_;
  ModelLedFiles& files_;
  LightState battery_{};
  std::array<int32_t, kMaxDevices> known_maxima_{};
  bool knows_leds_;
  /// Whether the library writes each device's trigger where it selects one: always in a build
  /// that names its LEDs, else where the file was there when the LEDs were found.
  std::array<bool, kMaxDevices> has_trigger_{true, true, true};
  bool privacy_switch_ = true;
  bool debug_ = false;
};

}  // namespace qorlight::fuzz

#endif  // QORLIGHT_FUZZ_LIGHT_MODEL_H
