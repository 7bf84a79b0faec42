// SPDX-License-Identifier: MIT
// The LED mode of the library objects a fuzz program is linked with.
#ifndef QORLIGHT_FUZZ_FUZZED_MODE_H
#define QORLIGHT_FUZZ_FUZZED_MODE_H

#include "led_layout.h"

namespace qorlight::fuzz {

/// The layout of that mode; defined once per fuzz program (fuzzed_mode.cpp, built with that
/// program's mode).
const LedLayout& fuzzed_layout();

}  // namespace qorlight::fuzz

#endif  // QORLIGHT_FUZZ_FUZZED_MODE_H
