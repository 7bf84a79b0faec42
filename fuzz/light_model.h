// A reference model of the four exported functions, kept apart from the library's code: for each
// call it gives the status and the log records to expect, and it updates the expected LED files
// and battery light state. The fuzzer holds the library to it after every call.
#ifndef QORLIGHT_FUZZ_LIGHT_MODEL_H
#define QORLIGHT_FUZZ_LIGHT_MODEL_H

#include <cstdint>
#include <string>
#include <vector>

#include "model_led_files.h"
#include "qorlight/types.h"
#include "support/log_capture.h"

namespace qorlight::fuzz {

/// The status and the records, in order, that one call should give.
struct Outcome {
  int32_t status = 0;
  std::vector<testing::Record> records;
};

class LightModel {
 public:
  explicit LightModel(ModelLedFiles& files) : files_(files) {}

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
  int32_t show_color(uint32_t color, int32_t on_time, int32_t off_time, Outcome& outcome);
  Outcome refuse(int32_t status, const char* reason, const char* operation) const;

  ModelLedFiles& files_;
  LightState battery_{};
  bool privacy_switch_ = true;
  bool debug_ = false;
};

}  // namespace qorlight::fuzz

#endif  // QORLIGHT_FUZZ_LIGHT_MODEL_H
