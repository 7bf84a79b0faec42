// SPDX-License-Identifier: MIT
// The LED writes that the library's own LED writer (src/light/led/) of this program's LED mode
// makes, learned by running that writer on file writes that record instead of writing: what the
// floor and the ofstream writer write to do what the library does. A writer that discovers its
// LEDs does so at the first plan, in the LED tree of the working directory, which it only reads,
// and keeps what it found for the process.
#ifndef QORLIGHT_BENCH_WRITE_PLAN_H
#define QORLIGHT_BENCH_WRITE_PLAN_H

#include <cstdint>
#include <vector>

#include "light/led/flash.h"
#include "qorlight/types.h"
#include "scenarios.h"

namespace qorlight::bench {

/// What showing `color` with `flash` writes, in order. Not thread-safe.
std::vector<LedWrite> planned_color_writes(const QorLightColor& color, const led::Flash& flash);

/// What darkening the LEDs writes, in order. Not thread-safe.
std::vector<LedWrite> planned_off_writes();

}  // namespace qorlight::bench

#endif  // QORLIGHT_BENCH_WRITE_PLAN_H
