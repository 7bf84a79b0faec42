// A reference model of the four exported functions in one build mode, kept apart from the
// library's code: for each call it gives the status and the log records to expect, and it updates
// the expected LED files and battery light state. The fuzzer holds the library to it after every
// call.
#ifndef QORLIGHT_FUZZ_LIGHT_MODEL_H
#define QORLIGHT_FUZZ_LIGHT_MODEL_H

#include <cstdint>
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

class LightModel {
 public:
  LightModel(const LedLayout& layout, ModelLedFiles& files) : layout_(layout), files_(files) {}

  /// Back to a freshly loaded library: battery light dark, privacy switch on, debug off.
  void reset();

  Outcome turn_on(int32_t light_id, const QorLightEffect& effect);
  Outcome turn_on_multi(int32_t light_id, const std::vector<QorLightColor>& colors);
  Outcome turn_off(int32_t light_id);
  /// The records of `get_info`, in either order; the lights it appends are fixed.
  Outcome get_info() const;

  void set_switches(bool privacy_switch, bool debug);
  const LightState& battery() const { return battery_; }

 private:
  std::string shown(const std::string& value) const;
  Outcome refuse(int32_t status, const char* reason, const char* operation) const;
  int32_t show_color(uint32_t color, int32_t on_time, int32_t off_time, Outcome& outcome);
  bool show_separate(std::size_t device, int32_t level, int32_t on_time, int32_t off_time,
                     Outcome& outcome);
  bool show_multicolor(uint32_t color, int32_t on_time, int32_t off_time, Outcome& outcome);
  bool put(std::size_t device, FileRole role, std::string_view value, Outcome& outcome);

  const LedLayout& layout_;
  ModelLedFiles& files_;
  LightState battery_{};
  bool privacy_switch_ = true;
  bool debug_ = false;
};

}  // namespace qorlight::fuzz

#endif  // QORLIGHT_FUZZ_LIGHT_MODEL_H
