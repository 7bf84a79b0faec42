// SPDX-License-Identifier: MIT
// The test variant's stand-in for the writes a kernel refuses. The kernel refuses some writes of
// an LED class file with EINVAL where a file in a test's tree takes anything: above all the name
// of a trigger it does not have, whose module is not loaded or which it lacks (led-triggers.c,
// led_trigger_write). A test program models those refusals with a function of its own, which the
// test variant of the library (libqorlight_sim.so and qorlight_objects_<mode>: `kTestVariant`,
// led_variant.h) asks before each write of a text (`write_text`, `write_text_outcome`,
// led_file.h: a trigger's name, the intensities, a pattern; the numbers of `write_int` are never
// refused). The shipped libqorlight.so neither asks nor holds one: write_refusal.cpp is built
// into the test variant only.
#ifndef QORLIGHT_SRC_LIGHT_LED_WRITE_REFUSAL_H
#define QORLIGHT_SRC_LIGHT_LED_WRITE_REFUSAL_H

#include <string_view>

#include "qorlight/export.h"

namespace qorlight::led {

/// Whether the kernel would refuse writing `text` to the LED file at `path`, as the library names
/// it ("sys/class/leds/red/trigger").
using WriteRefusal = bool (*)(const char* path, std::string_view text);

/// Makes `refusal` the judge of every later write of a text of the test variant; null, as at the
/// start, refuses none. A refused write fails as the kernel's does, with EINVAL, and leaves the
/// file as it was: `write_text_outcome` gives `WriteOutcome::kRefused`, `write_text` -1.
/// Exported by libqorlight_sim.so, for the simulator. Not thread-safe: set it while no call of
/// the library runs.
QORLIGHT_EXPORT void set_write_refusal(WriteRefusal refusal);

namespace write_refusal_detail {
// The judge set; null while none is (write_refusal.cpp). Hidden, so that the test variant's
// writes reach it without a look-up in the global offset table.
[[gnu::visibility("hidden")]] extern WriteRefusal judge;
}  // namespace write_refusal_detail

/// Whether the judge set refuses writing `text` to `path`; false while none is set. Inline, so
/// that a write where none is set costs a test of the judge, not a call.
inline bool write_refused(const char* path, std::string_view text) {
  return write_refusal_detail::judge != nullptr && write_refusal_detail::judge(path, text);
}

}  // namespace qorlight::led

#endif  // QORLIGHT_SRC_LIGHT_LED_WRITE_REFUSAL_H
