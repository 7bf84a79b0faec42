// SPDX-License-Identifier: MIT
#include "write_plan.h"

#include <stdexcept>
#include <string>
#include <string_view>

#include "light/led/led_control.h"
#include "light/led/led_file.h"
#include "qorlight/status.h"

namespace qorlight {
namespace bench {
namespace {

// Where the writer's file writes go while a plan is made; null otherwise.
std::vector<LedWrite>* recording = nullptr;

template <typename Writer>
std::vector<LedWrite> recorded(Writer writer) {
  std::vector<LedWrite> writes;
  recording = &writes;
  const int32_t status = writer();
  recording = nullptr;
  if (status != kStatusSuccess) {
    throw std::logic_error("the LED writer failed although every write succeeded");
  }
  return writes;
}

}  // namespace

std::vector<LedWrite> planned_color_writes(const QorLightColor& color, const led::Flash& flash) {
  const ColorValue& value = color.color_value;
  const uint32_t rgb = (uint32_t{value.red} << 16) | (uint32_t{value.green} << 8) | value.blue;
  return recorded([&] { return led::set_brightness_and_delay(rgb, flash); });
}

std::vector<LedWrite> planned_off_writes() { return recorded(led::turn_off_leds); }

}  // namespace bench

// The library's writes of LED files (led_file.cpp), which the writer and its logged writes are
// linked with here instead: each write records itself and succeeds. A writer that reads its
// LEDs' maxima reads those of the plans' LED tree.
namespace led {

WriteOutcome write_text_outcome(const char* path, std::string_view text) {
  bench::recording->push_back({path, std::string(text)});
  return WriteOutcome::kWritten;
}

int32_t write_text(const char* path, std::string_view text) {
  write_text_outcome(path, text);
  return kStatusSuccess;
}

int32_t write_int(const char* path, int32_t value) {
  return write_text(path, std::to_string(value));
}

}  // namespace led
}  // namespace qorlight
